#!/usr/bin/env bash
# The command line as scripts use it, end to end, in a scratch Wine prefix
# with the planted traces:
#
#   tests/e2e/streaming_cli.sh path/to/quorvex.exe
#
# 1. --scan into a pipe whose reader timestamps each line: the first lines
#    arrive well before the scan ends; what arrived equals the report file
#    byte for byte and the expected transcript; standard error, redirected,
#    stays empty (no status line); with standard error on a console (a
#    pseudo-terminal) the status line shows there, never in the log. The JSON written beside it follows
#    docs/findings.schema.json, counts what the log counts, names only what
#    the log names, and lists exactly the planted findings, each with the
#    rule that found it, and the built-in catalogue.
# 2. A class registered under a name with a quote and an accented letter,
#    and known files in folders named outside the ANSI code page: their
#    names come back unchanged through the JSON; the log streams in the
#    ANSI code page up to the first line that needs more, in UTF-8 from
#    there on, and tells the same text as the report.
# 3. --clean --json -: standard output holds the JSON and nothing else, and
#    each finding's outcome is what the drive and the registry show after the
#    run (lib/check_outcomes.py); the file held open is to go at restart.
# shellcheck source=lib/e2e.bash
source "$(dirname "$0")/lib/e2e.bash"
e2e_init "$@"
PYTHON=/usr/bin/python3 # Debian's, with python3-jsonschema
SCHEMA=$E2E_DIR/../../docs/findings.schema.json
"$PYTHON" -c 'import jsonschema' 2>/dev/null || fail "python3-jsonschema is missing (scripts/bootstrap)"
command -v jq >/dev/null || fail "jq is missing (scripts/bootstrap)"

step "planting"
plant_traces
# 20,000 more folders make the boot-drive walk last a second or more, so
# that a stream and a log printed at the end tell apart clearly (measured:
# 5,000 took half a second on the development machine).
mkdir -p "$DRIVE_C/Filler/"{0..199}/{0..99}

step "--scan into a timestamping pipe"
status=0
"$WINE" "$QUORVEX_EXE" --scan --report 'C:\scan-report.txt' --json 'C:\scan.json' \
    2>"$WORK/scan.err" | "$PYTHON" "$E2E_DIR/lib/timed_lines.py" "$WORK/scan.out" \
    >"$WORK/scan.times" || status=${PIPESTATUS[0]}
[[ $status == 1 ]] || fail "quorvex.exe --scan exited with $status, expected 1"
[[ ! -s $WORK/scan.err ]] || fail "redirected standard error got: $(cat -A "$WORK/scan.err")"
rm -rf "$DRIVE_C/Filler"
cmp "$WORK/scan.out" "$DRIVE_C/scan-report.txt" || fail "what streamed differs from the report"
expect_transcript "$WORK/scan.out" planted-scan.txt
read -r first _ < <(head -1 "$WORK/scan.times")
read -r last _ < <(grep -v EOF "$WORK/scan.times" | tail -1)
read -r eof _ < <(tail -1 "$WORK/scan.times")
chunks=$(grep -v EOF "$WORK/scan.times" | cut -d' ' -f1 | sort -u | wc -l)
echo "first line at ${first}s, last at ${last}s, end of output at ${eof}s, $chunks arrival times"
# Printed at the end, the whole log would come in one piece: one arrival time.
awk -v a="$first" -v b="$last" 'BEGIN { exit !(b - a >= 1.0) }' ||
    fail "the first line came only $first s, the last $last s after the start: no stream"
[[ $chunks -ge 10 ]] || fail "the log came in $chunks pieces"

step "--scan with standard error on a console (a pseudo-terminal), standard output to a file"
status=0
script -qec "$(printf '%q ' "$WINE" "$QUORVEX_EXE" --scan) 2>&1 >$(printf '%q' "$WORK/tty.out")" \
    "$WORK/tty.typescript" >/dev/null </dev/null || status=$?
[[ $status == 1 ]] || fail "quorvex.exe --scan on a console exited with $status, expected 1"
grep -aq 'Scanning bootdrive\.\.\.  folders walked: [0-9]' "$WORK/tty.typescript" ||
    fail "no status line on the console: $(cat -A "$WORK/tty.typescript")"
! grep -aq 'folders walked' "$WORK/tty.out" || fail "the status line reached standard output"
check_crlf "$WORK/tty.out"

step "the JSON of the scan"
"$PYTHON" "$E2E_DIR/lib/check_findings_json.py" "$SCHEMA" "$DRIVE_C/scan.json" \
    "$WORK/scan.out" >"$WORK/scan.findings" || fail "the JSON does not match its schema or the log"
if ! diff -u "$E2E_DIR/expected/planted-findings.txt" "$WORK/scan.findings" >&2; then
    fail "the JSON's findings differ from expected/planted-findings.txt (- expected, + written)"
fi
jq -e '.exitCode == 1 and .clean == false and (.machine | length > 0)
       and .catalogue.name == "Quorvex built-in" and .catalogue.rules > 0' "$DRIVE_C/scan.json" \
    >/dev/null || fail "the JSON's run facts are wrong: $(jq -c 'del(.findings)' "$DRIVE_C/scan.json")"

