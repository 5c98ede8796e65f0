#!/usr/bin/env bash
# Backups that no one else can change, end to end in a scratch Wine prefix.
# Wine makes a folder's permissions from its mode bits (measured: mode 777
# reads as Everyone allowed to modify, a folder the program secured has no
# bits for others), so a folder a standard user could change is one with
# write bits for others here.
#
#   tests/e2e/backup_security.sh path/to/quorvex.exe
#
# 1. A forged backup, newest of all, in a folder others may write: its
#    manifest climbs out of the backup to move a system file, its registry
#    file writes a Run value. --restore refuses it (exit 2): nothing moves,
#    no key is written. The same forgery in a private folder is restored
#    only as far as its manifest is sound: every line is skipped and named
#    (exit 3), nothing is written.
# 2. The backup root replaced by a folder link, and a root others may write:
#    --clean stops before anything (exit 2), the finding stays, nothing is
#    written behind the link.
# 3. A removal's backup folders have no bits for others; its own --restore
#    works.
# 4. The restore takes a folder as written: "..", "/" and "." parts are
#    refused (a forged backup behind a folder link, reached from the root by
#    "..", is not restored), an item folder others may change is refused,
#    and origins named like devices are skipped and named.
# 5. What a cache folder holds (folders of mode 777, files of mode 666) has
#    no bits for others inside the backup, and gets them back with --restore.
# shellcheck source=lib/e2e.bash
source "$(dirname "$0")/lib/e2e.bash"
e2e_init "$@"

ROOT=$DRIVE_C/ProgramData/Quorvex/Backup
SPYWARE=$DRIVE_C/windows/system32/tsad.dll
RUN_KEY='HKLM\Software\Microsoft\Windows\CurrentVersion\Run'

plant() {
    printf 'MZ tsad' >"$SPYWARE"
}

# forge FOLDER: a backup as a standard user could write one by hand.
forge() {
    mkdir -p "$1"
    printf '\xEF\xBB\xBFQuorvex backup\r\n\r\nkind\tsaved\tstored as\torigin\tvalue\r\n%s%s' \
        'file	moved	..\..\..\..\windows\system32\kernel32.dll	C:\evil.dll	'$'\r\n' \
        'key	exported	registry.reg	HKEY_LOCAL_MACHINE\Software\Quorvex Forged	'$'\r\n' \
        >"$1/manifest.txt"
    { printf '\xFF\xFE'; printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Run]\r\n"Evil"="C:\\\\evil.exe"\r\n\r\n' |
        iconv -f UTF-8 -t UTF-16LE; } >"$1/registry.reg"
}

nothing_restored() {
    [[ -f $DRIVE_C/windows/system32/kernel32.dll ]] || fail "$1: kernel32.dll was moved"
    [[ ! -e $DRIVE_C/evil.dll ]] || fail "$1: C:\\evil.dll appeared"
    if "$WINE" reg query "$RUN_KEY" /v Evil >/dev/null 2>&1 ||
        "$WINE" reg query 'HKLM\Software\Wow6432Node\Microsoft\Windows\CurrentVersion\Run' /v Evil \
            >/dev/null 2>&1; then
        fail "$1: the forged Run value was written"
    fi
}

step "a forged backup others may change is not restored"
plant
mkdir -p "$ROOT"
FORGED="$ROOT/2099-01-01 00.00.00"
forge "$FORGED"
chmod 777 "$FORGED"
run_quorvex forged 2 --restore >/dev/null
grep -q "is not restored: the folder lets Everyone (S-1-1-0) change it. Nothing was changed." \
    "$WORK/forged.err" || fail "no reason for refusing the forged backup: $(cat "$WORK/forged.err")"
nothing_restored "forged backup"

