#!/usr/bin/env bash
# Undo through the window, end to end: the planted prefix of planted_cli.sh
# scanned and cleaned from the real main window, then put back from the
# final page's link, as a user who regrets the removal would.
#
#   tests/e2e/window_undo.sh path/to/quorvex.exe
#
# "Scan my system", "Continue", "Continue": the error box names the file
# held open; on the final page "To put them back, click here" asks first
# (the backup's date and number of items), then puts every trace back, byte
# for byte with its attributes, keys and values with their types; the
# result window counts what went back and lists the items, the held file
# as no longer deleted at restart; Escape closes it. The link is gone then;
# "Close Quorvex".
# shellcheck source=lib/e2e.bash
source "$(dirname "$0")/lib/e2e.bash"
e2e_window_init "$@"

step "planting"
plant_traces
"$WINE" "$HELPERS/PlantTraces.exe" snapshot | tr -d '\r' >"$WORK/planted.snapshot"

step "scan and removal from the window"
"$WINE" "$QUORVEX_EXE" >"$WORK/window.out" 2>&1 &
quorvex_pid=$!
drive wait "Scan my system"
drive click "Scan my system"
drive wait "Save report" 300
drive click "Continue"
drive wait "Show report"
drive click "Continue"
drive error 'C:\window-error.txt'
drive wait "Close Quorvex"
check_state 'file C:\windows\system32\amcis.dll (held open)'

step "the final page's link puts the removal back"
drive wait "To put them back, click here"
drive click "To put them back, click here"
drive answer "Quorvex 3.3" yes 'C:\window-question.txt'
tr -d '\r' <"$DRIVE_C/window-question.txt" | head -1 |
    grep -qE '^Put back the 59 items of the backup made [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}\.[0-9]{2}\.[0-9]{2}\?$' ||
    fail "unexpected question: $(cat "$DRIVE_C/window-question.txt")"
drive result 'C:\window-restored.txt'
tr -d '\r' <"$DRIVE_C/window-restored.txt" >"$WORK/restored.txt"
# amcis.dll was in use: copied, and left to go at the next start. Still in
# its place, it is already in place, and its deletion is taken back.
grep -qE '^Restored from .*\\Quorvex\\Backup\\.*: [0-9]+ of [0-9]+ items? put back, [0-9]+ already in place, [0-9]+ skipped\. 1 will no longer be deleted at restart\.$' "$WORK/restored.txt" &&
    grep -qi 'amcis\.dll | already in place | no longer deleted at restart$' "$WORK/restored.txt" &&
    ! grep -i 'amcis\.dll' "$WORK/restored.txt" | grep -qv '| already in place |' ||
    fail "unexpected message: $(cat "$WORK/restored.txt")"
if "$WINE" reg query 'HKLM\System\CurrentControlSet\Control\Session Manager' \
    /v PendingFileRenameOperations 2>/dev/null | tr -d '\r' | grep -qi 'amcis.dll'; then
    fail "amcis.dll is still to be deleted at the next start after the put back"
fi
"$WINE" "$HELPERS/PlantTraces.exe" snapshot | tr -d '\r' >"$WORK/restored.snapshot"
diff -u "$WORK/planted.snapshot" "$WORK/restored.snapshot" >&2 ||
    fail "the restored traces differ from the planted ones (- planted, + restored)"
mapfile -t NOT_PROCESSES < <(all_traces | grep -v '^process ')
check_state "${NOT_PROCESSES[@]}"

step "Close Quorvex"
drive click "Close Quorvex"
for _ in $(seq 100); do
    kill -0 "$quorvex_pid" 2>/dev/null || break
    sleep 0.2
done
! kill -0 "$quorvex_pid" 2>/dev/null || fail "quorvex.exe still runs 20 s after \"Close Quorvex\""
wait "$quorvex_pid" || fail "quorvex.exe ended with exit code $?"

echo "PASS"
