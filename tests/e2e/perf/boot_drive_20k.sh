#!/usr/bin/env bash
# The boot-drive stage on a prefix with 20,000 more folders, against a bare
# walk of the same drive; then the real quorvex.exe --scan on that prefix.
# Prints figures only. Too slow for every test run (a few minutes), so by hand:
#
#   tests/e2e/perf/boot_drive_20k.sh path/to/quorvex.exe
#
# The tree and the stage-against-walk rounds are bench_boot_drive_wine's
# (C:\QuorvexBench: 20,000 folders, 100,000 files, a known file and a cache
# folder in 80 of the folders, and in 80 others names of a generated catalogue
# of 10,000 known files and 1,000 cache folders, timed with it added too).
# shellcheck source=../lib/e2e.bash
source "$(dirname "$0")/../lib/e2e.bash"
e2e_init "$@"
BENCH=$HELPERS/bench_boot_drive_wine.exe
[[ -f $BENCH ]] || fail "missing $BENCH"

step "tree, then boot-drive stage against a bare walk (bench_boot_drive_wine)"
"$WINE" "$BENCH" | tr -d '\r'

step "quorvex.exe --scan on the same prefix, three runs"
for run in 1 2 3; do
    seconds=$(run_quorvex "scan$run" 1 --scan)
    echo "run $run: $seconds s for the whole scan, Wine's process start included;" \
        "$(grep -ic 'file:' "$WORK/scan$run.out") known files and" \
        "$(grep -c 'cache folder detected:' "$WORK/scan$run.out") cache folders logged"
done
