#!/usr/bin/python3
"""Checks the JSON of a run against the schema and against the run's log.

    check_findings_json.py SCHEMA JSON LOG

The document must follow the schema (Debian's python3-jsonschema); it must
hold as many findings as the log's verdict counts, and each finding must be
named in the log section of its stage. Prints the findings one a line,
"family|rule|kind|rootKey|path|valueName", for comparing with an expected
list.
"""
import json
import re
import sys

import jsonschema

SECTIONS = {  # the stage whose log section names a finding of this kind
    "process": "Scanning Memory",
    "registry": "Scanning registry",
    "file": "Scanning bootdrive",
    "folder": "Scanning bootdrive",
}


def decode_stream(data):
    """The log as streamed: ANSI (here Windows-1252) lines until the first
    one that only UTF-8 holds, UTF-8 from there on."""
    lines, utf8 = [], False
    for raw in data.split(b"\r\n")[:-1]:
        if not utf8 and not raw.isascii():
            try:
                raw.decode("utf-8")
                utf8 = True
            except UnicodeDecodeError:
                pass
        lines.append(raw.decode("utf-8" if utf8 else "cp1252"))
    return lines


def sections(lines):
    found, current = {}, None
    for line in lines:
        if line in ("Scanning Memory", "Scanning registry", "Scanning bootdrive", "Scan complete..."):
            current = line
        found.setdefault(current, []).append(line.lower())
    return found


def main():
    schema_path, json_path, log_path = sys.argv[1:4]
    with open(schema_path, encoding="utf-8") as f:
        schema = json.load(f)
    with open(json_path, "rb") as f:
        document = json.loads(f.read().decode("utf-8"))  # strict: no BOM, valid UTF-8
    with open(log_path, "rb") as f:
        lines = decode_stream(f.read())

    problems = [f"schema: {e.message} at {list(e.absolute_path)}"
                for e in jsonschema.Draft7Validator(schema).iter_errors(document)]
    findings = document.get("findings", [])
    verdict = [l for l in lines if re.fullmatch(r"\d+ Spyware references? found\.", l)]
    counted = int(verdict[0].split()[0]) if verdict else 0
    if len(findings) != counted:
        problems.append(f"{len(findings)} findings in the JSON, the log counts {counted}")
    by_section = sections(lines)
    for finding in findings:
        # Its last part names it; a default value the scan reads under a key
        # may be logged by what it holds, under the key's parent.
        parent, _, name = (finding["valueName"] or finding["path"]).lower().rpartition("\\")
        names = [name, parent] if finding["kind"] == "registry" and parent else [name]
        section = SECTIONS[finding["kind"]]
        if not any(n in line for n in names for line in by_section.get(section, [])):
            problems.append(f"not in the log under {section}: {finding}")
    for problem in problems:
        print("FAIL:", problem, file=sys.stderr)
    for finding in findings:
        print("|".join(finding[k] for k in ("family", "rule", "kind", "rootKey", "path", "valueName")))
    sys.exit(1 if problems else 0)


main()
