#!/usr/bin/env bash
# The backup where Windows 2000 and XP keep data for all users, end to end:
# the prefix's common application data folder is moved to the place those
# systems have it (C:\Documents and Settings\All Users\Application Data,
# through the shell folder value of the registry, which Wine reads as they
# do), and a removal and its restore go there.
#
#   tests/e2e/xp_backup_folder.sh path/to/quorvex.exe
#
# --clean removes the planted file into a private backup under that folder
# (no bits for others on its three folders) and leaves nothing in
# C:\ProgramData; --list-backups names it there; --restore brings the file
# back whole.
# shellcheck source=lib/e2e.bash
source "$(dirname "$0")/lib/e2e.bash"
e2e_init "$@"

COMMON_APPDATA='C:\Documents and Settings\All Users\Application Data'
ROOT_WINDOWS="$COMMON_APPDATA\\Quorvex\\Backup"
QUORVEX_FOLDER="$DRIVE_C/Documents and Settings/All Users/Application Data/Quorvex"
SPYWARE=$DRIVE_C/windows/system32/tsad.dll

step "the common application data folder where 2000 and XP have it"
# It exists on those systems; Wine names a missing one but reports it missing.
mkdir -p "$DRIVE_C/Documents and Settings/All Users/Application Data"
"$WINE" reg add 'HKLM\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders' \
    /v 'Common AppData' /t REG_SZ /d "$COMMON_APPDATA" /f >/dev/null 2>&1 ||
    fail "cannot move the common application data folder"
printf 'MZ tsad' >"$SPYWARE"

step "--clean"
run_quorvex clean 1 --clean >/dev/null
[[ ! -e $SPYWARE ]] || fail "the finding was not removed"
grep -qF "Removed items are saved in $ROOT_WINDOWS\\" "$WORK/clean.out" ||
    fail "the log does not name the backup under $COMMON_APPDATA: $(tr -d '\r' <"$WORK/clean.out" | tail -5)"
backup=$(find "$QUORVEX_FOLDER/Backup" -mindepth 1 -maxdepth 1 -type d)
[[ -f $backup/manifest.txt ]] || fail "no backup under $QUORVEX_FOLDER/Backup"
for folder in "$QUORVEX_FOLDER" "$QUORVEX_FOLDER/Backup" "$backup"; do
    mode=$(stat -c %a "$folder")
    [[ $mode == *0 ]] || fail "$folder has mode $mode: others may use it"
done
[[ ! -e $DRIVE_C/ProgramData/Quorvex ]] || fail "the removal wrote into C:\\ProgramData as well"

step "--list-backups and --restore"
run_quorvex list 0 --list-backups >/dev/null
grep -qF "  1 item  $ROOT_WINDOWS\\" "$WORK/list.out" ||
    fail "unexpected backup list: $(cat "$WORK/list.out")"
run_quorvex restore 0 --restore >/dev/null
[[ $(cat "$SPYWARE") == "MZ tsad" ]] || fail "the restore did not bring the file back whole"
echo "PASS"
