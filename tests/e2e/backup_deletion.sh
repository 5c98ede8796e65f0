#!/usr/bin/env bash
# Putting a folder back into one there again, and deleting backups, end to
# end in a scratch Wine prefix (a folder others may write has write bits for
# others here, see backup_security.sh).
#
#   tests/e2e/backup_deletion.sh path/to/quorvex.exe
#
# 1. A cache folder with half of its files there again: --restore puts the
#    rest back, overwrites none and names the one it left (exit 3).
# 2. --delete-backup refuses a backup others may change (exit 2), leaves a
#    host link planted inside a private one and what it leads to untouched
#    (exit 3), then deletes it whole; it can no longer be put back.
# 3. A backup whose manifest is gone is listed with the reason, refused by
#    --restore with it (exit 2), and deleted by --delete-backup.
# 4. --delete-backups-older-than deletes by the dates the names give, and
#    never the newest.
# shellcheck source=lib/e2e.bash
source "$(dirname "$0")/lib/e2e.bash"
e2e_init "$@"

ROOT=$DRIVE_C/ProgramData/Quorvex/Backup
CACHE=$DRIVE_C/users/Public/AdGateway

plant_cache() {
    mkdir -p "$CACHE/sub"
    printf 'ad a' >"$CACHE/a.dat"
    printf 'ad b' >"$CACHE/b.dat"
    printf 'ad c' >"$CACHE/sub/c.dat"
}

newest_backup() {
    find "$ROOT" -mindepth 1 -maxdepth 1 -type d | sort | tail -n 1
}

step "a folder there again gets what it lacks back, nothing overwritten"
plant_cache
run_quorvex merge-clean 1 --clean >/dev/null
[[ ! -e $CACHE ]] || fail "the cache folder was not removed"
mkdir -p "$CACHE"
printf 'mine' >"$CACHE/b.dat"
run_quorvex merge 3 --restore >/dev/null
[[ $(cat "$CACHE/b.dat") == mine ]] || fail "a file there again was overwritten"
[[ $(cat "$CACHE/a.dat") == "ad a" && $(cat "$CACHE/sub/c.dat") == "ad c" ]] ||
    fail "what the folder lacked was not put back: $(ls -R "$CACHE")"
grep -q '^Not put back C:\\users\\Public\\AdGateway\\b.dat: exists' <(tr -d '\r' <"$WORK/merge.err") ||
    fail "the file left was not named: $(cat "$WORK/merge.err")"
grep -q ' put back, 0 already in place, 0 skipped\.' "$WORK/merge.out" ||
    fail "unexpected counts: $(cat "$WORK/merge.out")"
