#include "core/ScanLog.h"

#include "core/Utf16.h"

namespace quorvex {

void LogLine(ui::RichLog& log, std::uint8_t style, std::string_view text) {
    switch (style) {
    case StylePlain:
        log.SetSelColor(ui::clBlack), log.SetSelBold(false);
        break;
    case StyleBold:
        log.SetSelColor(ui::clBlack), log.SetSelBold(true);
        break;
    case StyleHeading:
        log.SetSelColor(ui::clBlue), log.SetSelBold(true);
        break;
    case StyleHit:
        log.SetSelColor(ui::clRed), log.SetSelBold(true);
        break;
    default:
        break;
    }
    log.AddLine(ShownText(text));
    log.CaretToEnd();
}

bool AddSpyware(ProgramState& state, ui::RichLog& log, std::uint8_t family, std::uint8_t kind,
                std::string_view rootKey, std::string_view itemPath, std::string_view valueName) {
    if (state.SpywareCount >= MaxFindings) {
        if (!state.SpywareTableFull) {
            state.SpywareTableFull = true;
            LogLine(log, StyleHit,
                    "The list of findings is full (512): further findings are logged only.");
        }
        return false;
    }
    ++state.SpywareCount;
    spyware& entry = state.SpywareTable[static_cast<std::size_t>(state.SpywareCount)];
    entry.Kind = kind;
    entry.RootKey = rootKey;
    entry.Family = FamilyName(family);
    entry.ItemPath = itemPath;
    entry.ValueName = valueName;
    return true;
}

} // namespace quorvex
