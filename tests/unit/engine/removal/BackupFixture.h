/*
 * Turns the fake system's state into plain strings, so that a test can compare whole trees with
 * one equality check. A test takes DriveC() and RegistryTree() first, removes and restores through
 * the removal fixture or Run(), then takes them again and expects equal lines. Both walk their
 * tree recursively and sort the result, so the order in which a restore puts nodes back does not
 * matter. The manifest and registry readers go through the engine's own parsers, so they also
 * check that what was written can be read back.
 */
#pragma once
// The removal fixture with what a backup test reads: the fake file and
// registry trees as sorted lines to compare before and after, the backup's
// manifest and registry file, and the command line run against the same
// fake system.
#include "engine/removal/Backup.h"
#include "engine/removal/Restore.h"
#include "programs/quorvex/CommandLine.h"
#include "unit/engine/removal/RegFilePrinting.h"
#include "unit/engine/removal/RemovalFixture.h"

#include <algorithm>
#include <cstdio>

namespace quorvex {

using Lines = std::vector<std::string>;

inline std::string Hex(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    for (std::uint8_t b : bytes) {
        // Two digits and the terminating null fit, as a byte prints at most "ff"; {42, 0} gives
        // "2a00".
        char digits[4];
        std::snprintf(digits, sizeof digits, "%02x", b);
        out += digits;
    }
    return out;
}

struct BackupFixture : RemovalFixture {
    // Named after the fake clock's time, 2026-12-13 19:30:05. A second removal within the same
    // second goes to a folder ending in " (2)" instead.
    static constexpr const char* FirstBackup =
        "C:\\ProgramData\\Quorvex\\Backup\\2026-12-13 19.30.05";

    // Every node below the path, named relative to it: attributes and bytes.
    Lines FileTree(std::string_view path) {
        Lines lines;
        // A path that is not there gives no lines, which tests use to check that a folder is gone.
        // The node itself has an empty relative path, so trees at different places compare equal.
        if (fakes::FakeNode* node = sys.Files.Find(path))
            AddNode(*node, "", lines);
        std::sort(lines.begin(), lines.end());
        return lines;
    }
    // The drive without the backups.
    Lines DriveC() {
        Lines lines = FileTree("C:");
        // Goes by prefix, so a report written to C:\ProgramData\clean.json is left out as well.
        std::erase_if(lines, [](const std::string& l) { return l.starts_with("\\ProgramData"); });
        return lines;
    }
    // Every key and typed value of the four roots.
    Lines RegistryTree() {
        Lines lines;
        for (RegRoot root :
             {RegRoot::LocalMachine, RegRoot::CurrentUser, RegRoot::ClassesRoot, RegRoot::Users})
            AddKey(sys.RegistryData.Root(root), "root" + std::to_string(static_cast<int>(root)),
                   lines);
        std::sort(lines.begin(), lines.end());
        return lines;
    }

    std::vector<BackupEntry> Manifest(const std::string& folder) {
        auto text = sys.ReadBinaryFile(folder + "\\manifest.txt");
        EXPECT_TRUE(text) << folder;
        auto entries = text ? ParseManifest(*text) : std::nullopt;
        EXPECT_TRUE(entries) << *text;
        return entries.value_or(std::vector<BackupEntry>{});
    }
    // The manifest's lines as "kind how stored origin value".
    Lines ManifestLines(const std::string& folder) {
        Lines lines;
        for (const BackupEntry& e : Manifest(folder))
            lines.push_back(e.Kind + " " + e.How + " " + e.Stored + " " + e.Origin +
                            (e.ValueName.empty() ? "" : " " + e.ValueName));
        return lines;
    }
    std::vector<RegFileKey> RegistryFile(const std::string& folder) {
        auto bytes = sys.ReadBinaryFile(folder + "\\registry.reg");
        auto text = bytes ? DecodeRegFile(*bytes) : std::nullopt;
        // A failure at any step passes on as nullopt, so the one check below covers reading,
        // decoding and parsing.
        auto keys = text ? ParseRegFile(*text) : std::nullopt;
        EXPECT_TRUE(keys) << folder;
        return keys.value_or(std::vector<RegFileKey>{});
    }

    const FindingOutcome& Outcome(std::string_view itemPath) {
        // FindingIndex points into state.Findings, so call this before the findings are reset.
        for (const FindingOutcome& o : state.LastRemoval.Outcomes)
            if (state.Findings[static_cast<std::size_t>(o.FindingIndex)].ItemPath == itemPath)
                return o;
        ADD_FAILURE() << "no outcome for " << itemPath;
        // Static, because the caller gets a reference that must outlive this call.
        static const FindingOutcome none;
        return none;
    }

    std::string out, err;
    int Run(std::vector<std::string> args) {
        // Each run starts empty, so out and err hold the last run's text only.
        out.clear();
        err.clear();
        Console console{[this](std::string_view t) { out += t; },
                        [this](std::string_view t) { err += t; },
                        [this](std::string_view t) { out += t; }};
        return RunHeadless(*ParseCommandLine(args).Line, sys, console);
    }

  private:
    static void AddNode(const fakes::FakeNode& node, const std::string& path, Lines& lines) {
        char attributes[16];
        std::snprintf(attributes, sizeof attributes, "%04x", node.Attributes);
        // Content is appended as a whole string, so bytes after an embedded null are compared too.
        lines.push_back(path + " [" + attributes + "] " + node.Content);
        for (const auto& child : node.Children)
            AddNode(*child, path + "\\" + child->Name, lines);
    }
    static void AddKey(const fakes::FakeKey& key, const std::string& path, Lines& lines) {
        lines.push_back(path);
        // The type is part of the line, so equal bytes under another type still differ; an integer
        // 42 has the data 2a000000.
        for (const fakes::FakeValue& v : key.Values)
            lines.push_back(path + " \"" + v.Name + "\" " +
                            std::to_string(static_cast<int>(v.Type)) + ":" + Hex(v.Data));
        for (const auto& sub : key.SubKeys)
            AddKey(*sub, path + "\\" + sub->Name, lines);
    }
};

} // namespace quorvex