step "a forged backup in a private folder puts back nothing it did not save"
chmod 700 "$FORGED"
run_quorvex forged-private 3 --restore >/dev/null
tr -d '\r' <"$WORK/forged-private.err" >"$WORK/forged-private.txt"
grep -q '^Skipped C:\\evil.dll: kept outside the backup folder' "$WORK/forged-private.txt" ||
    fail "the climbing stored path is not named: $(cat "$WORK/forged-private.txt")"
grep -q 'CurrentVersion\\Run: not listed in the manifest$' "$WORK/forged-private.txt" ||
    fail "the unlisted key is not named: $(cat "$WORK/forged-private.txt")"
nothing_restored "private forged backup"
rm -rf "$DRIVE_C/ProgramData/Quorvex"

step "a backup root that is a folder link stops the removal"
mkdir -p "$WINEPREFIX/elsewhere"
ln -s "$WINEPREFIX/elsewhere" "$DRIVE_C/ProgramData/Quorvex"
run_quorvex link 2 --clean >/dev/null
grep -q 'Quorvex cannot keep its backup safely: C:\\ProgramData\\Quorvex is a link to another place. Nothing was changed.' \
    "$WORK/link.err" || fail "no reason for refusing the link: $(cat "$WORK/link.err")"
[[ -f $SPYWARE ]] || fail "the finding went although the backup could not be made"
[[ -z $(ls -A "$WINEPREFIX/elsewhere") ]] || fail "something was written behind the link"
rm "$DRIVE_C/ProgramData/Quorvex"

step "a backup root others may write stops the removal"
mkdir -p "$ROOT"
chmod 777 "$ROOT"
run_quorvex open-root 2 --clean >/dev/null
grep -q 'C:\\ProgramData\\Quorvex\\Backup lets Everyone (S-1-1-0) change it' "$WORK/open-root.err" ||
    fail "no reason for refusing the open root: $(cat "$WORK/open-root.err")"
[[ -f $SPYWARE ]] || fail "the finding went although the backup root is open to others"
[[ -z $(ls -A "$ROOT") ]] || fail "a backup was written into the open root"
rm -rf "$DRIVE_C/ProgramData/Quorvex"

step "a removal's backup is private and restores"
run_quorvex clean 1 --clean >/dev/null
[[ ! -e $SPYWARE ]] || fail "the finding was not removed"
backup=$(find "$ROOT" -mindepth 1 -maxdepth 1 -type d)
for folder in "$DRIVE_C/ProgramData/Quorvex" "$ROOT" "$backup"; do
    mode=$(stat -c %a "$folder")
    [[ $mode == *0 ]] || fail "$folder has mode $mode: others may use it"
done
run_quorvex restore 0 --restore >/dev/null
[[ $(cat "$SPYWARE") == "MZ tsad" ]] || fail "the restore did not bring the file back whole"

step "a restore folder climbing out of the root through a link is refused"
plant
# A standard user's forgery, reached from the root by "..": J is a folder
# link to it, and it looks private (mode 700: only the Wine user).
mkdir -p "$WINEPREFIX/forgery/fake/items/1"
printf 'MZ evil' >"$WINEPREFIX/forgery/fake/items/1/evil.dll"
printf '\xEF\xBB\xBFQuorvex backup\r\n\r\nkind\tsaved\tstored as\torigin\tvalue\r\n%s' \
    'file	moved	items\1\evil.dll	C:\windows\evil.dll	'$'\r\n' \
    >"$WINEPREFIX/forgery/fake/manifest.txt"
{ printf '\xFF\xFE'; printf 'Windows Registry Editor Version 5.00\r\n\r\n' | iconv -f UTF-8 -t UTF-16LE; } \
    >"$WINEPREFIX/forgery/fake/registry.reg"
