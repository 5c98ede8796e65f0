#!/usr/bin/env bash
# The Debian package of quorvex-offline as a user gets it, on this machine:
#
#   tests/package/debian_package.sh     (after the native build: scripts/test)
#
# Builds it (scripts/package-deb) and checks it with lintian (no errors);
# installs it with dpkg -i, runs the installed quorvex-offline --version and
# a scan of a planted installation, whose log must equal the build tree
# program's, finds the manual page with man -w and the README and licence
# in /usr/share/doc; then removes it with dpkg -r, also when a check failed.
# A quorvex-offline installed before is left alone: the install steps are
# skipped, with a note.
set -euo pipefail
cd "$(dirname "$0")/../.."
ROOT=$PWD
PACKAGE=quorvex-offline
BUILT=$ROOT/build/native/quorvex-offline
PLANT=$ROOT/build/native/tests/plant_offline_installation
sudo=""
[[ $(id -u) -ne 0 ]] && sudo=sudo

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
step() {
    echo "--- $*"
}
[[ -x $BUILT && -x $PLANT ]] || fail "build the native preset first (quorvex-offline, plant_offline_installation)"

version=$(sed -n 's/^project(Quorvex VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
deb=$ROOT/build/deb/${PACKAGE}_${version}_$(dpkg --print-architecture).deb

step "building the package"
scripts/package-deb >"$ROOT/build/package-deb.log" 2>&1 ||
    fail "scripts/package-deb failed: $(tail -30 "$ROOT/build/package-deb.log")"
[[ -f $deb ]] || fail "no $deb"

step "lintian"
# Every tag is shown; only errors fail (README.md explains the warnings left).
lintian --fail-on error --display-level '>=pedantic' "$deb" || fail "lintian reports errors"

step "what it depends on"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
[[ $depends == *libhivex0* ]] || fail "the package does not depend on libhivex0"

status=$(dpkg-query -W -f='${db:Status-Status}' "$PACKAGE" 2>/dev/null || true)
if [[ -n $status && $status != not-installed ]]; then
    echo "NOTE: $PACKAGE is already on this machine ($status): it is left alone, and" \
        "installing, running and removing the package are not tested." >&2
    exit 0
fi

WORK=$(mktemp -d "${TMPDIR:-/tmp}/quorvex-package.XXXXXX")
remove_package() {
    local removed=0
    $sudo dpkg -r "$PACKAGE" >/dev/null || removed=$?
    rm -rf "$WORK"
    [[ $removed == 0 ]] || echo "FAIL: dpkg -r $PACKAGE failed" >&2
    if [[ $(dpkg-query -W -f='${db:Status-Status}' "$PACKAGE" 2>/dev/null || true) == installed ]]; then
        echo "FAIL: $PACKAGE is still installed" >&2
        return 1
    fi
}
# Set before dpkg -i: a package dpkg unpacked and then failed to configure
# is removed too.
trap 'remove_package || exit 1' EXIT

step "dpkg -i"
$sudo dpkg -i "$deb" >/dev/null || fail "dpkg -i failed"
[[ $(command -v "$PACKAGE") == /usr/bin/$PACKAGE ]] || fail "no /usr/bin/$PACKAGE"
[[ $(/usr/bin/$PACKAGE --version) == "$PACKAGE $version" ]] ||
    fail "the installed --version printed: $(/usr/bin/$PACKAGE --version)"
manual=$(man -w "$PACKAGE") || fail "man -w $PACKAGE finds no manual page"
[[ $manual == /usr/share/man/man1/$PACKAGE.1* ]] || fail "the manual page is at $manual"
for doc in README.md copyright; do
    compgen -G "/usr/share/doc/$PACKAGE/$doc*" >/dev/null || fail "no /usr/share/doc/$PACKAGE/$doc"
done
grep -q 'MIT\|Expat' "/usr/share/doc/$PACKAGE/copyright" || fail "the licence is not in the copyright file"

step "a scan through the installed program"
"$PLANT" windows10 "$WORK/w10" || fail "planting failed"
scan() { # program, log file: the exit code, then the log without its first line (the time)
    local status=0
    "$1" --scan --quiet "$WORK/w10/drive" >"$2" 2>/dev/null || status=$?
    echo "exit code $status"
    tail -n +2 "$2"
}
diff <(scan "$BUILT" "$WORK/built.txt") <(scan "/usr/bin/$PACKAGE" "$WORK/installed.txt") ||
    fail "the installed program's scan differs from the build tree's (- built, + installed)"
grep -q 'Spyware references found' "$WORK/installed.txt" || fail "the scan found nothing"

step "dpkg -r"
trap - EXIT
remove_package || exit 1
[[ ! -e /usr/bin/$PACKAGE && ! -e /usr/share/doc/$PACKAGE ]] || fail "dpkg -r left files behind"
echo "PASS"
