// The registry stage against the real registry of a scratch Wine prefix: a
// realistic set of the families' keys and values, planted where their 32-bit
// installers write them, is found through the Win32 services, and the stage
// changes nothing in the registry.
#include "RawRegistry.h"
#include "engine/core/Text.h"
#include "engine/scan/ScanRegistry.h"
#include "fakes/RecordingReporter.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32SystemServices.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>

namespace quorvex {
namespace {

using namespace rawregistry;
using win32::RegKey;
using win32::Utf8ToWide;
using win32::WideToUtf8;
using Lines = std::vector<std::string>;

constexpr REGSAM View32 = KEY_WOW64_32KEY;
constexpr REGSAM View64 = KEY_WOW64_64KEY;

// Plants keys and values and takes them out again, so that a prefix shared
// with other tests is left as it was found.
class Planted {
  public:
    Planted() = default;
    Planted(const Planted&) = delete;
    Planted& operator=(const Planted&) = delete;
    ~Planted() {
        for (auto it = values_.rbegin(); it != values_.rend(); ++it)
            if (const RegKey key = OpenKey(it->Root, it->Key, KEY_ALL_ACCESS | it->View))
                RegDeleteValueW(key.Get(), it->Name.c_str());
        for (auto it = keys_.rbegin(); it != keys_.rend(); ++it)
            DeleteTree(it->Root, it->Key, it->View);
    }

    // Creates root\path, remembering the topmost key that was missing.
    RegKey Key(HKEY root, const std::wstring& path, REGSAM view = View32) {
        for (std::size_t end = path.find(L'\\'); true; end = path.find(L'\\', end + 1)) {
            std::wstring prefix = path.substr(0, end);
            if (!KeyExists(root, prefix, view)) {
                keys_.push_back({root, prefix, {}, view});
                break;
            }
            if (end == std::wstring::npos)
                break;
        }
        return CreateKey(root, path, view);
    }

    void Value(HKEY root, const std::wstring& path, const std::wstring& name, DWORD type,
               const void* data, std::size_t size) {
        RegKey key = Key(root, path);
        ASSERT_TRUE(key);
        if (!ValueExists(root, path, name.c_str(), View32))
            values_.push_back({root, path, name, View32});
        SetValue(key.Get(), name.c_str(), type, data, size);
    }

