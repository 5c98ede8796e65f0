#!/usr/bin/env bash
# The release archives for Windows as a user gets them:
#
#   tests/package/release_archives.sh
#
# Makes them (scripts/release), checks SHA256SUMS with sha256sum -c, and
# unpacks each: it holds quorvex.exe, alert.wave, README.txt and
# LICENSE.txt, the texts with CR LF line ends; the executable is of its
# architecture, its version resource carries the build's version and the
# licence, and it prints that version with --version under Wine.
set -euo pipefail
cd "$(dirname "$0")/../.."
ROOT=$PWD
PYTHON=/usr/bin/python3

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
step() {
    echo "--- $*"
}

version=$(sed -n 's/^project(Quorvex VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/quorvex-release.XXXXXX")
trap 'rm -rf "$WORK"' EXIT

step "scripts/release"
scripts/release >"$WORK/release.log" 2>&1 || fail "scripts/release failed: $(tail -30 "$WORK/release.log")"
(cd build/release && sha256sum -c SHA256SUMS) || fail "sha256sum -c SHA256SUMS"
[[ $(cut -d' ' -f3 build/release/SHA256SUMS | sort | tr '\n' ' ') == \
    "quorvex-$version-win32.zip quorvex-$version-win64.zip " ]] ||
    fail "SHA256SUMS lists: $(cat build/release/SHA256SUMS)"

for arch in win32 win64; do
    zip=build/release/quorvex-$version-$arch.zip
    step "$zip"
    unpacked=$WORK/$arch
    "$PYTHON" - "$zip" "$unpacked" "$arch" "$version" "$ROOT/LICENSE" <<'PY' || fail "$zip is not as it should be"
import sys, zipfile
archive, folder, arch, version, licence = sys.argv[1:6]
with zipfile.ZipFile(archive) as z:
    names = sorted(z.namelist())
    assert names == ["LICENSE.txt", "README.txt", "alert.wave", "quorvex.exe"], names
    z.extractall(folder)
def text(name):
    data = open(f"{folder}/{name}", "rb").read()
    assert data.endswith(b"\r\n") and data.count(b"\n") == data.count(b"\r\n"), f"{name}: not CR LF"
    return data.decode("utf-8-sig")
assert text("LICENSE.txt") == open(licence, encoding="utf-8").read().replace("\n", "\r\n")
readme = text("README.txt")
for needed in ("Scan my system", "quorvex.exe --scan", "--restore", "--json", "Backup", "MIT"):
    assert needed in readme, f"README.txt says nothing of {needed}"
for left_out in ("scripts/", "build/", "quorvex-offline", "!["):
    assert left_out not in readme, f"README.txt holds {left_out}"
exe = open(f"{folder}/quorvex.exe", "rb").read()
pe = int.from_bytes(exe[0x3C:0x40], "little")
machine = int.from_bytes(exe[pe + 4:pe + 6], "little")
assert machine == {"win32": 0x14C, "win64": 0x8664}[arch], hex(machine)
def resource_string(key):
    at = exe.find((key + "\0").encode("utf-16le"))
    assert at >= 0, f"no {key} in the version resource"
    at += 2 * (len(key) + 1)
    while exe[at:at + 2] == b"\0\0":  # the padding to the value
        at += 2
    end = at
    while exe[end:end + 2] != b"\0\0":
        end += 2
    return exe[at:end].decode("utf-16le")
assert resource_string("FileVersion") == version, resource_string("FileVersion")
assert resource_string("ProductVersion") == version
assert "MIT License" in resource_string("LegalCopyright"), resource_string("LegalCopyright")
PY
done

step "quorvex.exe --version under Wine"
printed=$(scripts/wine-run "$WORK/win64/quorvex.exe" --version) || fail "win64: --version failed"
[[ $printed == "quorvex.exe $version"$'\r' ]] || fail "win64: --version printed: $(cat -A <<<"$printed")"
# The 32-bit program in a 32-bit prefix; a machine whose kernel runs no
# 32-bit code skips it (scripts/wine-run says so and ends with 77).
status=0
printed=$(scripts/wine-run "$WORK/win32/quorvex.exe" --version) || status=$?
if [[ $status == 77 ]]; then
    echo "NOTE: the win32 quorvex.exe was checked without running it"
else
    [[ $status == 0 ]] || fail "win32: --version failed"
    [[ $printed == "quorvex.exe $version"$'\r' ]] || fail "win32: --version printed: $(cat -A <<<"$printed")"
fi
echo "PASS"
