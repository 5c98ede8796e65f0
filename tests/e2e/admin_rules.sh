#!/usr/bin/env bash
# Administrators' catalogues end to end in a scratch Wine prefix. Wine makes
# permissions from mode bits (mode 666 or 777 reads as Everyone allowed to
# modify), so a catalogue other users could change is one with write bits
# for others here.
#
#   tests/e2e/admin_rules.sh path/to/quorvex.exe
#
# 1. --check-rules says what a catalogue holds (exit 0), or its errors by
#    line (exit 2).
# 2. --rules adds a made-up family: its file is found, the log names the
#    catalogue, --clean removes it (the JSON and the backup naming its
#    rule) and --restore puts it back.
# 3. A catalogue others may change, or in a folder others may change, is
#    refused (exit 2) and nothing is scanned or removed.
# 4. The Rules folder beside the backups hands its catalogues to every scan.
# shellcheck source=lib/e2e.bash
source "$(dirname "$0")/lib/e2e.bash"
e2e_init "$@"

RULES_DIR=$DRIVE_C/Admin
CATALOGUE=$RULES_DIR/site.rules
SPYWARE=$DRIVE_C/Program\ Files/Clicky/clickyhook.dll

write_catalogue() {
    mkdir -p "$(dirname "$1")"
    printf '%s\r\n' 'catalogue name="Site rules" version=2027.1' \
        'family clicky name=Clicky' \
        'file clicky.module family=clicky name=clickyhook.dll label="Clicky file:"' \
        'process clicky.agent family=clicky name=clickyagent.exe' >"$1"
    chmod 755 "$(dirname "$1")"
    chmod 644 "$1"
}

plant() {
    mkdir -p "$(dirname "$SPYWARE")"
    printf 'MZ clicky' >"$SPYWARE"
}

step "--check-rules says what a catalogue holds, or what is wrong with it"
write_catalogue "$CATALOGUE"
run_quorvex check 0 --check-rules 'C:\Admin\site.rules' >/dev/null
[[ $(tr -d '\r' <"$WORK/check.out") == 'Site rules, version 2027.1 (C:\Admin\site.rules): 2 rules, 1 new family.
  Clicky (clicky, new): process 1, file 1' ]] || fail "unexpected check: $(cat "$WORK/check.out")"
printf 'catalogue name=Bad version=1\r\nfile bad.one family=nobody name=x.dll label=x\r\n' \
    >"$RULES_DIR/bad.rules"
run_quorvex check-bad 2 --check-rules 'C:\Admin\bad.rules' >/dev/null
grep -q '^C:\\Admin\\bad.rules:2: unknown family nobody' "$WORK/check-bad.err" ||
    fail "no line for the bad catalogue: $(cat "$WORK/check-bad.err")"
[[ ! -s $WORK/check-bad.out ]] || fail "a bad catalogue printed a summary"

step "--rules adds a made-up family that the scan finds, the clean removes, the restore puts back"
plant
run_quorvex scan 1 --scan --rules 'C:\Admin\site.rules' >/dev/null
tr -d '\r' <"$WORK/scan.out" >"$WORK/scan.txt"
grep -qx 'Rules added: Site rules version 2027.1' "$WORK/scan.txt" ||
    fail "the log does not name the catalogue"
grep -qx 'Clicky file:C:\\Program Files\\Clicky\\clickyhook.dll' "$WORK/scan.txt" ||
    fail "the made-up family's file was not found"
run_quorvex clean 1 --clean --rules 'C:\Admin\site.rules' --json 'C:\clean.json' >/dev/null
[[ ! -e $SPYWARE ]] || fail "the made-up family's file was not removed"
/usr/bin/jsonschema -i "$DRIVE_C/clean.json" "$E2E_DIR/../../docs/findings.schema.json" ||
    fail "the JSON does not match its schema"
jq -e '.catalogue.added == [{"name": "Site rules", "version": "2027.1"}]
       and any(.findings[]; .family == "Clicky" and .rule == "clicky.module"
               and .outcome == "removed")' "$DRIVE_C/clean.json" >/dev/null ||
    fail "the JSON does not name the catalogue and the rule: $(cat "$DRIVE_C/clean.json")"
manifests=("$DRIVE_C"/ProgramData/Quorvex/Backup/*/manifest.txt)
tr -d '\r' <"${manifests[-1]}" | grep -q $'\tClicky\tclicky.module$' ||
    fail "the backup does not list the item with its family and rule: $(cat "${manifests[-1]}")"
run_quorvex restore 0 --restore >/dev/null
[[ $(cat "$SPYWARE") == 'MZ clicky' ]] || fail "the made-up family's file was not put back"

step "a catalogue others may change, or in a folder they may change, is refused"
for spoil in file folder; do
    write_catalogue "$CATALOGUE"
    plant
    if [[ $spoil == file ]]; then chmod 666 "$CATALOGUE"; else chmod 777 "$RULES_DIR"; fi
    run_quorvex untrusted 2 --clean --rules 'C:\Admin\site.rules' >/dev/null
    grep -q "^The catalogue C:\\\\Admin\\\\site.rules is not used: the .* lets Everyone (S-1-1-0) change it" \
        "$WORK/untrusted.err" || fail "$spoil: no reason given: $(cat "$WORK/untrusted.err")"
    [[ ! -s $WORK/untrusted.out ]] || fail "$spoil: the scan ran"
    [[ -e $SPYWARE ]] || fail "$spoil: the file was removed by a catalogue others may change"
done
chmod 755 "$RULES_DIR"

step "the Rules folder beside the backups hands its catalogues to every scan"
write_catalogue "$DRIVE_C/ProgramData/Quorvex/Rules/site.rules"
chmod 755 "$DRIVE_C/ProgramData/Quorvex"
run_quorvex handed-out 1 --scan >/dev/null
tr -d '\r' <"$WORK/handed-out.out" | grep -qx 'Clicky file:C:\\Program Files\\Clicky\\clickyhook.dll' ||
    fail "the Rules folder's catalogue was not applied"
chmod 666 "$DRIVE_C/ProgramData/Quorvex/Rules/site.rules"
run_quorvex handed-out-untrusted 2 --scan >/dev/null
grep -q 'Rules\\site.rules is not used: the file lets Everyone (S-1-1-0) change it' \
    "$WORK/handed-out-untrusted.err" || fail "no reason: $(cat "$WORK/handed-out-untrusted.err")"
echo "PASS"
