// The Windows platform and nothing above it: making the services pulls in
// every file their table of calls names.
#include "platform/win32/Win32SystemServices.h"

int main() {
    quorvex::Win32SystemServices system;
    return system.ComputerName().empty() ? 1 : 0;
}
