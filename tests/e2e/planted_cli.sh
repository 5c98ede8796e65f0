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
#    standard error names it; everything else is gone except the cache folder
#    that holds a folder link (Wine cannot remove a folder link, and the tree
#    deletion never follows one); the decoys and the links' targets intact.
# 3. The holder ends and the link goes: --scan finds exactly those two (exit 1),
#    --clean removes them (exit 1), and a last --scan finds nothing (exit 0).
#    What stays for good is the class registered with advertx.ocx: the scan
#    names it in the log but never records it, so it is never removed.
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
check_state 'folder C:\Program Files\Common Files\comet' \
    'file C:\windows\system32\amcis.dll (held open)'

step "after a restart: the holder has ended, the folder link is gone"
"$WINE" "$HELPERS/PlantTraces.exe" release || fail "the held file was not released"
rm "$CACHE_LINK"
run_quorvex rescan 1 --scan >/dev/null
expect_transcript "$WORK/rescan.out" leftover-scan.txt
run_quorvex reclean 1 --clean >/dev/null
[[ ! -s $WORK/reclean.err ]] || fail "--clean wrote to standard error: $(cat "$WORK/reclean.err")"
expect_transcript "$WORK/reclean.out" leftover-clean.txt
check_state
run_quorvex final 0 --scan >/dev/null
expect_transcript "$WORK/final.out" clean-scan.txt
check_state

echo "PASS"
