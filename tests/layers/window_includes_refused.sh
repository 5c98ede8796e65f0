#!/usr/bin/env bash
# scripts/check-layers refuses window code included from the engine, the
# command line and quorvex-offline, and lets the window include the engine.
set -euo pipefail
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
plant() { mkdir -p "$tree/$(dirname "$1")"; printf '#include "%s"\n' "$2" >"$tree/$1"; }

plant window/main/Fine.cpp engine/removal/Restore.h
plant window/review/AlsoFine.cpp commandline/Version.h
if ! "$check" "$tree" >/dev/null; then echo "downward includes refused"; exit 1; fi

plant engine/scan/Bad.cpp window/controls/Form.h
plant engine/core/Bad.h window/main/MainForm.h
plant commandline/Bad.cpp window/review/ResultListPage.h
plant programs/quorvex-offline/Bad.cpp window/controls/Label.h
plant platform/offline/Bad.cpp engine/scan/ScanContext.h
if out=$("$check" "$tree"); then echo "upward includes passed:"; echo "$out"; exit 1; fi
for bad in engine/scan/Bad.cpp engine/core/Bad.h commandline/Bad.cpp \
           programs/quorvex-offline/Bad.cpp platform/offline/Bad.cpp; do
    grep -q "^$bad:1: " <<<"$out" || { echo "not named: $bad"; echo "$out"; exit 1; }
done
grep -q '^5 includes of a higher layer$' <<<"$out"
