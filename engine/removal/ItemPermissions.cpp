#include "engine/removal/ItemPermissions.h"

#include "engine/core/Text.h"

#include <memory>
#include <vector>

namespace quorvex {

namespace {

// Deeper than any folder an installation holds; what lies below is not
// walked.
constexpr std::size_t MaxDepthWithin = 512;

enum class WalkOrder {
    // A folder made private before what it holds: no one else can add to it
    // meanwhile.
    FoldersFirst,
    // A folder after what it holds: given back permissions that shut this
    // run out, it need not be listed again.
    FoldersLast,
};

// Visits every entry below the folder with the held folder it is in, depth
// first on a stack of its own; each folder is held only while what it holds
// waits to be visited.
void Walk(HeldFolder& top, WalkOrder order,
          const std::function<void(HeldFolder& in, const std::string& name, const std::string& path,
                                   const SecurityReading& reading)>& visit) {
    struct Pending {
        std::shared_ptr<HeldFolder> Parent; // null: the top folder
        std::string Name;
        std::string Path;
        std::size_t Depth;
        std::optional<SecurityReading> Reading; // once what it holds is waiting
    };
    std::vector<Pending> pending;
    auto list = [&pending](HeldFolder& folder, const std::shared_ptr<HeldFolder>& owner,
                           const std::string& path, std::size_t depth) {
        if (depth == MaxDepthWithin)
            return;
        for (std::string& name : folder.Names().value_or(std::vector<std::string>()))
            pending.push_back(
                {owner, name, path.empty() ? name : path + "\\" + name, depth + 1, std::nullopt});
    };
    list(top, nullptr, "", 0);
    while (!pending.empty()) {
        Pending next = std::move(pending.back());
        pending.pop_back();
        HeldFolder& in = next.Parent ? *next.Parent : top;
        if (next.Reading) {
            visit(in, next.Name, next.Path, *next.Reading);
            continue;
        }
        const SecurityReading reading = in.Look(next.Name);
        if (reading.Status == SecurityReading::State::Missing || reading.ReparsePoint)
            continue;
        HeldFolderResult held = reading.Directory ? in.Hold(next.Name) : HeldFolderResult();
        if (order == WalkOrder::FoldersFirst) {
            visit(in, next.Name, next.Path, reading);
        } else {
            next.Reading = reading;
            pending.push_back(next);
        }
        if (held.Folder) {
            std::shared_ptr<HeldFolder> folder(std::move(held.Folder));
            list(*folder, folder, next.Path, next.Depth);
        }
    }
}

} // namespace

PermissionsWithin ReadPermissionsWithin(HeldFolder& folder) {
    PermissionsWithin within;
    Walk(folder, WalkOrder::FoldersFirst,
         [&within](HeldFolder&, const std::string&, const std::string& path,
                   const SecurityReading& reading) {
             if (reading.Status == SecurityReading::State::Known)
                 within[path] = reading.Descriptor;
         });
    return within;
}

void PermitWithin(HeldFolder& folder, bool foldersFirst,
                  const std::function<std::string(const std::string& path)>& descriptorFor) {
    Walk(folder, foldersFirst ? WalkOrder::FoldersFirst : WalkOrder::FoldersLast,
         [&descriptorFor](HeldFolder& in, const std::string& name, const std::string& path,
                          const SecurityReading&) {
             if (const std::string descriptor = descriptorFor(path); !descriptor.empty())
                 in.Permit(name, descriptor);
         });
}

std::string FormatItemPermissions(std::string_view own, const PermissionsWithin& within) {
    std::map<std::string, std::vector<std::string>> pathsOf;
    for (const auto& [path, descriptor] : within)
        pathsOf[descriptor].push_back(path);
    std::string text = HexText(own);
    for (const auto& [descriptor, paths] : pathsOf) {
        text += ';';
        text += HexText(descriptor);
        for (const std::string& path : paths) {
            text += ',';
            text += HexText(path);
        }
    }
    return text;
}

std::optional<std::pair<std::string, PermissionsWithin>>
ParseItemPermissions(std::string_view text) {
    std::vector<std::string_view> groups;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(';', start);
        groups.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    std::optional<std::string> own = BytesOfHex(groups[0]);
    if (!own)
        return std::nullopt;
    PermissionsWithin within;
    for (std::size_t g = 1; g < groups.size(); ++g) {
        std::string_view group = groups[g];
        std::size_t comma = group.find(',');
        std::optional<std::string> descriptor = BytesOfHex(group.substr(0, comma));
        if (!descriptor || descriptor->empty() || comma == std::string_view::npos)
            return std::nullopt;
        while (comma != std::string_view::npos) {
            const std::size_t next = group.find(',', comma + 1);
            std::optional<std::string> path = BytesOfHex(group.substr(comma + 1, next - comma - 1));
            if (!path || path->empty())
                return std::nullopt;
            within[*path] = *descriptor;
            comma = next;
        }
    }
    return std::pair{std::move(*own), std::move(within)};
}

} // namespace quorvex
