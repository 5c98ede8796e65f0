#!/usr/bin/env bash
# scripts/check-layers refuses window code included from the engine, the
# command line and quorvex-offline, and a platform included from anywhere but
# its own program (and, for Windows, the window's peers); it lets each layer
# include those below it.
set -euo pipefail
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
plant() { mkdir -p "$tree/$(dirname "$1")"; printf '#include "%s"\n' "$2" >"$tree/$1"; }

plant window/main/Fine.cpp engine/removal/Restore.h
plant window/review/AlsoFine.cpp commandline/Version.h
plant window/win32/PeerFine.cpp platform/win32/WideText.h
plant programs/quorvex/Fine.cpp platform/win32/Win32SystemServices.h
plant programs/quorvex-offline/Fine.cpp platform/offline/OfflineSystemServices.h
plant platform/win32/OwnFine.cpp platform/win32/Handles.h
if ! out=$("$check" "$tree"); then echo "downward includes refused:"; echo "$out"; exit 1; fi

bad=(
    "engine/scan/Bad.cpp window/controls/Form.h"
    "engine/core/Bad.h window/main/MainForm.h"
    "commandline/Bad.cpp window/review/ResultListPage.h"
    "programs/quorvex-offline/Bad.cpp window/controls/Label.h"
    "platform/offline/Bad.cpp engine/scan/ScanContext.h"
    "engine/scan/Platform.cpp platform/offline/Hive.h"
    "engine/removal/Platform.cpp platform/win32/Win32Registry.h"
    "engine/core/Platform.h platform/win32/WinApi.h"
    "commandline/Platform.cpp platform/win32/Console.h"
    "platform/win32/Other.cpp platform/offline/Hive.h"
    "platform/offline/Other.cpp platform/win32/Handles.h"
    "window/main/Platform.cpp platform/win32/WideText.h"
    "programs/quorvex-offline/Other.cpp platform/win32/WinApi.h"
    "programs/quorvex/Other.cpp platform/offline/Hive.h"
)
for planted in "${bad[@]}"; do plant $planted; done
if out=$("$check" "$tree"); then echo "upward includes passed:"; echo "$out"; exit 1; fi
for planted in "${bad[@]}"; do
    file=${planted%% *}
    grep -q "^$file:1: " <<<"$out" || { echo "not named: $file"; echo "$out"; exit 1; }
done
grep -q "^${#bad[@]} includes of a higher layer$" <<<"$out"