step "names with a quote, an accent and characters outside the ANSI code page"
ODD_CLASS='Quote"Café'
ODD_FOLDERS=('Snow ☃ 雪' 'Zoë')
{
    printf '\xff\xfe'
    printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Classes\\CLSID\\%s\\InprocServer32]\r\n@="C:\\\\windows\\\\system32\\\\amcis.dll"\r\n' \
        "$ODD_CLASS" | iconv -f UTF-8 -t UTF-16LE
} >"$DRIVE_C/odd.reg"
"$WINE" reg import 'C:\odd.reg' /reg:32 >/dev/null 2>&1 || fail "reg import failed"
mkdir -p "$DRIVE_C/Program Files/${ODD_FOLDERS[0]}" "$DRIVE_C/Program Files/${ODD_FOLDERS[1]}"
touch "$DRIVE_C/Program Files/${ODD_FOLDERS[0]}/tsad.dll" "$DRIVE_C/Program Files/${ODD_FOLDERS[1]}/Cd_Swf.Dll"
status=0
"$WINE" "$QUORVEX_EXE" --scan --report 'C:\odd-report.txt' --json 'C:\odd.json' \
    >"$WORK/odd.out" 2>"$WORK/odd.err" || status=$?
[[ $status == 1 ]] || fail "quorvex.exe --scan exited with $status, expected 1"
for name in "software\\classes\\Clsid\\$ODD_CLASS" \
    "C:\\Program Files\\${ODD_FOLDERS[0]}\\tsad.dll" "C:\\Program Files\\${ODD_FOLDERS[1]}\\Cd_Swf.Dll"; do
    jq -e --arg name "$name" '[.findings[].path] | index($name)' "$DRIVE_C/odd.json" >/dev/null ||
        fail "not in the JSON unchanged: $name"
done
"$PYTHON" "$E2E_DIR/lib/check_findings_json.py" "$SCHEMA" "$DRIVE_C/odd.json" \
    "$WORK/odd.out" >/dev/null || fail "the JSON with odd names does not match its schema or the log"
"$PYTHON" - "$WORK/odd.out" "$DRIVE_C/odd-report.txt" "$ODD_CLASS" "${ODD_FOLDERS[@]}" <<'PY' ||
import sys
out, report, odd_class, outside, accented = sys.argv[1:6]
stream = open(out, "rb").read().split(b"\r\n")
def line_with(text):
    matches = [i for i, raw in enumerate(stream) if text.encode("utf-8") in raw or text.encode("cp1252", "replace") in raw]
    assert len(matches) == 1, f"{len(matches)} lines with {text}"
    return matches[0]
klass, first_utf8, later = line_with(f"Aureate:{odd_class} refers"), line_with(outside), line_with(accented)
assert klass < first_utf8, "the registry stage comes before the boot drive"
assert all(raw.isascii() or i == klass for i, raw in enumerate(stream[:first_utf8])), "unexpected non-ASCII"
assert f"Aureate:{odd_class} refers amcis.dll".encode("cp1252") == stream[klass], stream[klass]
assert f"Conducent/Timesink file:C:\\Program Files\\{outside}\\tsad.dll".encode("utf-8") == stream[first_utf8], stream[first_utf8]
assert f"Cydoor file:C:\\Program Files\\{accented}\\Cd_Swf.Dll".encode("utf-8" if later > first_utf8 else "cp1252") == stream[later], stream[later]
text = "\r\n".join(raw.decode("utf-8" if i >= first_utf8 else "cp1252") for i, raw in enumerate(stream))
data = open(report, "rb").read()
if data.startswith(b"\xef\xbb\xbf"):
    assert data[3:].decode("utf-8") == text, "the report tells another text"
else:  # the report in the ANSI code page: what it lacks is "?" there
    assert data.decode("cp1252") == text.encode("cp1252", "replace").decode("cp1252"), "the report tells another text"
PY
    fail "the streamed log with odd names is not as the encoding rule says"

step "--clean --json -"
status=0
"$WINE" "$QUORVEX_EXE" --clean --json - >"$WORK/clean.json" 2>"$WORK/clean.err" || status=$?
[[ $status == 3 ]] || fail "quorvex.exe --clean exited with $status, expected 3 (a file is held open)"
/usr/bin/jsonschema -i "$WORK/clean.json" "$SCHEMA" || fail "the JSON on standard output does not match its schema"
jq -e '.clean == true and .exitCode == 3 and (.findings | length > 0)' "$WORK/clean.json" \
    >/dev/null || fail "the JSON of --clean is wrong: $(jq -c 'del(.findings)' "$WORK/clean.json")"

step "each outcome against the drive and the registry"
jq -r '.findings[] | [.kind, .rootKey, .path, .valueName] | join("|")' "$WORK/clean.json" |
    "$WINE" "$HELPERS/PlantTraces.exe" exists >"$WORK/clean.exists" || fail "PlantTraces exists failed"
pending_deletes >"$WORK/clean.pending"
"$PYTHON" "$E2E_DIR/lib/check_outcomes.py" "$WORK/clean.json" "$WORK/clean.exists" \
    "$WORK/clean.pending" "$WORK/clean.err" "$DRIVE_C" >"$WORK/clean.outcomes" ||
    fail "the JSON's outcomes are not what the run did"
grep -qxF 'scheduled-for-restart|file||C:\windows\system32\amcis.dll|' "$WORK/clean.outcomes" ||
    fail "the file held open is not to go at restart: $(grep -i amcis "$WORK/clean.outcomes")"

echo "PASS"
