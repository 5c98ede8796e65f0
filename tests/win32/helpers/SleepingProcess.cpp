// A process for the process tests to find and terminate: it sleeps for the
// milliseconds given as its argument (default one minute), then ends with
// exit code 3, so an exit code of 0 shows that it was terminated.
#include <windows.h>

#include <cstdlib>

int main(int argc, char** argv) {
    Sleep(argc > 1 ? static_cast<DWORD>(std::atol(argv[1])) : 60000);
    return 3;
}
