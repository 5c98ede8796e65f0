#!/usr/bin/env bash
# Removal exact to the last path segment, honest about what it did, and
# keeping every character of a name, on a fresh scratch prefix:
#
#   tests/e2e/exact_removal.sh path/to/quorvex.exe
#
# 1. Folders whose names end in a dot and in a space ("C:\t1\x." and
#    "C:\t2\y "), each holding a known file, each beside a folder link of the
#    stripped name that leads out of the prefix: --clean takes the real files
#    into the backup and never reaches through the links.
# 2. A cache folder holding a chain of 3,000 nested folders goes whole, and is
#    reported as gone only because it is.
# 3. Known files in folders named in Cyrillic and in Japanese: the log printed
#    to a redirected standard output and the report keep every character
#    (UTF-8 after a byte-order mark, as the ANSI code page cannot hold them).
# Then --restore puts everything back where it was, byte for byte, the deep
# tree entry for entry.
# shellcheck source=lib/e2e.bash
source "$(dirname "$0")/lib/e2e.bash"
e2e_init "$@"

step "planting"
OUTSIDE=$WINEPREFIX/outside
mkdir -p "$OUTSIDE/x" "$OUTSIDE/y"
echo "not spyware, outside the drive" >"$OUTSIDE/x/tsad.dll"
echo "not spyware either" >"$OUTSIDE/y/advert.dll"
mkdir -p "$DRIVE_C/t1/x." "$DRIVE_C/t2/y "
echo "spyware in a dotted folder" >"$DRIVE_C/t1/x./tsad.dll"
echo "spyware in a spaced folder" >"$DRIVE_C/t2/y /advert.dll"
echo "the user's own file" >"$DRIVE_C/t1/x./letter.txt"
ln -s "$OUTSIDE/x" "$DRIVE_C/t1/x"
ln -s "$OUTSIDE/y" "$DRIVE_C/t2/y"
deep="$DRIVE_C/deep/AdGateway"
mkdir -p "$deep"
# Made folder by folder relative to the last: the whole path is past the host's limit.
python3 - "$deep" <<'PY'
import os, sys
fd = os.open(sys.argv[1], os.O_RDONLY)
for _ in range(3000):
    os.mkdir("d", dir_fd=fd)
    fd, old = os.open("d", os.O_RDONLY, dir_fd=fd), fd
    os.close(old)
with open(os.open("ad.gif", os.O_WRONLY | os.O_CREAT, dir_fd=fd), "w") as f:
    f.write("ad\n")
PY
mkdir -p "$DRIVE_C/u/Дом" "$DRIVE_C/u/日本"
echo "cyrillic" >"$DRIVE_C/u/Дом/tsad.dll"
echo "japanese" >"$DRIVE_C/u/日本/advert.dll"
echo "kept" >"$DRIVE_C/u/Дом/notes.txt"
outside_state() { (cd "$OUTSIDE" && find . -type f -exec sha256sum {} + | sort); }
outside_state >"$WORK/outside.planted"
user_files() { sha256sum "$DRIVE_C/t1/x./letter.txt" "$DRIVE_C/u/Дом/notes.txt"; }
user_files >"$WORK/user.planted"
spyware_files() {
    (cd "$DRIVE_C" && sha256sum "t1/x./tsad.dll" "t2/y /advert.dll" "u/Дом/tsad.dll" "u/日本/advert.dll")
}
spyware_files >"$WORK/spyware.planted"
# Every entry below the deep folder in depth-first order, a line each: its
# depth, kind, name and, for a file, its bytes' digest. Walked one folder at
# a time, down by name and up by "..": the whole path is past the host's limit.
deep_tree() {
    python3 - "$DRIVE_C/deep" <<'PY'
import hashlib, os, stat, sys
def enter(name, at=None):
    return os.open(name, os.O_RDONLY | os.O_DIRECTORY | os.O_NOFOLLOW, dir_fd=at)
fd = enter(sys.argv[1])
pending = [sorted(os.listdir(fd))]
while pending:
    if not pending[-1]:
        pending.pop()
        fd, old = (enter("..", fd) if pending else None), fd
        os.close(old)
        continue
    name = pending[-1].pop(0)
    depth = len(pending) - 1
    mode = os.stat(name, dir_fd=fd, follow_symlinks=False).st_mode
    if stat.S_ISDIR(mode):
        print(depth, "folder", name)
        fd, old = enter(name, fd), fd
        os.close(old)
        pending.append(sorted(os.listdir(fd)))
    elif stat.S_ISREG(mode):
        with open(os.open(name, os.O_RDONLY, dir_fd=fd), "rb") as f:
            print(depth, "file", name, hashlib.sha256(f.read()).hexdigest())
    else:
        print(depth, "other", name, oct(mode))
PY
}
deep_tree >"$WORK/deep.planted"

