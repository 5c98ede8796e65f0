#include "platform/offline/EntrySecurity.h"

#include "platform/offline/NtfsSecurity.h"

namespace quorvex::offline {

SecurityReading EntrySecurity(int entry, const struct stat& status) {
    SecurityReading reading;
    reading.Directory = S_ISDIR(status.st_mode);
    switch (ReadNtfsSecurity(entry, reading.Descriptor)) {
    case NtfsSecurityResult::Done:
        reading.Status = SecurityReading::State::Known;
        break;
    case NtfsSecurityResult::NotKept:
        reading.Status = SecurityReading::State::NotKept;
        break;
    case NtfsSecurityResult::Failed:
        reading.Status = SecurityReading::State::Unreadable;
        break;
    }
    return reading;
}

} // namespace quorvex::offline
