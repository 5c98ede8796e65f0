#!/usr/bin/env bash
# A registry key whose name holds an unpaired surrogate, as Windows allows:
# a class registered with a known module under such a name is found (the
# log and the JSON show the unit as \uD800), removed into the backup and put
# back by a restore under exactly its name.
#
#   tests/e2e/surrogate_names.sh path/to/quorvex.exe
# shellcheck source=lib/e2e.bash
source "$(dirname "$0")/lib/e2e.bash"
e2e_init "$@"

CLASSES='HKEY_LOCAL_MACHINE\Software\Classes\CLSID'
PREFIX='{0B1E9C44-5D1F-4E8A-9A61-3F0E2C7D5A0'

# The exported classes of the 32-bit view, as UTF-16LE bytes in hex.
classes_hex() {
    "$WINE" reg export "$CLASSES" "C:\\classes.reg" /reg:32 /y >/dev/null 2>&1 || true
    od -An -v -tx1 "$DRIVE_C/classes.reg" | tr -d ' \n'
}

# The name as UTF-16LE: the prefix, then U+D800 alone, then "}".
name_hex=$(python3 -c "import sys; print(('$PREFIX' + '\ud800' + '}').encode('utf-16-le', 'surrogatepass').hex())")

step "planting a class under a name with an unpaired surrogate"
python3 - "$DRIVE_C/plant.reg" "$PREFIX" <<'PY'
import sys
path, prefix = sys.argv[1], sys.argv[2]
text = ('Windows Registry Editor Version 5.00\r\n\r\n'
        '[HKEY_LOCAL_MACHINE\\Software\\Classes\\CLSID\\' + prefix + '\ud800}\\InprocServer32]\r\n'
        '@="C:\\\\windows\\\\system32\\\\adimage.dll"\r\n\r\n')
open(path, 'wb').write(b'\xff\xfe' + text.encode('utf-16-le', 'surrogatepass'))
PY
"$WINE" reg import 'C:\plant.reg' /reg:32 >/dev/null 2>&1 || fail "reg import failed"
[[ $(classes_hex) == *"$name_hex"* ]] || fail "the planted key is not in the registry"

step "--scan finds it and shows the unit escaped"
run_quorvex scan 1 --scan --json 'C:\scan.json' >/dev/null
grep -qF "Aureate:$PREFIX\\uD800} refers adimage.dll" "$WORK/scan.out" ||
    fail "the class is not in the log: $(grep -a refers "$WORK/scan.out")"
grep -qF "$PREFIX\\\\uD800}" "$DRIVE_C/scan.json" || fail "the JSON does not show the name escaped"
jq . "$DRIVE_C/scan.json" >/dev/null || fail "the JSON does not parse"

step "--clean removes it into the backup"
run_quorvex clean 1 --clean >/dev/null
[[ $(classes_hex) != *"$name_hex"* ]] || fail "the key is still there after --clean"

step "--restore puts it back under its exact name"
run_quorvex restore 0 --restore >/dev/null
[[ $(classes_hex) == *"$name_hex"* ]] || fail "the key did not come back under its exact name"
echo "surrogate names: PASS"