step "--clean"
run_quorvex clean 1 --clean --report 'C:\report.txt' >/dev/null
# A wineserver the run starts writes its own complaints to the run's standard
# error (measured: "file_set_error() can't map error: File name too long" for
# the walk past the host's limit): they are Wine's, not the program's.
grep -v '^wineserver: ' "$WORK/clean.err" >"$WORK/clean.program.err" || true
[[ ! -s $WORK/clean.program.err ]] || fail "--clean wrote to standard error: $(cat "$WORK/clean.program.err")"
# The stream cannot go back for a byte-order mark: it switched to UTF-8 at
# the first name beyond the ANSI code page, and all before it was ASCII.
cmp "$WORK/clean.out" <(tail -c +4 "$DRIVE_C/report.txt") ||
    fail "standard output differs from the report"
[[ $(head -c 3 "$DRIVE_C/report.txt" | od -An -tx1 | tr -d ' ') == efbbbf ]] ||
    fail "the report holds names beyond the ANSI code page but has no byte-order mark"
# The walk lists folders in the order the host gives: compared as a set.
tail -c +4 "$DRIVE_C/report.txt" | tr -d '\r' |
    sed -n '/^suspicious files found:/,/^$/p' | sed '1d;$d' | LC_ALL=C sort >"$WORK/found.txt"
LC_ALL=C sort >"$WORK/found.expected" <<'TEXT'
Conducent/Timesink cache folder detected:C:\deep\AdGateway
AureateFile:C:\t2\y \advert.dll
Conducent/Timesink file:C:\t1\x.\tsad.dll
Conducent/Timesink file:C:\u\Дом\tsad.dll
AureateFile:C:\u\日本\advert.dll
TEXT
diff -u "$WORK/found.expected" "$WORK/found.txt" >&2 || fail "the findings differ"
tail -c +4 "$DRIVE_C/report.txt" | tr -d '\r' | sed -n '/^Result:/,$p' | sed 's/Backup\\[^"]*/Backup\\<when>/' \
    >"$WORK/result.txt"
cat >"$WORK/result.expected" <<'TEXT'
Result:
=======

Your System has been cleaned from any
Aureate and Conducent\TimeSink Spyware references.

Removed items are saved in C:\ProgramData\Quorvex\Backup\<when>
To put them back, run: quorvex.exe --restore "C:\ProgramData\Quorvex\Backup\<when>"
TEXT
diff -u "$WORK/result.expected" "$WORK/result.txt" >&2 || fail "the result block differs"
for gone in "t1/x./tsad.dll" "t2/y /advert.dll" "deep/AdGateway" "u/Дом/tsad.dll" "u/日本/advert.dll"; do
    [[ ! -e $DRIVE_C/$gone ]] || fail "C:/$gone is still there"
done
diff -u "$WORK/outside.planted" <(outside_state) >&2 || fail "files behind the links changed"
diff -u "$WORK/user.planted" <(user_files) >&2 || fail "the user's files changed"
[[ -L $DRIVE_C/t1/x && -L $DRIVE_C/t2/y ]] || fail "a folder link beside a finding is gone"

step "--scan after the removal finds nothing"
run_quorvex rescan 0 --scan >/dev/null

step "--restore"
run_quorvex restore 0 --restore >/dev/null
for back in "t1/x./tsad.dll" "t2/y /advert.dll" "u/Дом/tsad.dll" "u/日本/advert.dll"; do
    [[ -f $DRIVE_C/$back ]] || fail "C:/$back was not put back"
done
diff -u "$WORK/spyware.planted" <(spyware_files) >&2 || fail "files put back with other bytes"
deep_tree >"$WORK/deep.restored" || fail "the deep tree cannot be walked"
diff -u "$WORK/deep.planted" "$WORK/deep.restored" >&2 ||
    fail "the deep tree was not put back as it was planted"
diff -u "$WORK/outside.planted" <(outside_state) >&2 || fail "files behind the links changed"

echo "PASS"
