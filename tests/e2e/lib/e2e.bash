# Shared steps of the end-to-end runs: a scratch Wine prefix, the planted
# traces and decoys, the masked log transcripts and the state checks.
# Sourced by tests/e2e/*.sh, which take the path of quorvex.exe as $1; the
# helper programs are built beside it, in tests/. The 32-bit quorvex.exe runs
# in a 32-bit prefix, which reports the Windows version QUORVEX_WINE_VERSION
# names (win2k, winxp) where it is set (scripts/wine-common.bash).

set -euo pipefail

E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=../../../scripts/wine-common.bash
source "$E2E_DIR/../../scripts/wine-common.bash"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
# The scan header's date and time follow the locale; one fixed locale keeps
# their form known (Wine takes en-US for it).
export LC_ALL=C.UTF-8

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

step() {
    echo "--- $*"
}

# e2e_init QUORVEX_EXE: a fresh prefix, removed again when the script ends.
e2e_init() {
    [[ $# -ge 1 && -f $1 ]] || fail "usage: $0 path/to/quorvex.exe"
    QUORVEX_EXE=$(realpath "$1")
    choose_wine "$QUORVEX_EXE"
    HELPERS=$(dirname "$QUORVEX_EXE")/tests
    for helper in PlantTraces SleepingProcess WindowDriver bench_scan_stages_wine; do
        [[ -f $HELPERS/$helper.exe ]] || fail "missing helper $HELPERS/$helper.exe"
    done
    WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/quorvex-e2e.XXXXXX")
    export WINEPREFIX
    WORK=$WINEPREFIX/e2e-work
    mkdir -p "$WORK"
    trap e2e_cleanup EXIT
    # Wine links the profile's Desktop, Documents... to HOME: keep it inside.
    export HOME=$WINEPREFIX/home
    mkdir -p "$HOME"
    # A script that shows windows has a display by now (e2e_window_init),
    # so the desktop process wineboot leaves running can show them.
    "$WINE" wineboot -i >/dev/null 2>&1 || fail "wineboot failed"
    set_wine_version
    DRIVE_C=$WINEPREFIX/drive_c
}

# e2e_window_init QUORVEX_EXE: e2e_init for a script that drives the window;
# without a display the script first runs again under Xvfb.
e2e_window_init() {
    if [[ -z ${DISPLAY:-} ]]; then
        exec xvfb-run -a --server-args="-screen 0 1024x768x24" bash "$0" "$@"
    fi
    e2e_init "$@"
}

# drive COMMAND ARGS...: WindowDriver finds a control by its window text and
# presses it as a user would (see tests/win32/helpers/WindowDriver.cpp).
drive() {
    "$WINE" "$HELPERS/WindowDriver.exe" "$@" || fail "WindowDriver $*"
}

e2e_cleanup() {
    "$WINESERVER" -k 2>/dev/null || true
    rm -rf "$WINEPREFIX"
}

# Traces of all four families and the decoys (PlantTraces), and two folder
# links, which under Wine only the host can make: one in the walk's way that
# leads out of the drive, one inside a cache folder.
plant_traces() {
    cp "$HELPERS/SleepingProcess.exe" "$DRIVE_C/"
    "$WINE" "$HELPERS/PlantTraces.exe" plant 'C:\SleepingProcess.exe' || fail "planting failed"
    LINK_TARGETS=("$WINEPREFIX/outside-walk" "$WINEPREFIX/outside-tree")
    mkdir -p "${LINK_TARGETS[0]}/Comet" "${LINK_TARGETS[1]}"
    touch "${LINK_TARGETS[0]}/tsad.dll" "${LINK_TARGETS[0]}/Comet/cursor.ani" \
        "${LINK_TARGETS[0]}/CD_LOAD.EXE" "${LINK_TARGETS[1]}/keep.dat" \
        "${LINK_TARGETS[1]}/advert.dll"
    ln -s "${LINK_TARGETS[0]}" "$DRIVE_C/Program Files/Shared/Linked"
    CACHE_LINK="$DRIVE_C/Program Files/Common Files/comet/shared"
    ln -s "${LINK_TARGETS[1]}" "$CACHE_LINK"
    link_targets_listing >"$WORK/link-targets.planted"
    local traces
    mapfile -t traces < <(all_traces)
    check_state "${traces[@]}"
}

# Every planted trace, named as check_state names them.
all_traces() {
    "$WINE" "$HELPERS/PlantTraces.exe" check | tr -d '\r' | sed -n 's/^trace \(present\|gone\) //p'
}

# The removal's message about the one planted file that is held open: saved
# in the backup, it goes when Windows restarts.
undeletable_message() {
    printf 'Warning!The following module(s) could neither be deleted nor unloaded:\r\n\r\n%s\r\n\r\n%s\r\n%s' \
        'C:\windows\system32\amcis.dll (Aureate)' \
        'Please reboot your system, then run Quorvex again.' \
        'The files listed without a reason are saved in the backup and will be removed when Windows restarts.'
}

# The files that Windows is to delete at its next start, one per line.
pending_deletes() {
    "$WINE" reg query 'HKLM\System\CurrentControlSet\Control\Session Manager' \
        /v PendingFileRenameOperations 2>/dev/null | tr -d '\r' |
        sed -n 's/.*REG_MULTI_SZ *//p' | sed 's/\\0/\n/g' | sed '/^$/d'
}

# host PATH: where C:\... lies on the host.
host() {
    local path=${1#C:\\}
    echo "$DRIVE_C/${path//\\//}"
}

# stored_copy ORIGIN: the host path of each backup's copy of ORIGIN, oldest
# backup first; empty when no backup keeps one.
stored_copy() {
    local manifest folder
    for manifest in "$DRIVE_C"/ProgramData/Quorvex/Backup/*/manifest.txt; do
        [[ -f $manifest ]] || continue
        folder=$(dirname "$manifest")
        # Through the environment: awk -v would take "\t" in a path for a tab.
        tr -d '\r' <"$manifest" | ORIGIN=$1 FOLDER=$folder awk -F'\t' \
            '$4 == ENVIRON["ORIGIN"] { gsub(/\\/, "/", $3); print ENVIRON["FOLDER"] "/" $3 }'
    done
}

# restart_prefix: Windows starts again; what was to go at restart goes.
# Measured (Wine 8.0): wineboot -r carries out PendingFileRenameOperations
# pair by pair in its order (a deletion, a rename), then deletes the value
# whole: a deletion that fails (a file held open by a process that still
# runs, as wineboot -r ends none) or names no file is dropped, not kept for
# the next restart.
restart_prefix() {
    "$WINE" wineboot -r >/dev/null 2>&1 || fail "wineboot -r failed"
    "$WINESERVER" -w
}

link_targets_listing() {
    (cd "$WINEPREFIX" && find outside-walk outside-tree | sort)
}

# check_state [TRACE...]: the named traces are present ("trace present ..."
# lines of PlantTraces check, after that prefix) and every other trace gone;
# every decoy, every logged-only entry and the links' targets are intact.
check_state() {
    local state=$WORK/state.txt expected actual
    "$WINE" "$HELPERS/PlantTraces.exe" check >"$state" || fail "PlantTraces check failed"
    tr -d '\r' <"$state" >"$state.lf"
    expected=$(printf '%s\n' "$@" | sed '/^$/d')
    actual=$(sed -n 's/^trace present //p' "$state.lf")
    if [[ $actual != "$expected" ]]; then
        diff -u <(echo "$expected") <(echo "$actual") >&2 || true
        fail "traces present differ from what should remain (- expected, + present)"
    fi
    if grep -e '^decoy gone' -e '^logged gone' "$state.lf" >&2; then
        fail "decoys or logged-only entries were removed"
    fi
    if ! diff -u "$WORK/link-targets.planted" <(link_targets_listing) >&2; then
        fail "the targets of the folder links changed"
    fi
}

# check_crlf FILE: every line ends in CR LF, and no other CR or LF occurs.
check_crlf() {
    [[ $(tail -c 2 "$1" | od -An -c | tr -d ' ') == '\r\n' ]] || fail "$1 does not end in CR LF"
    if LC_ALL=C grep -q $'\r.' "$1" || LC_ALL=C grep -v -q $'\r$' "$1"; then
        fail "$1 has a line without CR LF"
    fi
}

# mask_log FILE: the log as LF text, with what varies from run to run masked:
# - the header's date and time (their form is checked);
# - among the processes listed, every one but the planted ones and
#   quorvex.exe itself, shown once as "<other processes>": a bare .exe name,
#   as Wine's process list gives it, or an empty line for a process that is
#   still starting (it has no name yet); the others are kept, sorted, as
#   their order follows process ids;
# - the number after "Running processes:";
# - the date and time in the name of a backup folder.
# Every other line is kept exactly.
mask_log() {
    tr -d '\r' <"$1" | awk '
        function fault(what) { print what > "/dev/stderr"; failed = 1; exit 1 }
        NR == 1 {
            if ($0 !~ /^Started scan on [0-9]+\/[0-9]+\/[0-9][0-9][0-9][0-9] at [0-9]+:[0-9][0-9]:[0-9][0-9] [AP]M$/)
                fault("unexpected header: " $0)
            print "Started scan on <date> at <time>"; next
        }
        inBlock && /^Running processes:[0-9]+$/ {
            if (count == 0 || block[count] != "") fault("no empty line before " $0)
            kept = 0
            for (i = 1; i < count; i++)
                if (block[i] == "htmdeng.exe" || block[i] == "mycometcursor.exe" || block[i] == "quorvex.exe")
                    keep[++kept] = block[i]
                else if (block[i] != "" && block[i] !~ /^[^\\:]+\.exe$/)
                    fault("unexpected process line: " block[i])
            for (i = 2; i <= kept; i++)
                for (j = i; j > 1 && keep[j - 1] > keep[j]; j--)
                    { t = keep[j]; keep[j] = keep[j - 1]; keep[j - 1] = t }
            print "<other processes>"
            for (i = 1; i <= kept; i++) print keep[i]
            print ""
            print "Running processes:<count>"
            inBlock = 0; next
        }
        inBlock { block[++count] = $0; next }
        $0 == "modules found:" { print; inBlock = 1; count = 0; next }
        { gsub(/Backup\\[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]\.[0-9][0-9]\.[0-9][0-9]/, "Backup\\<when>") }
        { print }
        END { if (inBlock && !failed) fault("no \"Running processes:\" line") }'
}

# expect_transcript FILE EXPECTED: FILE, masked, equals tests/e2e/expected/EXPECTED.
expect_transcript() {
    check_crlf "$1"
    mask_log "$1" >"$1.masked" || fail "cannot mask $1"
    if ! diff -u "$E2E_DIR/expected/$2" "$1.masked" >&2; then
        fail "$1 differs from expected/$2 (- expected, + printed)"
    fi
}

# run_quorvex NAME EXIT_CODE ARGS...: runs quorvex.exe ARGS with its output
# in $WORK/NAME.out and .err and checks the exit code; prints the seconds taken.
run_quorvex() {
    local name=$1 code=$2 status=0 start end
    shift 2
    start=$(date +%s.%N)
    "$WINE" "$QUORVEX_EXE" "$@" >"$WORK/$name.out" 2>"$WORK/$name.err" || status=$?
    end=$(date +%s.%N)
    [[ $status == "$code" ]] || {
        tail -n 30 "$WORK/$name.out" | tr -d '\r' >&2
        cat "$WORK/$name.err" >&2
        fail "quorvex.exe $* exited with $status, expected $code"
    }
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f\n", b - a }'
}
