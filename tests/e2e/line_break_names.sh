#!/usr/bin/env bash
# Names with line breaks, as Windows allows them: a class found by its known
# module whose key holds a value named with line breaks is removed, the
# backup's registry.reg names the value with regedit's "\r" and "\n", and
# --restore puts it back exactly. A class whose sub-key is named with a line
# break, which no "[...]" line can carry, stays, with that reason.
#
#   tests/e2e/line_break_names.sh path/to/quorvex.exe
# shellcheck source=lib/e2e.bash
source "$(dirname "$0")/lib/e2e.bash"
e2e_init "$@"

CLASSES='HKEY_LOCAL_MACHINE\Software\Classes\CLSID'
VALUE_CLASS='{6C1D0E57-2B3A-4F48-9E0D-7A5B1C2D3E41}'
KEY_CLASS='{6C1D0E57-2B3A-4F48-9E0D-7A5B1C2D3E42}'
ESCAPED_VALUE='"two\r\nlines\n"="kept"'

# The exported section of one class of the 32-bit view, as text.
class_section() {
    "$WINE" reg export "$CLASSES\\$1" "C:\\class.reg" /reg:32 /y >/dev/null 2>&1 || return 0
    iconv -f UTF-16LE -t UTF-8 "$DRIVE_C/class.reg" | tr -d '\r' | sed 1d
}

step "planting two classes of a known module, with line breaks in names"
python3 - "$DRIVE_C/plant.reg" "$VALUE_CLASS" "$KEY_CLASS" "$ESCAPED_VALUE" <<'PY'
import sys
path, value_class, key_class, value = sys.argv[1:]
text = 'Windows Registry Editor Version 5.00\r\n\r\n'
for name in (value_class, key_class):
    text += ('[HKEY_LOCAL_MACHINE\\Software\\Classes\\CLSID\\' + name + '\\InprocServer32]\r\n'
             '@="C:\\\\windows\\\\system32\\\\adimage.dll"\r\n\r\n')
text += '[HKEY_LOCAL_MACHINE\\Software\\Classes\\CLSID\\' + value_class + ']\r\n' + value + '\r\n\r\n'
open(path, 'wb').write(b'\xff\xfe' + text.encode('utf-16-le'))
PY
"$WINE" reg import 'C:\plant.reg' /reg:32 >/dev/null 2>&1 || fail "reg import failed"
# A .reg file has no escape for a line break in a key's name: reg add.
"$WINE" reg add "HKLM\\Software\\Classes\\CLSID\\$KEY_CLASS\\a"$'\n'"b" /reg:32 /f >/dev/null 2>&1 ||
    fail "reg add failed"
planted=$(class_section "$VALUE_CLASS")
grep -qxF "$ESCAPED_VALUE" <<<"$planted" || fail "the value is not planted: $planted"
planted_key=$(class_section "$KEY_CLASS")
grep -qxF "[$CLASSES\\$KEY_CLASS\\a" <<<"$planted_key" || fail "the key is not planted: $planted_key"

step "--clean removes the class with the value and keeps the other with its reason"
run_quorvex clean 3 --clean --json 'C:\clean.json' >/dev/null
[[ -z $(class_section "$VALUE_CLASS") ]] || fail "the class with the value is still there"
[[ $(class_section "$KEY_CLASS") == "$planted_key" ]] || fail "the class with the key was changed"
outcome() {
    jq -r --arg path "software\\classes\\Clsid\\$1" \
        '.findings[] | select(.path == $path) | "\(.outcome)|\(.reason // "")"' "$DRIVE_C/clean.json"
}
[[ $(outcome "$VALUE_CLASS") == "removed|" ]] ||
    fail "the class with the value: $(outcome "$VALUE_CLASS")"
[[ $(outcome "$KEY_CLASS") == "survived|a name in it that a backup cannot keep or put back"* ]] ||
    fail "the class with the key: $(outcome "$KEY_CLASS")"
backup=$(find "$DRIVE_C" -name registry.reg -path '*Quorvex*')
[[ -n $backup ]] || fail "no registry.reg in a backup"
iconv -f UTF-16LE -t UTF-8 "$backup" | tr -d '\r' | grep -qxF "$ESCAPED_VALUE" ||
    fail "registry.reg does not name the value escaped: $(iconv -f UTF-16LE -t UTF-8 "$backup")"

step "--restore puts the value back exactly"
run_quorvex restore 0 --restore >/dev/null
restored=$(class_section "$VALUE_CLASS")
[[ $restored == "$planted" ]] || fail "restored differs: $(diff <(echo "$planted") <(echo "$restored"))"
echo "line break names: PASS"
