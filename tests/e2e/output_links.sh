#!/usr/bin/env bash
# Files written for the user, with another user's links in their way, end to
# end in a scratch Wine prefix (the links are host links: Wine reads one to a
# file as a plain file, one to a folder as a folder link):
#
#   tests/e2e/output_links.sh path/to/quorvex.exe
#
# 1. --report and --json named where a link to win.ini lies: each link is
#    replaced by the file, win.ini keeps its bytes.
# 2. --report into a folder that is a link to the Windows folder: exit 2
#    before the scan (nothing on standard output), one message on standard
#    error naming the folder, nothing written into the Windows folder.
# shellcheck source=lib/e2e.bash
source "$(dirname "$0")/lib/e2e.bash"
e2e_init "$@"
PUBLIC=$DRIVE_C/users/Public
WIN_INI=$DRIVE_C/windows/win.ini
cp "$WIN_INI" "$WORK/win.ini.before"

step "links at the report and the JSON"
ln -s "$WIN_INI" "$PUBLIC/report.txt"
ln -s "$WIN_INI" "$PUBLIC/VM.json"
status=0
"$WINE" "$QUORVEX_EXE" --scan --report 'C:\users\Public\report.txt' \
    --json 'C:\users\Public\VM.json' >"$WORK/scan.out" 2>"$WORK/scan.err" || status=$?
[[ $status == 0 ]] || fail "exit $status, expected 0: $(cat "$WORK/scan.err")"
cmp -s "$WIN_INI" "$WORK/win.ini.before" || fail "win.ini was written through a link"
for file in report.txt VM.json; do
    [[ ! -L $PUBLIC/$file && -f $PUBLIC/$file ]] || fail "$file is still a link"
done
head -c 12 "$PUBLIC/report.txt" | grep -q "Started scan" || fail "report.txt holds no log"
jq -e '.exitCode == 0' "$PUBLIC/VM.json" >/dev/null || fail "VM.json holds no findings document"

step "a folder link on the way"
ln -s "$DRIVE_C/windows" "$PUBLIC/rdir"
status=0
"$WINE" "$QUORVEX_EXE" --scan --report 'C:\users\Public\rdir\x.txt' \
    >"$WORK/linked.out" 2>"$WORK/linked.err" || status=$?
[[ $status == 2 ]] || fail "exit $status, expected 2"
[[ ! -s $WORK/linked.out ]] || fail "it scanned: $(head -3 "$WORK/linked.out")"
[[ ! -e $DRIVE_C/windows/x.txt ]] || fail "the report was written into the Windows folder"
grep -qF 'the folder C:\users\Public\rdir on its way is a link' "$WORK/linked.err" ||
    fail "the message does not name the folder: $(cat "$WORK/linked.err")"
[[ $(wc -l <"$WORK/linked.err") == 1 ]] || fail "more than one message: $(cat "$WORK/linked.err")"
echo "PASS"
