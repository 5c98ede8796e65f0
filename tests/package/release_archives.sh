#!/usr/bin/env bash
# The release archives for Windows as a user gets them:
#
#   tests/package/release_archives.sh
#
# Makes them (scripts/release), checks SHA256SUMS with sha256sum -c, and
# unpacks each: it holds quorvex.exe, alert.wave, README.txt and
# LICENSE.txt, in that order, each dated the commit's time and
# rw-r--r--, the texts with CR LF line ends; the executable is of its
# architecture, has no link time in its header and no build folder in its
# bytes, its version resource carries the build's version and the
# licence, and it prints that version with --version under Wine.
#
# Then a signed release, with a throwaway certificate made here: both
# quorvex.exe verify (osslsigncode verify), one with a byte changed does
# not, the signed one still runs, SHA256SUMS covers the signed archives,
# and the key's password appears nowhere in what the release printed. The
# signature taken from a signed quorvex.exe and put on the unsigned one
# gives the signed file byte for byte: a signed release is the unsigned
# build plus its signature.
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

release() { # log file, then variables for scripts/release
    local log=$1
    shift
    env -u SOURCE_DATE_EPOCH "$@" scripts/release >"$log" 2>&1 ||
        fail "scripts/release failed: $(tail -30 "$log")"
    (cd build/release && sha256sum -c SHA256SUMS) || fail "sha256sum -c SHA256SUMS"
    [[ $(cut -d' ' -f3 build/release/SHA256SUMS | sort | tr '\n' ' ') == \
        "quorvex-$version-win32.zip quorvex-$version-win64.zip " ]] ||
        fail "SHA256SUMS lists: $(cat build/release/SHA256SUMS)"
}
unpack() { # architecture, folder: unpacks its quorvex.exe only
    "$PYTHON" -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extract("quorvex.exe", sys.argv[2])' \
        "build/release/quorvex-$version-$1.zip" "$2"
}

step "scripts/release"
release "$WORK/release.log"
grep -q '^release: unsigned' "$WORK/release.log" || fail "an unsigned release does not say so"
commit_time=$(git log -1 --format=%ct)

for arch in win32 win64; do
    zip=build/release/quorvex-$version-$arch.zip
    step "$zip"
    unpacked=$WORK/$arch
    "$PYTHON" - "$zip" "$unpacked" "$arch" "$version" "$ROOT/LICENSE" "$commit_time" "$ROOT" <<'PY' || fail "$zip is not as it should be"
import sys, time, zipfile
archive, folder, arch, version, licence, commit_time, root = sys.argv[1:8]
with zipfile.ZipFile(archive) as z:
    names = z.namelist()
    assert names == ["LICENSE.txt", "README.txt", "alert.wave", "quorvex.exe"], names
    dated = time.gmtime(int(commit_time) // 2 * 2)[:6]
    for info in z.infolist():
        assert info.date_time == dated, f"{info.filename} dated {info.date_time}, not {dated}"
        assert info.external_attr >> 16 == 0o100644, f"{info.filename}: {oct(info.external_attr >> 16)}"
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
assert exe[pe + 8:pe + 12] == bytes(4), "the PE header holds the link time"
assert root.encode() not in exe, f"quorvex.exe holds the build folder {root}"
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

# The 32-bit program runs in a 32-bit prefix; where this machine's kernel
# runs no 32-bit code, scripts/wine-run says so and ends with 77.
prints_version() { # label, quorvex.exe
    local printed status=0
    printed=$(scripts/wine-run "$2" --version) || status=$?
    if [[ $status == 77 ]]; then
        echo "NOTE: the $1 quorvex.exe was checked without running it"
        return
    fi
    [[ $status == 0 ]] || fail "$1: --version failed"
    [[ $printed == "quorvex.exe $version"$'\r' ]] || fail "$1: --version printed: $(cat -A <<<"$printed")"
}

step "quorvex.exe --version under Wine"
prints_version win64 "$WORK/win64/quorvex.exe"
prints_version win32 "$WORK/win32/quorvex.exe"

step "a signed release"
# A throwaway certificate for code signing, its key under a password.
signer=$WORK/signer
mkdir "$signer"
openssl rand -hex 16 >"$signer/password"
openssl req -x509 -newkey rsa:2048 -days 2 -subj "/CN=Quorvex test signer" \
    -addext extendedKeyUsage=codeSigning -addext keyUsage=digitalSignature \
    -keyout "$signer/key.pem" -out "$signer/cert.pem" -passout "file:$signer/password" 2>/dev/null ||
    fail "openssl could not make a certificate"
! env QUORVEX_SIGN_CERT="$signer/cert.pem" scripts/release >"$WORK/half.log" 2>&1 ||
    fail "a certificate without its key made a release"
grep -q 'QUORVEX_SIGN_KEY' "$WORK/half.log" || fail "a certificate without its key: $(cat "$WORK/half.log")"
release "$WORK/signed.log" QUORVEX_SIGN_CERT="$signer/cert.pem" QUORVEX_SIGN_KEY="$signer/key.pem" \
    QUORVEX_SIGN_PASSWORD_FILE="$signer/password"
[[ $(grep -c '^release: win.. quorvex.exe signed .*no time stamp' "$WORK/signed.log") == 2 ]] ||
    fail "the signed release does not say that it signed both: $(cat "$WORK/signed.log")"
! grep -q -F -f "$signer/password" "$WORK/signed.log" || fail "the release printed the key's password"
for arch in win32 win64; do
    unpack "$arch" "$WORK/signed-$arch"
    exe=$WORK/signed-$arch/quorvex.exe
    osslsigncode verify -CAfile "$signer/cert.pem" -in "$exe" >"$WORK/verify.log" 2>&1 ||
        fail "$arch: the signed quorvex.exe does not verify: $(cat "$WORK/verify.log")"
    # One byte of the program's code changed, the signature left as it is.
    "$PYTHON" -c 'import sys; d = bytearray(open(sys.argv[1], "rb").read()); d[len(d) // 2] ^= 1
open(sys.argv[2], "wb").write(d)' "$exe" "$WORK/changed.exe"
    ! cmp -s "$exe" "$WORK/changed.exe" || fail "the byte was not changed"
    ! osslsigncode verify -CAfile "$signer/cert.pem" -in "$WORK/changed.exe" >/dev/null 2>&1 ||
        fail "$arch: a signed quorvex.exe with a changed byte verifies"
    osslsigncode extract-signature -in "$exe" -out "$WORK/signature.p7" >/dev/null
    osslsigncode attach-signature -sigin "$WORK/signature.p7" -CAfile "$signer/cert.pem" \
        -in "$WORK/$arch/quorvex.exe" -out "$WORK/resigned.exe" >/dev/null ||
        fail "$arch: the signature does not fit the unsigned quorvex.exe"
    cmp "$exe" "$WORK/resigned.exe" || fail "$arch: the signed quorvex.exe is not the unsigned one plus its signature"
    rm "$WORK/signature.p7" "$WORK/resigned.exe"
done
prints_version "signed win64" "$WORK/signed-win64/quorvex.exe"
prints_version "signed win32" "$WORK/signed-win32/quorvex.exe"
echo "PASS"
