// The catalogue reader on any text a catalogue file may hold; whatever it
// reads is a whole catalogue or none.
#include "engine/rules/Catalogue.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quorvex::CatalogueReading reading = quorvex::ReadCatalogue(
        std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.rules");
    if (!reading.Errors.empty() && !reading.Read.Rules.empty())
        std::abort();
    return 0;
}
