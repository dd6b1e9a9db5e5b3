#include "platform/MachineData.h"

#include "platform/win32/Utf16.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

namespace quaylo::platform {

std::string machineDataFolder()
{
    PWSTR folder = nullptr;
    std::string path;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_ProgramData, 0, nullptr, &folder)))
        path = win32::toUtf8(std::wstring(folder)) + "\\Quaylo";
    CoTaskMemFree(folder);
    return path.empty() ? std::string("C:\\ProgramData\\Quaylo") : path;
}

std::string logFolder()
{
    return machineDataFolder() + "\\logs";
}

} // namespace quaylo::platform
