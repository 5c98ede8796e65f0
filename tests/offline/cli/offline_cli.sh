#!/usr/bin/env bash
# The real quorvex-offline as scripts and people at a terminal use it, on
# the two planted installations:
#
#   tests/offline/cli/offline_cli.sh QUORVEX_OFFLINE PLANT_TOOL SCHEMA VERSION
#
# 1. --version: one line with the build's version.
# 2. --scan --json FILE: the JSON follows docs/findings.schema.json, holds
#    one object per finding the log counts, each named in the log; it names
#    the catalogue, the installation (its Windows and the folder it is mounted on) and, for
#    each key in a profile's hive, that profile; --json - puts only the JSON
#    on standard output; --clean --json tells each finding's outcome.
# 3. Standard error on a terminal (a pseudo-terminal) shows the status line,
#    never in the log; --quiet, or standard error redirected, shows none.
set -euo pipefail
[[ $# == 4 ]] || { echo "usage: $0 QUORVEX_OFFLINE PLANT_TOOL SCHEMA VERSION" >&2; exit 2; }
OFFLINE=$(realpath "$1")
PLANT=$(realpath "$2")
SCHEMA=$(realpath "$3")
VERSION=$4
CHECK_JSON=$(dirname "$0")/../../e2e/lib/check_findings_json.py
WORK=$(mktemp -d "${TMPDIR:-/tmp}/quorvex-offline-cli.XXXXXX")
trap 'rm -rf "$WORK"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
step() {
    echo "--- $*"
}
command -v jq >/dev/null || fail "jq is missing (scripts/bootstrap)"

step "--version"
[[ $("$OFFLINE" --version) == "quorvex-offline $VERSION" ]] ||
    fail "--version printed: $("$OFFLINE" --version | cat -A)"

declare -A WINDOWS=([xp]="Microsoft Windows XP 5.1.2600" [windows10]="Windows 10 Pro 10.0.19045")
declare -A PROFILES=([xp]="Owner" [windows10]="alice bob")
for kind in xp windows10; do
    step "$kind: --scan --json"
    here=$WORK/$kind
    "$PLANT" "$kind" "$here" || fail "planting $kind failed"
    drive=$here/drive
    status=0
    "$OFFLINE" --scan --report "$here/scan.txt" --json "$here/scan.json" "$drive" \
        >"$here/scan.out" 2>"$here/scan.err" || status=$?
    [[ $status == 1 ]] || fail "--scan exited with $status, expected 1: $(cat "$here/scan.err")"
    cmp "$here/scan.out" "$here/scan.txt" || fail "what streamed differs from the report"
    ! grep -q 'folders walked' "$here/scan.err" || fail "a status line on redirected standard error"
    "$CHECK_JSON" "$SCHEMA" "$here/scan.json" "$here/scan.out" >/dev/null ||
        fail "the JSON does not match its schema or the log"
    jq -e --arg windows "${WINDOWS[$kind]}" --arg root "$(realpath "$drive")" \
        '.installation == {windowsVersion: $windows, root: $root} and .exitCode == 1 and .clean == false
         and .catalogue.name == "Quorvex built-in" and .catalogue.rules > 0' \
        "$here/scan.json" >/dev/null ||
        fail "the JSON's run facts are wrong: $(jq -c 'del(.findings)' "$here/scan.json")"
    # A key in a profile's hive is named HKEY_USERS\<SID>\... or <SID>_Classes\...;
    # exactly those findings name their profile, by that SID.
    jq -e '[.findings[] | select(.rootKey == "HKEY_USERS" and (.path | test("^S-1-5-21-")))] as $own
        | ($own | length > 0)
          and all($own[]; .profile.sid == (.path | split("\\")[0] | sub("_Classes$"; "")))
          and ([.findings[] | select(has("profile"))] | length) == ($own | length)' \
        "$here/scan.json" >/dev/null || fail "profiles are not named where they should be"
    named=$(jq -r '[.findings[].profile.name // empty] | unique | join(" ")' "$here/scan.json")
    [[ $named == "${PROFILES[$kind]}" ]] || fail "profiles named: '$named', expected '${PROFILES[$kind]}'"

    step "$kind: --scan --json -"
    status=0
    "$OFFLINE" --scan --json - "$drive" >"$here/stdout.json" 2>/dev/null || status=$?
    [[ $status == 1 ]] || fail "--scan --json - exited with $status, expected 1"
    cmp <(jq -S 'del(.started, .finished)' "$here/stdout.json") \
        <(jq -S 'del(.started, .finished)' "$here/scan.json") ||
        fail "the JSON on standard output differs from the file's"

    step "$kind: --clean --json"
    status=0
    "$OFFLINE" --clean --json "$here/clean.json" "$drive" >"$here/clean.out" 2>"$here/clean.err" ||
        status=$?
    [[ $status == 1 ]] || fail "--clean exited with $status, expected 1: $(cat "$here/clean.err")"
    "$CHECK_JSON" "$SCHEMA" "$here/clean.json" "$here/clean.out" >/dev/null ||
        fail "the JSON of --clean does not match its schema or the log"
    jq -e '.clean == true and (.backupFolder | length > 0)
           and all(.findings[]; .outcome == "removed")' "$here/clean.json" >/dev/null ||
        fail "the JSON of --clean is wrong: $(jq -c . "$here/clean.json" | head -c 2000)"
done

step "standard error on a terminal"
drive=$WORK/xp/drive # cleaned above: the status line does not need findings
on_terminal() { # typescript, then the command line
    local typescript=$1
    shift
    script -qec "$(printf '%q ' "$@") 2>&1 >$(printf '%q' "$typescript.out")" "$typescript" \
        >/dev/null </dev/null
}
on_terminal "$WORK/tty" "$OFFLINE" --scan "$drive" || fail "--scan on a terminal failed"
grep -aq $'\rScanning bootdrive\\.\\.\\.  folders walked: [0-9]' "$WORK/tty" ||
    fail "no status line on the terminal: $(cat -A "$WORK/tty")"
! grep -aq 'folders walked' "$WORK/tty.out" || fail "the status line reached standard output"
on_terminal "$WORK/quiet" "$OFFLINE" --scan --quiet "$drive" || fail "--scan --quiet failed"
! grep -aq 'folders walked' "$WORK/quiet" || fail "--quiet still shows the status line"
# Past the first line, which holds the time of the scan.
cmp <(tail -n +2 "$WORK/tty.out") <(tail -n +2 "$WORK/quiet.out") ||
    fail "the log differs with and without the status line"

echo "PASS"
