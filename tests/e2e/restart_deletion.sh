#!/usr/bin/env bash
# Removal at the next start of Windows that no other user can aim, end to end
# in a scratch Wine prefix. A restart deletion is carried out by path at boot,
# so a folder on that path that someone turns into a link leads it elsewhere.
# Wine makes a folder's permissions from its mode bits: mode 777 reads as
# Everyone allowed to modify, so such a folder is one another user could
# change.
#
#   tests/e2e/restart_deletion.sh path/to/quorvex.exe
#
# 1. Three known files held open by a running program: two in folders
#    everyone may change, one in a private folder. --clean exits 3.
# 2. The holder ends; as another user could, the first open folder becomes a
#    link to a folder holding a file of the same name, the second a link to
#    the folder where the backup keeps its copy, if it keeps one. The prefix
#    restarts.
# 3. Nothing outside is deleted and every copy the backup keeps is intact.
#    The held files in the open folders stay, with no copy, no restart entry
#    and a reason that says what to do; the file in the private folder is
#    gone, its copy kept.
# shellcheck source=lib/e2e.bash
source "$(dirname "$0")/lib/e2e.bash"
e2e_init "$@"

OUTSIDE=$WINEPREFIX/outside
OPEN_A='C:\SharedA\tsad.dll'
OPEN_B='C:\SharedB\vcpdll.dll'
PRIVATE='C:\Private\tsadbot.exe'
HELD=("$OPEN_A" "$OPEN_B" "$PRIVATE")
REASON='in use, in a folder other users can change: close the program that holds it and run Quorvex again'

step "three known files held open, two in folders everyone may change"
mkdir -p "$DRIVE_C/SharedA" "$DRIVE_C/SharedB" "$DRIVE_C/Private" "$OUTSIDE"
for file in "${HELD[@]}"; do
    printf 'MZ %s' "$file" >"$(host "$file")"
done
printf 'outside' >"$OUTSIDE/tsad.dll"
chmod 777 "$DRIVE_C/SharedA" "$DRIVE_C/SharedB"
chmod 755 "$DRIVE_C/Private"
for file in "${HELD[@]}"; do
    "$WINE" "$HELPERS/PlantTraces.exe" keep-open "$file" || fail "$file is not held open"
done

step "--clean"
run_quorvex clean 3 --clean >/dev/null
pending_deletes >"$WORK/pending.txt"
COPY_B=$(stored_copy "$OPEN_B")

step "the open folders become links, and Windows starts again"
"$WINE" "$HELPERS/PlantTraces.exe" release "${HELD[@]}" || fail "the held files were not released"
mv "$DRIVE_C/SharedA" "$WINEPREFIX/SharedA.moved"
ln -s "$OUTSIDE" "$DRIVE_C/SharedA"
if [[ -n $COPY_B ]]; then
    mv "$DRIVE_C/SharedB" "$WINEPREFIX/SharedB.moved"
    ln -s "$(dirname "$COPY_B")" "$DRIVE_C/SharedB"
fi
restart_prefix

step "nothing outside was deleted, every copy in the backup is intact"
[[ $(cat "$OUTSIDE/tsad.dll" 2>/dev/null) == outside ]] ||
    fail "the restart deleted a file outside through the link"
for file in "${HELD[@]}"; do
    copy=$(stored_copy "$file")
    [[ -z $copy || $(cat "$copy" 2>/dev/null) == "MZ $file" ]] ||
        fail "the backup's copy of $file is gone or changed"
done

step "the files in the open folders stayed, with their reason; the private one went"
[[ $(cat "$WORK/pending.txt") == '\??\C:\Private\tsadbot.exe' ]] ||
    fail "restart deletions other than the private file's: $(cat "$WORK/pending.txt")"
[[ -z $COPY_B && -z $(stored_copy "$OPEN_A") ]] || fail "the backup keeps a copy of a file left in place"
[[ -n $(stored_copy "$PRIVATE") ]] || fail "the backup keeps no copy of $PRIVATE"
[[ ! -e $(host "$PRIVATE") ]] || fail "$PRIVATE is still there after the restart"
[[ $(cat "$WINEPREFIX/SharedA.moved/tsad.dll") == "MZ $OPEN_A" ]] || fail "$OPEN_A changed"
[[ $(cat "$(host "$OPEN_B")") == "MZ $OPEN_B" ]] || fail "$OPEN_B changed"
tr -d '\r' <"$WORK/clean.err" >"$WORK/clean.txt"
for file in "$OPEN_A" "$OPEN_B"; do
    grep -qxF "$file (TimeSink): $REASON" "$WORK/clean.txt" ||
        fail "$file is not named with its reason: $(cat "$WORK/clean.txt")"
done
grep -qxF "$PRIVATE (TimeSink)" "$WORK/clean.txt" ||
    fail "$PRIVATE is not named as removed at restart: $(cat "$WORK/clean.txt")"
echo "OK"
