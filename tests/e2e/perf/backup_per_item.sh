#!/usr/bin/env bash
# What a removal and a restore cost per item under Wine, against a bare move
# and a bare flush of the same number of items in the same run. Prints
# figures only. Too slow for every test run (minutes), so by hand:
#
#   tests/e2e/perf/backup_per_item.sh path/to/quorvex.exe
#
# File items: N copies of tsad.dll in C:\QuorvexPerItem\<n>\a\b\c\d (five
# levels below the drive root). Registry items: N class registrations whose
# server is amcis.dll, one key each. The removal's seconds are those of
# --clean less those of --scan on the same drive; the restore's are those of
# --restore less those of --list-backups (Wine's process start). The bare
# figures come from bench_backup_bare_wine.exe: the same files moved into
# one folder and back by path, and one line written and flushed per item.
# shellcheck source=../lib/e2e.bash
source "$(dirname "$0")/../lib/e2e.bash"
e2e_init "$@"
BARE=$HELPERS/bench_backup_bare_wine.exe
[[ -f $BARE ]] || fail "missing $BARE"
TREE='C:\QuorvexPerItem'
HOST_TREE=$DRIVE_C/QuorvexPerItem
FILE_COUNTS=${FILE_COUNTS:-50 200 512}
KEY_COUNTS=${KEY_COUNTS:-50 512}

per_item() { awk -v s="$1" -v n="$2" 'BEGIN { printf "%.1f ms", 1000 * s / n }'; }
less() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a - b }'; }
fewer() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a < b ? a : b }'; }

plant_files() {
    rm -rf "$HOST_TREE"
    for ((n = 0; n < $1; ++n)); do
        mkdir -p "$HOST_TREE/$n/a/b/c/d"
        printf 'planted %d\n' "$n" >"$HOST_TREE/$n/a/b/c/d/tsad.dll"
    done
}

# removal_and_restore KIND N: one scan, removal and restore; prints the line.
removal_and_restore() {
    local kind=$1 count=$2 scan clean start restore
    # The quicker of two scans: under Wine one of them now and then stalls
    # for seconds (seen once in a few runs at 512 items, 11 s against 0.9).
    scan=$(run_quorvex "scan-$kind$count" 1 --scan)
    scan=$(fewer "$scan" "$(run_quorvex "scan-again-$kind$count" 1 --scan)")
    clean=$(run_quorvex "clean-$kind$count" 1 --clean)
    start=$(run_quorvex "list-$kind$count" 0 --list-backups)
    restore=$(run_quorvex "restore-$kind$count" 0 --restore)
    grep -q "$count of $count items put back" "$WORK/restore-$kind$count.out" ||
        fail "restore of $count $kind items: $(tr -d '\r' <"$WORK/restore-$kind$count.out")"
    local removal putback
    removal=$(less "$clean" "$scan")
    putback=$(less "$restore" "$start")
    echo "$kind $count: removal $removal s ($(per_item "$removal" "$count") an item)," \
        "restore $putback s ($(per_item "$putback" "$count") an item)" \
        "[scan $scan s, clean $clean s, restore $restore s, process start $start s]"
    rm -rf "$DRIVE_C/ProgramData/Quorvex/Backup/"*
}

for count in $FILE_COUNTS; do
    step "$count file items"
    plant_files "$count"
    "$WINE" "$BARE" files "$count" "$TREE" | tr -d '\r'
    removal_and_restore files "$count"
    rm -rf "$HOST_TREE"
done

for count in $KEY_COUNTS; do
    step "$count registry keys"
    "$WINE" "$BARE" keys add "$count" || fail "planting keys failed"
    plant_files "$count"
    "$WINE" "$BARE" files "$count" "$TREE" | tr -d '\r'
    rm -rf "$HOST_TREE"
    removal_and_restore keys "$count"
    "$WINE" "$BARE" keys remove "$count" || fail "removing keys failed"
done
