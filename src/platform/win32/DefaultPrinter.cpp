#include "platform/DefaultPrinter.h"
#include "platform/win32/Utf16.h"

#include <windows.h>

namespace quaylo::platform {

std::string defaultPrinterEntry()
{
    wchar_t entry[1024];
    const DWORD length = GetProfileStringW(L"windows", L"device", L"", entry, 1024);
    return win32::toUtf8(entry, length);
}

} // namespace quaylo::platform