chmod -R go-rwx "$WINEPREFIX/forgery/fake"
mkdir -p "$DRIVE_C/users/Public"
ln -s "$WINEPREFIX/forgery" "$DRIVE_C/users/Public/J"
for asked in 'C:\ProgramData\Quorvex\Backup\../../../users/Public/J/fake' \
    'C:\ProgramData\Quorvex\Backup\..\..\..\users\Public\J\fake'; do
    run_quorvex climb 2 --restore "$asked" >/dev/null
    grep -q 'is not restored: name its folder with "\\" between the names' "$WORK/climb.err" ||
        fail "no reason for refusing $asked: $(cat "$WORK/climb.err")"
    [[ ! -e $DRIVE_C/windows/evil.dll ]] || fail "the forged item was put into the Windows folder"
done
rm "$DRIVE_C/users/Public/J"

step "a restore folder with a \".\" part is refused even where its plain name is"
chmod 777 "$ROOT"
name=$(basename "$backup")
run_quorvex dot 2 --restore "C:\\ProgramData\\Quorvex\\Backup\\.\\$name" >/dev/null
grep -q 'is not restored: name its folder' "$WORK/dot.err" ||
    fail "no reason for refusing the \".\" folder: $(cat "$WORK/dot.err")"
run_quorvex plain 2 --restore "C:\\ProgramData\\Quorvex\\Backup\\$name" >/dev/null
grep -q 'C:\\ProgramData\\Quorvex\\Backup lets Everyone (S-1-1-0) change it' "$WORK/plain.err" ||
    fail "no reason for refusing the open root: $(cat "$WORK/plain.err")"
chmod 700 "$ROOT"

