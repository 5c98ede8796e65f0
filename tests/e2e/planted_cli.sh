#!/usr/bin/env bash
# The command line end to end: quorvex.exe --scan and --clean in a scratch
# Wine prefix with traces of all four families planted among decoys.
#
#   tests/e2e/planted_cli.sh path/to/quorvex.exe
#
# 1. --scan: the complete log against expected/planted-scan.txt, the report
#    file equal to it, exit 1; the two spyware processes ended, nothing else
#    changed. Then the duration of each stage on this prefix.
# 2. --clean: exit 3, since one known file is held open by a running program:
#    it is copied into the backup and Windows is asked to delete it at its next
#    start; standard error names it. Everything else is gone (a cache folder
#    holding a folder link moves with the link into the backup, the link's
#    target untouched); the decoys are intact.
# 3. The holder ends and the prefix restarts: the held file is gone, and a
#    --scan finds nothing but the class registered with advertx.ocx, which the
#    scan names in the log but never records (exit 0).
# 4. --list-backups names the one backup, whose manifest lists each item
#    with its finding's family and rule; --restore puts every planted trace
#    back (keys with their typed values, files with their bytes and
#    attributes, compared with a snapshot taken after planting); a second
#    --restore skips every key and value, as they exist (exit 3), and has
#    nothing to do for the files, back in their places.
# shellcheck source=lib/e2e.bash
source "$(dirname "$0")/lib/e2e.bash"
e2e_init "$@"

step "command line usage"
run_quorvex help 0 --help >/dev/null
grep -q '^Usage: quorvex.exe ' "$WORK/help.out" || fail "--help prints no usage"
run_quorvex bogus 2 --scan --bogus >/dev/null
[[ ! -s $WORK/bogus.out ]] || fail "bad usage printed a log"
grep -q 'unknown argument: --bogus' "$WORK/bogus.err" || fail "bad usage not explained"

step "planting"
plant_traces
"$WINE" "$HELPERS/PlantTraces.exe" snapshot | tr -d '\r' >"$WORK/planted.snapshot"

step "--scan"
scan_seconds=$(run_quorvex scan 1 --scan --report 'C:\scan-report.txt')
[[ ! -s $WORK/scan.err ]] || fail "--scan wrote to standard error: $(cat "$WORK/scan.err")"
expect_transcript "$WORK/scan.out" planted-scan.txt
cmp "$WORK/scan.out" "$DRIVE_C/scan-report.txt" || fail "the report file differs from the log"
mapfile -t NOT_PROCESSES < <(all_traces | grep -v '^process ')
check_state "${NOT_PROCESSES[@]}"

step "duration of each stage on the planted prefix (processes already ended)"
"$WINE" "$HELPERS/bench_scan_stages_wine.exe" | tr -d '\r'
echo "quorvex.exe --scan as a whole, Wine's process start included: $scan_seconds s"

step "--clean"
run_quorvex clean 3 --clean >/dev/null
expect_transcript "$WORK/clean.out" planted-clean.txt
{ undeletable_message; printf '\r\n'; } >"$WORK/clean.err.expected"
cmp "$WORK/clean.err" "$WORK/clean.err.expected" || {
    diff -u "$WORK/clean.err.expected" "$WORK/clean.err" >&2
    fail "standard error of --clean differs"
}
check_state 'file C:\windows\system32\amcis.dll (held open)'
pending_deletes | grep -qix '\\??\\C:\\windows\\system32\\amcis.dll' ||
    fail "the held file is not to be deleted at restart: $(pending_deletes)"

step "after a restart: the held file is gone"
"$WINE" "$HELPERS/PlantTraces.exe" release || fail "the held file was not released"
restart_prefix
check_state
run_quorvex final 0 --scan >/dev/null
expect_transcript "$WORK/final.out" clean-scan.txt

step "--list-backups and --restore"
run_quorvex list 0 --list-backups >/dev/null
grep -qE '^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}\.[0-9]{2}\.[0-9]{2}  59 items  C:\\ProgramData\\Quorvex\\Backup\\' \
    "$WORK/list.out" || fail "unexpected backup list: $(cat "$WORK/list.out")"
# Each item names the family and the rule of its finding; the built-in
# rules' ids name their family second.
manifests=("$DRIVE_C"/ProgramData/Quorvex/Backup/*/manifest.txt)
tr -d '\r' <"${manifests[0]}" | awk -F'\t' '
    NR == 4 && $0 != "kind\tsaved\tstored as\torigin\tvalue\tpermissions\tfamily\trule" { bad = 1 }
    NR > 4 { items++; split($8, id, ".") }
    NR > 4 && !(NF == 8 && $8 ~ /^[a-z]\.[a-z]+\.[A-Za-z0-9._-]+$/ && id[2] == tolower($7)) { bad = 1 }
    END { exit bad || items != 59 }' ||
    fail "the backup does not list each item with its family and rule: $(cat -A "${manifests[0]}" | head -c 3000)"
run_quorvex restore 0 --restore >/dev/null
# The list, the restore and its names count the same 59 items.
grep -q ': 59 of 59 items put back, 0 already in place, 0 skipped\.' "$WORK/restore.out" &&
    [ "$(tr -d '\r' <"$WORK/restore.err" | grep -c '^Put back ')" = 59 ] ||
    fail "the restore counts differ from the list: $(cat "$WORK/restore.out" "$WORK/restore.err")"
"$WINE" "$HELPERS/PlantTraces.exe" snapshot | tr -d '\r' >"$WORK/restored.snapshot"
diff -u "$WORK/planted.snapshot" "$WORK/restored.snapshot" >&2 ||
    fail "the restored traces differ from the planted ones (- planted, + restored)"
check_state "${NOT_PROCESSES[@]/ (held open)/}" # its holder has ended
run_quorvex restore-again 0 --restore >/dev/null
# Every item is where the backup has it: in place, nothing put back or skipped.
grep -q ': 0 of 59 items put back, 59 already in place, 0 skipped\.' "$WORK/restore-again.out" &&
    ! grep -q '^Skipped ' "$WORK/restore-again.err" ||
    fail "a second restore put something back: $(cat "$WORK/restore-again.out" "$WORK/restore-again.err")"

echo "PASS"
