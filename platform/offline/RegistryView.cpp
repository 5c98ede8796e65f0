#include "platform/offline/RegistryView.h"

#include "engine/core/Text.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

namespace quorvex::offline {

namespace {

// Which keys 64-bit Windows shows a 32-bit program elsewhere, after
// Microsoft's "Registry Keys Affected by WOW64" (Win32 documentation,
// winprog64/shared-registry-keys): HKLM\Software is redirected to
// HKLM\Software\Wow6432Node except for the shared keys below. From Windows 7
// on, Software\Classes is shared, and of it only these keys are redirected,
// to Classes\Wow6432Node (HKCU\Software\Classes alike); up to Vista the
// whole of HKLM\Software\Classes was redirected (and partly reflected) to
// Software\Wow6432Node\Classes.
constexpr std::array<std::string_view, 5> RedirectedClassKeys{"CLSID", "DirectShow", "Interface",
                                                              "Media Type", "MediaFoundation"};

// Keys below HKLM\Software that both views share (the same table;
// Classes is handled above).
constexpr std::array<std::string_view, 49> SharedSoftwareKeys{
    "Clients",
    "Microsoft\\COM3",
    "Microsoft\\Cryptography\\Calais\\Current",
    "Microsoft\\Cryptography\\Calais\\Readers",
    "Microsoft\\Cryptography\\Services",
    "Microsoft\\CTF\\SystemShared",
    "Microsoft\\CTF\\TIP",
    "Microsoft\\DFS",
    "Microsoft\\Driver Signing",
    "Microsoft\\EnterpriseCertificates",
    "Microsoft\\EventSystem",
    "Microsoft\\MSMQ",
    "Microsoft\\Non-Driver Signing",
    "Microsoft\\Notepad\\DefaultFonts",
    "Microsoft\\OLE",
    "Microsoft\\RAS",
    "Microsoft\\RPC",
    "Microsoft\\Shared Tools\\MSInfo",
    "Microsoft\\SystemCertificates",
    "Microsoft\\TermServLicensing",
    "Microsoft\\Transaction Server",
    "Microsoft\\Windows\\CurrentVersion\\App Paths",
    "Microsoft\\Windows\\CurrentVersion\\Control Panel\\Cursors\\Schemes",
    "Microsoft\\Windows\\CurrentVersion\\Explorer\\AutoplayHandlers",
    "Microsoft\\Windows\\CurrentVersion\\Explorer\\DriveIcons",
    "Microsoft\\Windows\\CurrentVersion\\Explorer\\KindMap",
    "Microsoft\\Windows\\CurrentVersion\\Group Policy",
    "Microsoft\\Windows\\CurrentVersion\\Policies",
    "Microsoft\\Windows\\CurrentVersion\\PreviewHandlers",
    "Microsoft\\Windows\\CurrentVersion\\Setup",
    "Microsoft\\Windows\\CurrentVersion\\Telephony\\Locations",
    "Microsoft\\Windows NT\\CurrentVersion\\Console",
    "Microsoft\\Windows NT\\CurrentVersion\\FontDpi",
    "Microsoft\\Windows NT\\CurrentVersion\\FontLink",
    "Microsoft\\Windows NT\\CurrentVersion\\FontMapper",
    "Microsoft\\Windows NT\\CurrentVersion\\Fonts",
    "Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes",
    "Microsoft\\Windows NT\\CurrentVersion\\Gre_Initialize",
    "Microsoft\\Windows NT\\CurrentVersion\\Image File Execution Options",
    "Microsoft\\Windows NT\\CurrentVersion\\LanguagePack",
    "Microsoft\\Windows NT\\CurrentVersion\\NetworkCards",
    "Microsoft\\Windows NT\\CurrentVersion\\Perflib",
    "Microsoft\\Windows NT\\CurrentVersion\\Ports",
    "Microsoft\\Windows NT\\CurrentVersion\\Print",
    "Microsoft\\Windows NT\\CurrentVersion\\ProfileList",
    "Microsoft\\Windows NT\\CurrentVersion\\Time Zones",
    "Policies",
    "RegisteredApplications",
    // Already the 32-bit place: not redirected again.
    "Wow6432Node",
};

bool StartsWith(const std::vector<std::string>& parts, std::string_view prefix) {
    std::vector<std::string_view> prefixParts = SplitPath(prefix);
    if (parts.size() < prefixParts.size())
        return false;
    for (std::size_t i = 0; i < prefixParts.size(); ++i)
        if (!SameTextAscii(parts[i], prefixParts[i]))
            return false;
    return true;
}

bool IsRedirectedClassKey(const std::vector<std::string>& belowClasses) {
    return !belowClasses.empty() &&
           std::any_of(RedirectedClassKeys.begin(), RedirectedClassKeys.end(),
                       [&](std::string_view key) { return SameTextAscii(belowClasses[0], key); });
}

std::vector<std::string> Prefixed(std::initializer_list<std::string> prefix,
                                  const std::vector<std::string>& rest) {
    std::vector<std::string> parts(prefix);
    parts.insert(parts.end(), rest.begin(), rest.end());
    return parts;
}

std::vector<std::string> Rest(const std::vector<std::string>& parts, std::size_t from) {
    return {parts.begin() + static_cast<std::ptrdiff_t>(std::min(from, parts.size())), parts.end()};
}

} // namespace

std::optional<HiveKeyPath> RegistryView::MachineSoftware(std::vector<std::string> below) const {
    Hive* software = installation_.Software.get();
    if (!installation_.Wow64)
        return HiveKeyPath{software, std::move(below)};
    if (!below.empty() && SameTextAscii(below[0], "Classes")) {
        std::vector<std::string> belowClasses = Rest(below, 1);
        if (!installation_.SharedClasses)
            return HiveKeyPath{software, Prefixed({"Wow6432Node", "Classes"}, belowClasses)};
        if (IsRedirectedClassKey(belowClasses))
            return HiveKeyPath{software, Prefixed({"Classes", "Wow6432Node"}, belowClasses)};
        return HiveKeyPath{software, std::move(below)};
    }
    if (std::any_of(SharedSoftwareKeys.begin(), SharedSoftwareKeys.end(),
                    [&](std::string_view key) { return StartsWith(below, key); }))
        return HiveKeyPath{software, std::move(below)};
    return HiveKeyPath{software, Prefixed({"Wow6432Node"}, below)};
}

std::optional<HiveKeyPath> RegistryView::UserClasses(std::vector<std::string> below) const {
    Hive* classes = installation_.Profiles[*profile_].Classes.get();
    if (!classes)
        return std::nullopt;
    if (installation_.Wow64 && IsRedirectedClassKey(below))
        return HiveKeyPath{classes, Prefixed({"Wow6432Node"}, below)};
    return HiveKeyPath{classes, std::move(below)};
}

std::optional<HiveKeyPath>
RegistryView::ProfileUnderUsers(const std::vector<std::string>& parts) const {
    for (std::size_t i = 0; i < installation_.Profiles.size(); ++i) {
        const std::string& sid = installation_.Profiles[i].Sid;
        RegistryView profile(installation_, i);
        if (SameTextAscii(parts[0], sid))
            return profile.Locate(RegRoot::CurrentUser, Rest(parts, 1));
        if (SameTextAscii(parts[0], sid + "_Classes"))
            return profile.Locate(RegRoot::ClassesRoot, Rest(parts, 1));
    }
    return std::nullopt;
}

std::optional<HiveKeyPath> RegistryView::Locate(RegRoot root,
                                                const std::vector<std::string>& parts) const {
    if (!profile_) {
        switch (root) {
        case RegRoot::LocalMachine:
            // Of the machine's hives only SOFTWARE is read.
            if (parts.empty() || !SameTextAscii(parts[0], "Software"))
                return std::nullopt;
            return MachineSoftware(Rest(parts, 1));
        case RegRoot::ClassesRoot:
            return MachineSoftware(Prefixed({"Classes"}, parts));
        case RegRoot::Users:
            if (parts.empty())
                return std::nullopt;
            if (SameTextAscii(parts[0], ".DEFAULT"))
                return HiveKeyPath{installation_.Default.get(), Rest(parts, 1)};
            return ProfileUnderUsers(parts);
        case RegRoot::CurrentUser:
            return std::nullopt;
        }
        return std::nullopt;
    }
    switch (root) {
    case RegRoot::CurrentUser:
        // HKCU\Software\Classes is where Windows mounts UsrClass.dat.
        if (StartsWith(parts, "Software\\Classes"))
            return UserClasses(Rest(parts, 2));
        return HiveKeyPath{installation_.Profiles[*profile_].User.get(), parts};
    case RegRoot::ClassesRoot:
        return UserClasses(parts);
    case RegRoot::LocalMachine:
    case RegRoot::Users:
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace quorvex::offline
