#!/usr/bin/python3
"""Checks the outcome the JSON of a --clean gives each finding against what
the run left on the drive and in the registry.

    check_outcomes.py JSON EXISTS PENDING ERR DRIVE_C

EXISTS holds "present" or "gone" for each finding, in order (PlantTraces
exists); PENDING the files Windows is to delete at its next start, one a
line; ERR what --clean wrote on standard error; DRIVE_C the prefix's drive.

- removed: gone, and in the backup: its own manifest line (with its file,
  folder or registry.reg section) when saved, else a line for a folder or
  key it was in;
- scheduled-for-restart: still there, copied into the backup, and in
  PendingFileRenameOperations;
- survived: still there, with the reason standard error gives.
Standard error lists exactly the findings that are not removed. Prints one
line per finding: "outcome|kind|rootKey|path|valueName".
"""
import json
import os
import sys


def host_path(drive_c, path):
    assert path[:3].upper() == "C:\\", path
    return os.path.join(drive_c, *path[3:].split("\\"))


def manifest(folder):
    with open(os.path.join(folder, "manifest.txt"), encoding="utf-8-sig", newline="") as f:
        lines = f.read().split("\r\n")
    # The columns; newer backups add each item's permissions at the end.
    columns = next(i for i, line in enumerate(lines)
                   if line.startswith("kind\tsaved\tstored as\torigin\tvalue"))
    return [dict(zip(("kind", "how", "stored", "origin", "value"), line.split("\t")))
            for line in lines[columns + 1:] if line]


def reg_sections(folder):
    """registry.reg as {key, lower case: [value lines]}."""
    with open(os.path.join(folder, "registry.reg"), "rb") as f:
        text = f.read().decode("utf-16")
    sections, current = {}, None
    for line in text.split("\r\n"):
        if line.startswith("[") and line.endswith("]"):
            current = sections.setdefault(line[1:-1].lower(), [])
        elif current is not None and line:
            current.append(line)
    return sections


def reg_name(value):
    if value == "":
        return "@"
    return '"' + value.replace("\\", "\\\\").replace('"', '\\"') + '"'


def within(path, outer):
    path, outer = path.lower(), outer.lower()
    return path == outer or path.startswith(outer + "\\")


def saved_by(finding, entries, own):
    """The manifest line that saved the finding: its own line, or (own
    false) the line of a folder or key it was in."""
    registry = finding["kind"] == "registry"
    origin = finding["rootKey"] + "\\" + finding["path"] if registry else finding["path"]
    for entry in entries:
        if (entry["kind"] in ("key", "value")) != registry:
            continue
        if own:
            if (entry["origin"].lower(), entry["value"].lower()) == (
                    origin.lower(), finding["valueName"].lower()):
                return entry
        elif entry["kind"] in ("folder", "key") and within(origin, entry["origin"]):
            return entry
    return None


def kept(entry, backup, sections):
    """What the manifest line names is in the backup folder: the stored file
    or folder, or the key (and value) in registry.reg."""
    if entry["how"] != "exported":
        return os.path.lexists(os.path.join(backup, *entry["stored"].split("\\")))
    values = sections.get(entry["origin"].lower())
    name = reg_name(entry["value"]).lower() + "="
    return values is not None and (not entry["value"] or
                                   any(v.lower().startswith(name) for v in values))


def item_name(finding):
    if finding["kind"] != "registry":
        return finding["path"]
    name = finding["rootKey"] + "\\" + finding["path"]
    if finding["valueName"]:
        name += ', value "' + finding["valueName"] + '"'
    return name


def listed_items(err):
    """The items of the removal's message: the lines between its first two
    empty lines, with the root of a key in capitals, as the JSON spells it."""
    lines = err.replace("\r\n", "\n").split("\n")
    if "" not in lines[:-1]:
        return [f"(no list of items in: {err!r})"]
    start = lines.index("") + 1
    items = lines[start:lines.index("", start)]
    return sorted(line.split("\\", 1)[0].upper() + "\\" + line.split("\\", 1)[1]
                  if line.upper().startswith("HKEY_") else line for line in items)


def main():
    json_path, exists_path, pending_path, err_path, drive_c = sys.argv[1:6]
    with open(json_path, encoding="utf-8") as f:
        document = json.load(f)
    with open(exists_path) as f:
        present = [line.strip() == "present" for line in f if line.strip()]
    with open(pending_path) as f:
        pending = {line.strip().removeprefix("\\??\\").lower() for line in f if line.strip()}
    with open(err_path, "rb") as f:
        err = f.read().decode("utf-8", "replace")
    findings = document["findings"]
    problems = []
    if len(present) != len(findings):
        problems.append(f"{len(present)} answers for {len(findings)} findings")
    backup = host_path(drive_c, document["backupFolder"]) if "backupFolder" in document else None
    saved_items = manifest(backup) if backup else []
    sections = reg_sections(backup) if backup else {}

    def in_backup(finding, own):
        entry = saved_by(finding, saved_items, own)
        return entry if entry and kept(entry, backup, sections) else None

    expected_listed = []
    for finding, there in zip(findings, present):
        name = item_name(finding)
        outcome = finding.get("outcome")
        if outcome is None:
            if finding["kind"] != "process":
                problems.append(f"no outcome: {name}")
            continue
        if outcome == "removed":
            if there:
                problems.append(f"removed, but still there: {name}")
            # Saved as itself, or with the folder or key it was in.
            if not (in_backup(finding, True) or in_backup(finding, False)):
                problems.append(f"removed, but not in the backup: {name}")
            elif finding["kind"] != "registry" and not finding["saved"]:
                problems.append(f"removed into the backup, but not said to be saved: {name}")
        elif outcome == "scheduled-for-restart":
            expected_listed.append(f"{name} ({finding['family']})")
            if not there:
                problems.append(f"scheduled for restart, but gone already: {name}")
            if finding["path"].lower() not in pending:
                problems.append(f"scheduled for restart, but not pending: {name}")
            entry = in_backup(finding, True)
            if not finding["saved"] or not entry or entry["how"] != "copied":
                problems.append(f"scheduled for restart, but no copy in the backup: {name}")
        else:
            expected_listed.append(f"{name} ({finding['family']}): {finding['reason']}")
            if not there:
                problems.append(f"survived, but gone: {name}")
    listed = listed_items(err) if err.strip() else []
    if listed != sorted(expected_listed):
        problems.append(f"standard error lists {listed}, the outcomes {sorted(expected_listed)}")
    for problem in problems:
        print("FAIL:", problem, file=sys.stderr)
    for finding in findings:
        print("|".join([finding.get("outcome", "-")] +
                       [finding[k] for k in ("kind", "rootKey", "path", "valueName")]))
    sys.exit(1 if problems else 0)


main()
