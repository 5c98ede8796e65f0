#include "commandline/QuorvexTexts.h"

namespace quorvex {

const RemovalTexts& QuorvexRemovalTexts() {
    static const RemovalTexts texts{[](std::string_view backupFolder) {
                                        return "quorvex.exe --restore \"" +
                                               std::string(backupFolder) + "\"";
                                    },
                                    "Please reboot your system, then run Quorvex again."};
    return texts;
}

} // namespace quorvex
