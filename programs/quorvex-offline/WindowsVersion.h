#pragma once
// Which Windows an installation is, as it names itself in its SOFTWARE hive.
#include "platform/offline/Hive.h"

#include <string>

namespace quorvex::offline {

// The product name, then version and build: "Microsoft Windows XP 5.1.2600",
// "Windows 10 Pro 10.0.19045". What the hive does not name is left out;
// "Windows NT" stands for a missing product name.
std::string WindowsVersionText(Hive& software);

} // namespace quorvex::offline
