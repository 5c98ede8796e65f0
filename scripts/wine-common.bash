# Which Wine runs a Windows program, and the Windows version its prefix
# reports. Sourced by scripts/wine-run and tests/e2e/lib/e2e.bash.
#
# A 64-bit program runs under /usr/lib/wine/wine64 in a 64-bit prefix; a
# 32-bit one under /usr/lib/wine/wine with WINEARCH=win32, in a 32-bit
# prefix like 32-bit Windows XP (no WOW64, one registry view, no
# "Program Files (x86)"). QUORVEX_WINE_VERSION (win2k, winxp, win7, win10...)
# sets the version Wine reports in a prefix made by the caller.

WINESERVER=/usr/lib/wine/wineserver
# What a run ends with where it cannot run at all: CTest counts it as
# skipped (SKIP_RETURN_CODE), never as passed.
WINE_SKIPPED=77

# The bits of a Windows program, from the machine field of its PE header.
pe_bits() {
    python3 - "$1" <<'PYTHON'
import struct, sys
with open(sys.argv[1], "rb") as f:
    data = f.read(4096)
pe = struct.unpack_from("<I", data, 0x3C)[0]
machine = struct.unpack_from("<H", data, pe + 4)[0]
print({0x14C: 32, 0x8664: 64}[machine])
PYTHON
}

# wine32_state: "runs" where the 32-bit Wine starts; "no-32-bit-kernel"
# where the kernel cannot run 32-bit programs at all (Exec format error);
# otherwise what stopped it.
wine32_state() {
    local wine32=/usr/lib/wine/wine answer status=0
    if [[ ! -f $wine32 ]]; then
        echo "no 32-bit Wine ($wine32 is missing): run scripts/bootstrap"
        return
    fi
    answer=$("$wine32" --version 2>&1) || status=$?
    if [[ $status == 0 ]]; then
        echo runs
    elif [[ $answer == *"Exec format error"* ]]; then
        echo no-32-bit-kernel
    else
        echo "the 32-bit Wine does not start: $answer"
    fi
}

# choose_wine PROGRAM.exe: sets WINE to the loader for it (and WINEARCH for
# a 32-bit one). Where this machine cannot run 32-bit code, says so and
# ends the script as skipped.
choose_wine() {
    local bits state
    bits=$(pe_bits "$1") || {
        echo "FAIL: $1 is no Windows program of 32 or 64 bits" >&2
        exit 1
    }
    if [[ $bits == 64 ]]; then
        WINE=/usr/lib/wine/wine64
        return
    fi
    WINE=/usr/lib/wine/wine
    export WINEARCH=win32
    state=$(wine32_state)
    if [[ $state == no-32-bit-kernel ]]; then
        echo "SKIPPED: this machine's kernel cannot run 32-bit programs (Exec format error):" \
            "$(basename "$1") was not run" >&2
        exit "$WINE_SKIPPED"
    fi
    if [[ $state != runs ]]; then
        echo "FAIL: $state" >&2
        exit 1
    fi
}

# set_wine_version: the Windows version the prefix reports, from
# QUORVEX_WINE_VERSION (nothing to do without it). Run after wineboot.
set_wine_version() {
    [[ -n ${QUORVEX_WINE_VERSION:-} ]] || return 0
    "$WINE" reg add 'HKCU\Software\Wine' /v Version /t REG_SZ /d "$QUORVEX_WINE_VERSION" /f \
        >/dev/null 2>&1 || {
        echo "FAIL: cannot set the Wine version $QUORVEX_WINE_VERSION" >&2
        exit 1
    }
}
