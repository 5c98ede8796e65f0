#pragma once
// Runs part of a test in a child process with a mount namespace of its own,
// where it may mount what it likes (a read-only bind, a small tmpfs) without
// the machine seeing it.
#include "offline/support/OfflineRun.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quorvex::offline::fixtures {

// mountThere makes the mounts (false: it could not); then body runs, and
// the text it gives comes back. nullopt where the machine gives no mount
// namespace or the mounts fail.
std::optional<std::string> InMountNamespace(const std::function<bool()>& mountThere,
                                            const std::function<std::string()>& body);

// quorvex-offline with these arguments, run there.
std::optional<OfflineRun> RunQuorvexOfflineIn(const std::function<bool()>& mountThere,
                                              const std::vector<std::string>& args);

} // namespace quorvex::offline::fixtures
