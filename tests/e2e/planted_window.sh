#!/usr/bin/env bash
# The window end to end: the same planted prefix as planted_cli.sh, driven
# through the real main window by WindowDriver, which finds controls by their
# window text and presses them as a user would.
#
#   tests/e2e/planted_window.sh path/to/quorvex.exe
#
# "Scan my system"; the log in the window, and the report saved through the
# save dialog, equal what --scan prints (expected/planted-scan.txt); "Continue";
# every finding listed and checked; one row unchecked; "Continue": the error
# box names the file held open, which goes at restart; the final page tells
# where the backup is; "Close Quorvex" ends the program. The unchecked finding
# survives, the rest is gone (but for the held file), the decoys are intact.
# shellcheck source=lib/e2e.bash
source "$(dirname "$0")/lib/e2e.bash"
e2e_window_init "$@"

step "planting"
plant_traces

step "Scan my system"
"$WINE" "$QUORVEX_EXE" >"$WORK/window.out" 2>&1 &
quorvex_pid=$!
drive wait "Scan my system"
drive click "Scan my system"
drive wait "Save report" 300
drive log 'C:\window-log.txt'
drive save 'C:\window-report.txt'
printf '\r\n' >>"$DRIVE_C/window-log.txt" # the report ends its last line, the window does not
cmp "$DRIVE_C/window-log.txt" "$DRIVE_C/window-report.txt" ||
    fail "the saved report differs from the log in the window"
expect_transcript "$DRIVE_C/window-report.txt" planted-scan.txt
mapfile -t NOT_PROCESSES < <(all_traces | grep -v '^process ')
check_state "${NOT_PROCESSES[@]}"

step "Continue: the result list"
drive click "Continue"
drive wait "Show report"
drive rows | tr -d '\r' >"$WORK/rows.txt"
rows=$(wc -l <"$WORK/rows.txt")
[[ $rows == 62 ]] || fail "the result list has $rows rows, the scan found 62"
! grep -v '^\[x\]' "$WORK/rows.txt" >&2 || fail "rows not checked by default"
unchecked='HKEY_LOCAL_MACHINE\Software\microsoft\windows\currentversion\run\TimeSink Ad Client'
drive uncheck "$unchecked" >/dev/null
[[ $(drive rows | tr -d '\r' | grep -v '^\[x\]') == "[ ]	R	TimeSink	$unchecked" ]] ||
    fail "not exactly the one row unchecked"

step "Continue: removal of the checked rows"
drive click "Continue"
drive error 'C:\window-error.txt'
undeletable_message >"$WORK/error.expected"
cmp "$DRIVE_C/window-error.txt" "$WORK/error.expected" || {
    diff -u "$WORK/error.expected" "$DRIVE_C/window-error.txt" >&2
    fail "the error box's text differs"
}
drive wait "Close Quorvex"
check_state 'registry HKLM32\Software\Microsoft\Windows\CurrentVersion\Run [TimeSink Ad Client]' \
    'file C:\windows\system32\amcis.dll (held open)'

step "Close Quorvex"
drive click "Close Quorvex"
for _ in $(seq 100); do
    kill -0 "$quorvex_pid" 2>/dev/null || break
    sleep 0.2
done
! kill -0 "$quorvex_pid" 2>/dev/null || fail "quorvex.exe still runs 20 s after \"Close Quorvex\""
wait "$quorvex_pid" || fail "quorvex.exe ended with exit code $?"

echo "PASS"
