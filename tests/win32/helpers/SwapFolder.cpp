// Another user's move, as the guard tests play it from a second process:
// renames the folder to the name given and puts a fresh folder in its place
// (where an attacker would put a link). Exit code 0 when the swap was made,
// 1 when the rename was refused (its error on standard output).
#include <windows.h>

#include <shellapi.h>

#include <cstdio>

int main() {
    int count = 0;
    wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!args || count != 3)
        return 2;
    if (!MoveFileExW(args[1], args[2], 0)) {
        std::printf("rename refused: error %lu\n", GetLastError());
        return 1;
    }
    CreateDirectoryW(args[1], nullptr);
    return 0;
}
