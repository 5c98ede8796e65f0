#!/usr/bin/env bash
# Taking a removal back on either side of a restart, end to end in a scratch
# Wine prefix. A file held open at the removal is copied into the backup and
# left to Windows to delete at its next start (restart_prefix says how
# wineboot -r carries that out).
#
#   tests/e2e/put_back_across_restart.sh path/to/quorvex.exe
#
# 1. Put back before the restart: the file is still in its place, so it is
#    already in place, and the restore takes its deletion back and names it
#    as no longer deleted at restart. The prefix restarts: the file stays,
#    with the backup's bytes.
# 2. Removed again, the prefix restarts: the file is gone. Put back after
#    the restart through the window, as a user who restarted would do it
#    (Configuration, Backups..., Put back...): it comes back from the backup
#    with its bytes, and nothing is named as no longer deleted at restart,
#    as nothing was to be.
# shellcheck source=lib/e2e.bash
source "$(dirname "$0")/lib/e2e.bash"
e2e_window_init "$@"

# In a private folder, so a restart deletion is asked for (restart_deletion.sh).
HELD='C:\Private\tsadbot.exe'
BYTES="MZ held open at the removal"
NO_LONGER="No longer deleted at restart $HELD"

mkdir -p "$DRIVE_C/Private"
chmod 755 "$DRIVE_C/Private"
printf '%s' "$BYTES" >"$(host "$HELD")"

# remove_held NAME: --clean while a running program holds the file: it is
# copied and to be deleted at restart; the holder ends.
remove_held() {
    "$WINE" "$HELPERS/PlantTraces.exe" keep-open "$HELD" || fail "$HELD is not held open"
    run_quorvex "$1" 3 --clean >/dev/null
    [[ $(pending_deletes) == "\\??\\$HELD" ]] ||
        fail "not just $HELD is to be deleted at restart: $(pending_deletes)"
    [[ -f $(host "$HELD") ]] || fail "$HELD went before the restart"
    "$WINE" "$HELPERS/PlantTraces.exe" release "$HELD" || fail "$HELD was not released"
}

# check_file COPY: the file is in its place with the bytes it had, the same
# as COPY, the backup's copy of it.
check_file() {
    [[ -f $(host "$HELD") ]] || fail "$HELD is not there"
    [[ $(cat "$(host "$HELD")") == "$BYTES" ]] || fail "$HELD holds other bytes: $(cat "$(host "$HELD")")"
    cmp "$(host "$HELD")" "$1" || fail "$HELD differs from the backup's copy $1"
}

step "1. a file held at the removal, put back before the restart"
remove_held clean-before
run_quorvex restore-before 0 --restore >/dev/null
tr -d '\r' <"$WORK/restore-before.out" >"$WORK/restore-before.txt"
tr -d '\r' <"$WORK/restore-before.err" >"$WORK/restore-before-names.txt"
grep -qE '^Restored from .*: 0 of 1 item put back, 1 already in place, 0 skipped\. 1 will no longer be deleted at restart\.$' \
    "$WORK/restore-before.txt" || fail "unexpected result: $(cat "$WORK/restore-before.txt")"
grep -qxF "$NO_LONGER" "$WORK/restore-before-names.txt" ||
    fail "$HELD is not named as no longer deleted at restart: $(cat "$WORK/restore-before-names.txt")"
[[ -z $(pending_deletes) ]] || fail "still to be deleted at restart: $(pending_deletes)"
restart_prefix
step "after the restart the file is still there, with the backup's bytes"
COPY=$(stored_copy "$HELD")
[[ -n $COPY ]] || fail "the backup keeps no copy of $HELD"
check_file "$COPY"

step "2. removed again, the prefix restarts, then put back"
remove_held clean-after
COPY=$(stored_copy "$HELD" | tail -n 1)
cp "$COPY" "$WORK/copy"
restart_prefix
[[ ! -e $(host "$HELD") ]] || fail "$HELD is still there after the restart"
"$WINE" "$QUORVEX_EXE" >"$WORK/window.out" 2>&1 &
quorvex_pid=$!
drive wait "Configuration"
drive click "Configuration"
drive click "Backups..."
drive click "Put back..."
drive answer "Quorvex 3.3" yes 'C:\restore-question.txt'
drive result 'C:\restore-after.txt'
kill "$quorvex_pid" 2>/dev/null || true
wait "$quorvex_pid" 2>/dev/null || true
tr -d '\r' <"$DRIVE_C/restore-after.txt" >"$WORK/restore-after.txt"
head -n 1 "$WORK/restore-after.txt" |
    grep -qE '^Restored from .*: 1 of 1 item put back, 0 already in place, 0 skipped\.$' ||
    fail "unexpected result: $(cat "$WORK/restore-after.txt")"
! grep -q 'deleted at restart' "$WORK/restore-after.txt" ||
    fail "named as no longer deleted at restart after the restart: $(cat "$WORK/restore-after.txt")"
[[ ! -e $COPY ]] || fail "the copy is still in the backup after it was put back"
check_file "$WORK/copy"
echo "OK"