    void Text(HKEY root, const std::wstring& path, const std::wstring& name,
              const std::string& text) {
        std::wstring wide = Utf8ToWide(text);
        Value(root, path, name, REG_SZ, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
    }

  private:
    struct Place {
        HKEY Root;
        std::wstring Key;  // a value's key, or the created key
        std::wstring Name; // the value's
        REGSAM View;
    };
    std::vector<Place> keys_;
    std::vector<Place> values_;
};

// Every key below a key with its last-write time, and every value with its
// type and data, one line each.
void Dump(HKEY parent, const std::wstring& path, REGSAM view, std::vector<std::string>& out) {
    const RegKey key = OpenKey(parent, path, KEY_READ | view);
    if (!key)
        return;
    DWORD subKeys = 0, maxSubKey = 0, values = 0, maxName = 0, maxData = 0;
    FILETIME written{};
    RegQueryInfoKeyW(key.Get(), nullptr, nullptr, nullptr, &subKeys, &maxSubKey, nullptr, &values,
                     &maxName, &maxData, nullptr, &written);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%08lx%08lx", written.dwHighDateTime, written.dwLowDateTime);
    out.push_back(WideToUtf8(path) + " @" + stamp);
    std::wstring name(maxName + 1, L'\0');
    std::vector<BYTE> data(maxData + 1);
    for (DWORD i = 0; i < values; ++i) {
        DWORD nameLength = maxName + 1, size = maxData + 1, type = 0;
        if (RegEnumValueW(key.Get(), i, name.data(), &nameLength, nullptr, &type, data.data(),
                          &size) != ERROR_SUCCESS)
            continue;
        std::string line = "  " + WideToUtf8(std::wstring_view(name.data(), nameLength)) + " " +
                           std::to_string(type) + ":";
        for (DWORD b = 0; b < size; ++b)
            line += std::to_string(data[b]) + ",";
        out.push_back(line);
    }
    std::wstring subKey(maxSubKey + 1, L'\0');
    for (DWORD i = 0; i < subKeys; ++i) {
        DWORD length = maxSubKey + 1;
        if (RegEnumKeyExW(key.Get(), i, subKey.data(), &length, nullptr, nullptr, nullptr,
                          nullptr) == ERROR_SUCCESS)
            Dump(key.Get(), std::wstring(subKey.data(), length), view, out);
    }
}

std::vector<std::string> DumpAll() {
    std::vector<std::string> out;
    Dump(HKEY_LOCAL_MACHINE, L"Software", View32, out);
    Dump(HKEY_LOCAL_MACHINE, L"Software", View64, out);
    Dump(HKEY_CURRENT_USER, L"Software", View32, out);
    Dump(HKEY_USERS, L".DEFAULT\\Software", View32, out);
    return out;
}

TEST(ScanRegistryWine, FindsThePlantedEntriesInTheirViewAndChangesNothing) {
    Win32SystemServices system;
    const std::string systemDir = system.SystemDirectory();
    const std::wstring run = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
    const std::string clsid = "{2BB1E2A6-1D0C-4B7E-9C5F-7A0D3E6B9C11}";
    const std::uint8_t userId[] = {'4', '2', '-', 'A', 'B', 0, 7, 255};

    Planted planted;
    planted.Key(HKEY_LOCAL_MACHINE, L"Software\\Cydoor");
    planted.Text(HKEY_USERS, L".DEFAULT\\" + run, L"Cydoor", "C:\\WINDOWS\\cd_load.exe");
    planted.Key(HKEY_CLASSES_ROOT, L"CometCursor.CometCursor\\CLSID");
    planted.Key(HKEY_LOCAL_MACHINE,
                L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Comet");
    // Not where a 32-bit setup writes; 32-bit Windows has no other view.
    if (HasTwoViews())
        planted.Key(HKEY_LOCAL_MACHINE, L"Software\\Comet", View64);
    planted.Text(HKEY_LOCAL_MACHINE, run, L"TimeSink Ad Client", "C:\\WINDOWS\\tsadbot.exe");
    planted.Key(HKEY_CURRENT_USER, L"Software\\TimeSink, Inc.\\AdGateway");
    planted.Key(HKEY_CLASSES_ROOT, L"Anadsc.aureateAd\\CLSID");
    planted.Key(HKEY_CLASSES_ROOT, L"Interface\\{1C69A4D1-66DC-11D3-B964-EC4E9FCE762E}");
    planted.Key(HKEY_CLASSES_ROOT, L"TypeLib\\{6D0BB056-A1A3-11D3-A67C-0050DA2CE984}\\1.0");
    planted.Key(HKEY_LOCAL_MACHINE,
                L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\"
                L"Browser Helper Objects\\{EBBFE27C-BDF0-11D2-BBE5-00609419F467}");
    planted.Value(HKEY_CURRENT_USER, L"Software\\Aureate\\Advertising\\Demographics", L"user id",
                  REG_BINARY, userId, sizeof userId);
    planted.Text(HKEY_LOCAL_MACHINE,
                 L"Software\\Classes\\CLSID\\" + Utf8ToWide(clsid) + L"\\InprocServer32", L"",
                 AsciiLower(systemDir) + "\\adimage.dll");
    planted.Key(HKEY_LOCAL_MACHINE, L"Software\\Aureate\\Advertising");
    DWORD count = 1;
    planted.Value(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs",
                  Utf8ToWide(AsciiUpper(systemDir) + "\\Adimage.dll"), REG_DWORD, &count,
                  sizeof count);

    const std::vector<std::string> before = DumpAll();
    ASSERT_TRUE(std::any_of(before.begin(), before.end(), [](const std::string& line) {
        return line.rfind("Cydoor @", 0) == 0;
    })) << "the dump reaches the planted keys";

    ProgramState state;
    state.ResetFindings();
    state.SystemDir = systemDir;
    fakes::RecordingReporter report;
    ScanContext ctx{state, system, system, system, system, report};
    ScanRegistry(ctx);

    const std::string sharedDlls = "Software\\Microsoft\\windows\\currentversion\\shareddlls";
    const Lines expected = {
        "<3>Cydoor:HKLM\\Software\\Cydoor",
        "<3>Cydoor:HKU\\.default\\software\\Microsoft\\Windows\\CurrentVersion\\Run\\Cydoor",
        "<3>CometCursor:HKCR\\CometCursor.cometcursor",
        "<3>CometCursor:HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Comet",
        "<3>TimeSink:HKLM\\Software\\microsoft\\windows\\currentversion\\run\\TimeSink Ad Client",
        "<3>TimeSink:HKCU\\Software\\TimeSink, Inc.",
        "<3>Aureate:HKCR\\Anadsc.aureateAd",
        "<3>Aureate:HKCR\\Interface\\{1C69A4D1-66DC-11D3-B964-EC4E9FCE762E}",
        "<3>Aureate:HKCR\\Typelib\\{6D0BB056-A1A3-11D3-A67C-0050DA2CE984}",
        "<3>Aureate:{EBBFE27C-BDF0-11D2-BBE5-00609419F467}",
        "<3>Aureate:HKCU\\Software\\Aureate",
        "<3>Aureate:" + clsid + " refers adimage.dll",
        "<3>Aureate:HKLM\\Software\\Aureate",
        "<3>",
        "<3>Warning : Adimage.dll is registered",
        "<3>",
        "<3>WARNING:14 spyware key(s) found.",
    };
    const Lines all = fakes::StyledLines(report);
    EXPECT_EQ(Lines(all.begin() + 5, all.end()), expected);
    ASSERT_EQ(state.FindingCount, 14);
    EXPECT_EQ(state.Findings[12].ItemPath, "software\\classes\\Clsid\\" + clsid);
    EXPECT_EQ(state.Findings[14].RootKey, "HKEY_LOCAL_MACHINE");
    EXPECT_EQ(state.Findings[14].ItemPath, sharedDlls);
    EXPECT_EQ(state.Findings[14].ValueName, AsciiUpper(systemDir) + "\\Adimage.dll");
    ASSERT_EQ(state.UserIdSize, static_cast<int>(sizeof userId));
    EXPECT_TRUE(std::equal(std::begin(userId), std::end(userId), state.UserIdData.begin()));

    const std::vector<std::string> after = DumpAll();
    ASSERT_EQ(after.size(), before.size()) << "keys or values were added or removed";
    for (std::size_t i = 0; i < before.size(); ++i)
        ASSERT_EQ(after[i], before[i]) << "changed by the stage";
}

} // namespace
} // namespace quorvex