[[ $(cat "$(newest_backup)"/items/*/AdGateway/b.dat) == "ad b" ]] ||
    fail "the saved copy of the file left did not stay in the backup"

step "a backup others may change is not deleted"
rm -rf "$DRIVE_C/ProgramData/Quorvex" "$CACHE"
plant_cache
run_quorvex clean 1 --clean >/dev/null
backup=$(newest_backup)
name=$(basename "$backup")
chmod 777 "$backup"
run_quorvex delete-open 2 --delete-backup "C:\\ProgramData\\Quorvex\\Backup\\$name" >/dev/null
grep -q 'is not deleted: it lets Everyone (S-1-1-0) change it' "$WORK/delete-open.err" ||
    fail "an open backup was not refused: $(cat "$WORK/delete-open.err")"
[[ -f $backup/manifest.txt ]] || fail "an open backup was deleted"
chmod 700 "$backup"

step "a link planted inside a backup being deleted leads nowhere"
mkdir -p "$WINEPREFIX/outside/folder"
printf 'keep me' >"$WINEPREFIX/outside/folder/victim.txt"
printf 'keep me too' >"$WINEPREFIX/outside/victim.txt"
ln -s "$WINEPREFIX/outside/folder" "$backup/items/folder-link"
ln -s "$WINEPREFIX/outside/victim.txt" "$backup/items/file-link"
run_quorvex delete-linked 3 --delete-backup "C:\\ProgramData\\Quorvex\\Backup\\$name" >/dev/null
[[ $(cat "$WINEPREFIX/outside/folder/victim.txt") == "keep me" &&
    $(cat "$WINEPREFIX/outside/victim.txt") == "keep me too" ]] ||
    fail "the deletion reached through a link: $(ls -lR "$WINEPREFIX/outside")"
[[ -L $backup/items/folder-link && -L $backup/items/file-link ]] ||
    fail "a planted link was deleted"
remaining=$(find "$backup" ! -type l ! -path "$backup" ! -path "$backup/items" ! -name manifest.txt)
[[ -z $remaining ]] || fail "the rest of the backup was not deleted: $remaining"
grep -q '^Not deleted .*items\\folder-link: ' <(tr -d '\r' <"$WORK/delete-linked.err") ||
    fail "the link left was not named: $(cat "$WORK/delete-linked.err")"

step "a private backup is deleted whole and can no longer be put back"
[[ -f $backup/manifest.txt ]] || fail "a backup deleted in part lost its manifest"
rm "$backup/items/folder-link" "$backup/items/file-link"
run_quorvex delete 0 --delete-backup "C:\\ProgramData\\Quorvex\\Backup\\$name" >/dev/null
[[ ! -e $backup ]] || fail "the backup is still there: $(ls -R "$backup")"
run_quorvex restore-deleted 2 --restore "C:\\ProgramData\\Quorvex\\Backup\\$name" >/dev/null

step "a backup without its manifest is listed with the reason, not put back, and deleted"
plant_cache
run_quorvex clean-damaged 1 --clean >/dev/null
backup=$(newest_backup)
name=$(basename "$backup")
rm "$backup/manifest.txt"
run_quorvex list-damaged 0 --list-backups >/dev/null
grep -qF "$name  cannot be read: its manifest.txt is missing  C:\\ProgramData\\Quorvex\\Backup\\$name" \
    <(tr -d '\r' <"$WORK/list-damaged.out") ||
    fail "the damaged backup was not listed with its reason: $(cat "$WORK/list-damaged.out")"
run_quorvex restore-damaged 2 --restore "C:\\ProgramData\\Quorvex\\Backup\\$name" >/dev/null
grep -qF "cannot be read: its manifest.txt is missing. Nothing was changed." "$WORK/restore-damaged.err" ||
    fail "the refusal did not give the reason: $(cat "$WORK/restore-damaged.err")"
[[ ! -e $CACHE ]] || fail "something was put back from a backup without its manifest"
run_quorvex delete-damaged 0 --delete-backup "C:\\ProgramData\\Quorvex\\Backup\\$name" >/dev/null
[[ ! -e $backup ]] || fail "the damaged backup is still there: $(ls -R "$backup")"

step "backups older than DAYS go, the newest stays"
# Each backup made now is renamed to the date it is to stand for.
for made in "2020-01-01 00.00.00" "2026-12-30 12.00.00" "2021-06-01 00.00.00 (2)"; do
    plant_cache
    run_quorvex clean-old 1 --clean >/dev/null
    mv "$(newest_backup)" "$ROOT/$made"
done
run_quorvex delete-old 0 --delete-backups-older-than 30 >/dev/null
[[ $(ls "$ROOT") == "2026-12-30 12.00.00" ]] || fail "unexpected backups left: $(ls "$ROOT")"
grep -q '^2 backups deleted, made more than 30 days ago\.' <(tr -d '\r' <"$WORK/delete-old.out") ||
    fail "unexpected message: $(cat "$WORK/delete-old.out")"
run_quorvex delete-all-old 0 --delete-backups-older-than 0 >/dev/null
[[ $(ls "$ROOT") == "2026-12-30 12.00.00" ]] || fail "the newest backup was deleted"

echo "backup deletion: all cases passed"
