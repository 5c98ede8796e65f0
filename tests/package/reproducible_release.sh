#!/usr/bin/env bash
# The same commit gives the same bytes:
#
#   tests/package/reproducible_release.sh
#
# Builds the committed HEAD once more, in a fresh clone at a path of another
# length, with another umask, time zone and locale, and compares it with what
# this checkout already built: the release archives of its win32 and win64
# builds (scripts/release packs them again, a matter of seconds once they
# are built) and the Debian package scripts/package-deb made for
# tests/package/debian_package.sh (made here when there is none for this
# commit). Both must give the same SHA256SUMS and the same package; when
# they differ, diffoscope shows what differs (cmp and zipinfo where it is
# missing). Both take the same SOURCE_DATE_EPOCH, the commit's time unless
# it is set.
# With uncommitted changes this checkout is not the commit: a note says so
# and the commit is built in a second clone instead.
set -euo pipefail
cd "$(dirname "$0")/../.."
ROOT=$PWD

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
step() {
    echo "--- $*"
}

commit=$(git rev-parse HEAD)
version=$(sed -n 's/^project(Quorvex VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
deb=build/deb/quorvex-offline_${version}_$(dpkg --print-architecture).deb
SOURCE_DATE_EPOCH=$(scripts/source-date-epoch)
export SOURCE_DATE_EPOCH

WORK=$(mktemp -d "${TMPDIR:-/tmp}/quorvex-reproducible.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
second=$WORK/second-build-in-a-longer-folder

build() { # folder, umask, time zone, locale
    local folder=$1
    step "building $commit in $folder (umask $2, TZ=$3, LC_ALL=$4)"
    git clone --quiet --no-checkout "$ROOT" "$folder"
    git -C "$folder" checkout --quiet --detach "$commit"
    local started=$SECONDS
    (
        cd "$folder"
        umask "$2"
        export TZ=$3 LC_ALL=$4
        scripts/release && scripts/package-deb
    ) >"$folder.log" 2>&1 || fail "the build in $folder failed: $(tail -30 "$folder.log")"
    echo "built in $((SECONDS - started)) s"
}

if [[ -z $(git status --porcelain) ]]; then
    first=$ROOT
    step "this checkout's builds of $commit (release archives packed again)"
    scripts/release >"$WORK/release.log" 2>&1 ||
        fail "scripts/release failed here: $(tail -30 "$WORK/release.log")"
    # A package made for another commit is dated otherwise: made again.
    dated=$(LC_ALL=C date -u -R -d "@$SOURCE_DATE_EPOCH")
    if [[ ! -f $deb ]] || ! grep -qF -- "$dated" "build/deb/quorvex-offline-$version/debian/changelog"; then
        scripts/package-deb >"$WORK/package-deb.log" 2>&1 ||
            fail "scripts/package-deb failed here: $(tail -30 "$WORK/package-deb.log")"
    fi
else
    echo "NOTE: the working tree has uncommitted changes; this checks the commit $commit only"
    first=$WORK/a
    build "$first" 022 UTC C.UTF-8
fi
build "$second" 002 Pacific/Auckland C

explain() { # first file, second file
    if command -v diffoscope >/dev/null; then
        # Its report can be long: the first lines show where it starts.
        diffoscope --no-progress --text - "$1" "$2" 2>&1 | head -n 200 || true
    else
        echo "(no diffoscope: cmp and zipinfo instead)"
        cmp -l "$1" "$2" | head -n 20 || true
        [[ $1 != *.zip ]] || diff <(zipinfo -v "$1") <(zipinfo -v "$2") | head -n 60 || true
    fi
}

step "comparing"
status=0
if ! cmp -s "$first/build/release/SHA256SUMS" "$second/build/release/SHA256SUMS"; then
    status=1
    echo "FAIL: SHA256SUMS differ:" >&2
    diff "$first/build/release/SHA256SUMS" "$second/build/release/SHA256SUMS" >&2 || true
    for zip in "$first"/build/release/*.zip; do
        name=$(basename "$zip")
        cmp -s "$zip" "$second/build/release/$name" || explain "$zip" "$second/build/release/$name"
    done
fi
if [[ $(sha256sum <"$first/$deb") != $(sha256sum <"$second/$deb") ]]; then
    status=1
    echo "FAIL: $(basename "$deb") differs" >&2
    explain "$first/$deb" "$second/$deb"
fi
[[ $status == 0 ]] || exit 1
cat "$first/build/release/SHA256SUMS"
echo "$(sha256sum <"$first/$deb" | cut -d' ' -f1)  $(basename "$deb")"
echo "PASS"
