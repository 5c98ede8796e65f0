#pragma once
// <windows.h> for the Win32 layer. The system services have operations named
// DeleteFile and RemoveDirectory; the header's A/W macros of the same names
// would rename them, so they are undone here and the W calls are spelled out.
#include <windows.h>

#undef DeleteFile
#undef RemoveDirectory
