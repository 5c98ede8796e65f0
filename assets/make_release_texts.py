#!/usr/bin/env python3
"""Writes the texts of the Windows release archive, with CR LF line ends:

    make_release_texts.py README.md LICENSE OUT_DIR

OUT_DIR/README.txt: what a Windows user needs from README.md (what the
program does, which Windows, the command line, backups and restore, the
JSON, checking the download, the licence) as plain text; OUT_DIR/LICENSE.txt:
the licence.
"""
import re
import sys
from pathlib import Path

# The README's sections for a Windows user, each with its sub-sections; of
# the first one (the title) only its first paragraph.
SECTIONS = ["Which Windows", "Without a window", "Checking the download", "Licence"]


def sections(markdown):
    """(level, title, lines) for each heading, the title's first."""
    found, fenced = [], False
    for line in markdown.splitlines():
        fenced ^= line.startswith("```")
        heading = re.match(r"(#+) (.*)", line)
        if heading and not fenced:
            found.append((len(heading.group(1)), heading.group(2), []))
        elif found:
            found[-1][2].append(line)
    return found


def plain(lines):
    """Markdown as plain text: no pictures, links by their text, code blocks indented."""
    text, fenced = [], False
    for line in lines:
        if line.startswith("```"):
            fenced = not fenced
            continue
        if fenced:
            text.append("    " + line if line else "")
            continue
        if line.startswith("!["):
            continue
        line = re.sub(r"\[([^\]]*)\]\([^)]*\)", r"\1", line)
        text.append(line.replace("`", ""))
    # One empty line between paragraphs, where a picture left two.
    return re.sub(r"\n{3,}", "\n\n", "\n".join(text)).strip("\n").split("\n")


def underlined(title, level):
    return [title, ("=" if level == 1 else "-" if level == 2 else "~") * len(title)]


def readme_text(markdown):
    parts = sections(markdown)
    level, title, lines = parts[0]
    first = plain(lines)
    out = underlined(title, level) + [""] + first[: first.index("") if "" in first else None]
    keep_below = None
    for level, title, lines in parts[1:]:
        if keep_below is not None and level <= keep_below:
            keep_below = None
        if keep_below is None and title in SECTIONS:
            keep_below = level
        if keep_below is not None:
            out += ["", ""] + underlined(title, level) + [""] + plain(lines)
    missing = [s for s in SECTIONS if s not in (t for _, t, _ in parts)]
    if missing:
        sys.exit(f"make_release_texts: README.md has no section {missing}")
    return "\n".join(out) + "\n"


def write_crlf(path, text):
    """CR LF lines in ASCII, or in UTF-8 after a byte-order mark, which
    Notepad needs to read UTF-8 before Windows 10."""
    data = text.replace("\r\n", "\n").replace("\n", "\r\n").encode("utf-8")
    path.write_bytes(data if data.isascii() else b"\xef\xbb\xbf" + data)


def main():
    readme, licence, out_dir = sys.argv[1:4]
    out = Path(out_dir)
    out.mkdir(parents=True, exist_ok=True)
    write_crlf(out / "README.txt", readme_text(Path(readme).read_text(encoding="utf-8")))
    write_crlf(out / "LICENSE.txt", Path(licence).read_text(encoding="utf-8"))


main()
