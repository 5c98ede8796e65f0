#include "platform/win32/FreshNames.h"

#include "platform/win32/LateBound.h"

namespace quorvex::win32 {

namespace {

// RtlGenRandom; Windows 2000 lacks it, and there the time and the process
// make the name (the folder is held and a taken name is tried again).
using RandomCall = BOOLEAN(WINAPI*)(void*, ULONG);

unsigned long long RandomBits() {
    static const auto random = LookUp<RandomCall>(L"advapi32.dll", "SystemFunction036");
    unsigned long long bits = 0;
    if (random && random(&bits, sizeof bits))
        return bits;
    static unsigned long long counter = 0;
    return (static_cast<unsigned long long>(GetTickCount()) << 32) ^
           (static_cast<unsigned long long>(GetCurrentProcessId()) << 16) ^ ++counter * 2654435761u;
}

} // namespace

std::wstring FreshNameBeside(std::wstring_view name) {
    constexpr wchar_t Letters[] = L"abcdefghijklmnopqrstuvwxyz0123456789";
    std::wstring fresh(name);
    fresh += L".quorvex-";
    unsigned long long bits = RandomBits();
    for (int i = 0; i < 6; ++i, bits /= 36)
        fresh += Letters[bits % 36];
    return fresh;
}

bool RunningUnderWine() {
    static const bool wine = LookUp<FARPROC>(L"ntdll.dll", "wine_get_version") != nullptr;
    return wine;
}

} // namespace quorvex::win32