step "the root by its short name gets the answer of its long name"
chmod 777 "$ROOT"
# Measured: Wine's "dir /x" lists the hashed short name (PROG~BDQ).
short=$("$WINE" cmd /c 'dir /x C:\' 2>/dev/null | tr -d '\r' | awk '$NF == "ProgramData" {print "C:\\" $(NF-1)}')
[[ $short == C:?PROG* ]] || fail "no short name for ProgramData: $short"
for asked in "$short\\Quorvex\\Backup\\$name" "\\\\?\\C:\\ProgramData\\Quorvex\\Backup\\$name" \
    "\\\\?\\$short\\Quorvex\\Backup\\$name"; do
    run_quorvex short 2 --restore "$asked" >/dev/null
    grep -q 'C:\\ProgramData\\Quorvex\\Backup lets Everyone (S-1-1-0) change it' "$WORK/short.err" ||
        fail "the open root was passed as $asked: $(cat "$WORK/short.err")"
done
chmod 700 "$ROOT"

step "the long-path form of a private root restores; another computer's share is refused"
plant
run_quorvex long-clean 1 --clean >/dev/null
name=$(basename "$(find "$ROOT" -mindepth 1 -maxdepth 1 -type d | sort | tail -n 1)")
run_quorvex share 2 --restore "\\\\?\\UNC\\localhost\\C\$\\ProgramData\\Quorvex\\Backup\\$name" >/dev/null
grep -q 'is not restored: it is on another computer' "$WORK/share.err" ||
    fail "no reason for refusing a share: $(cat "$WORK/share.err")"
[[ ! -e $SPYWARE ]] || fail "a backup named by a share was put back"
run_quorvex long-form 0 --restore "\\\\?\\$short\\Quorvex\\Backup\\$name" >/dev/null
[[ $(cat "$SPYWARE") == "MZ tsad" ]] || fail "the long-path form of a private root was not put back"

step "a kept backup is restored only where nobody else can aim its way"
plant
run_quorvex kept-clean 1 --clean >/dev/null
kept=$(find "$ROOT" -mindepth 1 -maxdepth 1 -type d | sort | tail -n 1)
name=$(basename "$kept")
mkdir -p "$DRIVE_C/users/Public/kept"
mv "$kept" "$DRIVE_C/users/Public/kept/"
chmod 777 "$DRIVE_C/users/Public/kept"
run_quorvex kept-open 2 --restore "C:\\users\\Public\\kept\\$name" >/dev/null
grep -q 'is not restored: the folder C:\\users\\Public\\kept lets Everyone (S-1-1-0) change it' \
    "$WORK/kept-open.err" || fail "a backup kept in an open folder was trusted: $(cat "$WORK/kept-open.err")"
[[ ! -e $SPYWARE ]] || fail "a backup kept in an open folder was put back"
chmod 755 "$DRIVE_C/users" "$DRIVE_C/users/Public" "$DRIVE_C/users/Public/kept"
run_quorvex kept-private 0 --restore "C:\\users\\Public\\kept\\$name" >/dev/null
[[ $(cat "$SPYWARE") == "MZ tsad" ]] || fail "a backup kept in a private folder was not put back"

step "an item folder others may change is not restored"
rm -rf "$DRIVE_C/ProgramData/Quorvex"
plant
run_quorvex clean-again 1 --clean >/dev/null
backup=$(find "$ROOT" -mindepth 1 -maxdepth 1 -type d)
chmod 777 "$backup/items/1"
run_quorvex open-item 2 --restore >/dev/null
grep -q 'is not restored: its folder items\\1 lets Everyone (S-1-1-0) change it' "$WORK/open-item.err" ||
    fail "no reason for refusing the open item folder: $(cat "$WORK/open-item.err")"
[[ ! -e $SPYWARE ]] || fail "an item came back from a folder others may change"
chmod 700 "$backup/items/1"

step "origins named like devices are skipped and named"
for n in 7 8 9; do
    mkdir -p "$backup/items/$n"
    printf 'MZ x' >"$backup/items/$n/x.dll"
done
printf '%s' 'file	moved	items\7\x.dll	C:\users\Public\CON	'$'\r\n' \
    'file	moved	items\8\x.dll	C:\users\Public\COM1	'$'\r\n' \
    'file	moved	items\9\x.dll	C:\users\Public\CON.dll	'$'\r\n' >>"$backup/manifest.txt"
run_quorvex devices 3 --restore >/dev/null
for device in CON COM1 CON.dll; do
    grep -q "^Skipped C:\\\\users\\\\Public\\\\$device: not a full local path" <(tr -d '\r' <"$WORK/devices.err") ||
        fail "the device name $device is not named: $(cat "$WORK/devices.err")"
    [[ ! -e $DRIVE_C/users/Public/$device ]] || fail "a file named $device was made"
done
[[ $(cat "$SPYWARE") == "MZ tsad" ]] || fail "the saved item did not come back beside the skipped ones"
step "what a cache folder holds has no bits for others in the backup, and gets its own back"
rm -rf "$DRIVE_C/ProgramData/Quorvex"
cache=$DRIVE_C/users/Public/AdGateway
mkdir -p "$cache/sub/deeper"
printf 'ad' >"$cache/a.dat"
printf 'ad' >"$cache/sub/deeper/x.dat"
chmod 777 "$cache/sub" "$cache/sub/deeper"
chmod 666 "$cache/a.dat" "$cache/sub/deeper/x.dat"
run_quorvex cache-clean 1 --clean >/dev/null
[[ ! -e $cache ]] || fail "the cache folder was not removed: $(tr -d '\r' <"$WORK/cache-clean.out" | grep -i -e adgateway -e survived)"
backup=$(find "$ROOT" -mindepth 1 -maxdepth 1 -type d)
stored=$(find "$backup/items" -mindepth 2 -maxdepth 2 -name AdGateway)
[[ -d $stored/sub/deeper ]] || fail "the cache folder is not in the backup whole"
open=$(find "$stored" ! -type l -perm /007)
[[ -z $open ]] || fail "others may use what the cache folder holds in the backup: $open"
run_quorvex cache-restore 0 --restore >/dev/null
for entry in sub sub/deeper a.dat sub/deeper/x.dat; do
    [[ $(stat -c %A "$cache/$entry") == *w? ]] ||
        fail "$entry did not get its permissions back: $(stat -c %a "$cache/$entry")"
done
[[ $(cat "$cache/sub/deeper/x.dat") == ad ]] || fail "the cache folder did not come back whole"

echo "backup security: all cases passed"
