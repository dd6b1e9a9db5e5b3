#pragma once

#ifdef _WIN32
#include <windows.h>
#endif

// Whether the test runs under Wine, which stands in for Windows here but keeps no access lists on
// files.
inline bool runningUnderWine()
{
#ifdef _WIN32
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
#else
    return false;
#endif
}
