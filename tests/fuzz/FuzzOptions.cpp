// Both command lines on any arguments: the input split at each zero byte.
#include "programs/quorvex-offline/OfflineCommandLine.h"
#include "programs/quorvex/CommandLine.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            args.emplace_back();
        else
            args.back() += static_cast<char>(data[i]);
    }
    quorvex::ParseCommandLine(args);
    quorvex::offline::ParseOfflineCommandLine(args);
    return 0;
}
