#include "platform/Drives.h"

#include "platform/win32/Utf16.h"

#include <windows.h>
#include <dbt.h>
#include <winioctl.h>

#include <map>

namespace quaylo::platform {

namespace {

constexpr wchar_t kWindowClass[] = L"QuayloDriveWatch";

unsigned driveType(char letter)
{
    const wchar_t root[] = {static_cast<wchar_t>(letter), L':', L'\\', 0};
    return GetDriveTypeW(root);
}

// A hidden top-level window: message-only windows get no device broadcasts. Its messages come
// through the thread's message loop, so the watcher is called on that thread.
class Win32Drives : public Drives
{
public:
    Win32Drives()
    {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &Win32Drives::windowProcedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kWindowClass;
        RegisterClassW(&windowClass); // fails harmlessly when registered already
        m_window = CreateWindowExW(WS_EX_TOOLWINDOW, kWindowClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
        if (m_window)
            SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~Win32Drives() override
    {
        for (const auto &[drive, handle] : m_locked) {
            setRemovalPrevented(handle, false);
            CloseHandle(handle);
        }
        if (m_window)
            DestroyWindow(m_window);
    }

    bool ready() const { return m_window != nullptr; }

    std::vector<std::string> removableVolumes() override { return drivesOfType(GetLogicalDrives(), driveType, DRIVE_REMOVABLE, true); }
    std::vector<std::string> cdDrives() override { return drivesOfType(GetLogicalDrives(), driveType, DRIVE_CDROM, false); }
    void startWatch(Watcher watcher) override { m_watcher = std::move(watcher); }

    bool lockMediaRemoval(const std::string &drive, bool lock, std::string &error) override
    {
        const auto held = m_locked.find(drive);
        if (!lock) {
            if (held != m_locked.end()) {
                setRemovalPrevented(held->second, false);
                CloseHandle(held->second);
                m_locked.erase(held);
            }
            return true;
        }
        if (held != m_locked.end())
            return true;
        // Read access and shared reading and writing: the request needs no more, and another
        // program holding the drive does not stand in the way. Kept open while locked.
        const std::wstring device = L"\\\\.\\" + win32::toWide(drive) + L":";
        const HANDLE handle = CreateFileW(device.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            error = "cannot open drive " + drive + " (error " + std::to_string(GetLastError()) + ")";
            return false;
        }
        if (!setRemovalPrevented(handle, true)) {
            error = "drive " + drive + " refused the media lock (error " + std::to_string(GetLastError()) + ")";
            CloseHandle(handle);
            return false;
        }
        m_locked.emplace(drive, handle);
        return true;
    }

private:
    static bool setRemovalPrevented(HANDLE handle, bool prevent)
    {
        PREVENT_MEDIA_REMOVAL request{static_cast<BOOLEAN>(prevent ? TRUE : FALSE)};
        DWORD returned = 0;
        return DeviceIoControl(handle, IOCTL_STORAGE_MEDIA_REMOVAL, &request, sizeof request, nullptr, 0, &returned, nullptr);
    }

    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto *self = reinterpret_cast<Win32Drives *>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (message != WM_DEVICECHANGE || !self || (wParam != DBT_DEVICEARRIVAL && wParam != DBT_DEVICEREMOVECOMPLETE))
            return DefWindowProcW(window, message, wParam, lParam);
        const auto *header = reinterpret_cast<const DEV_BROADCAST_HDR *>(lParam);
        if (!header || header->dbch_devicetype != DBT_DEVTYP_VOLUME || !self->m_watcher)
            return TRUE;
        // The drive of the highest unit bit.
        const DWORD units = reinterpret_cast<const DEV_BROADCAST_VOLUME *>(header)->dbcv_unitmask;
        for (int bit = 25; bit >= 0; --bit) {
            if (!(units & (1u << bit)))
                continue;
            const char letter = static_cast<char>('A' + bit);
            self->m_watcher(wParam == DBT_DEVICEARRIVAL ? Change::Arrived : Change::Removed, std::string{letter, ':'},
                            driveType(letter) == DRIVE_REMOVABLE);
            break;
        }
        return TRUE;
    }

    HWND m_window = nullptr;
    Watcher m_watcher;
    std::map<std::string, HANDLE> m_locked;
};

} // namespace

std::unique_ptr<Drives> openDrives(std::string &error)
{
    auto drives = std::make_unique<Win32Drives>();
    if (!drives->ready()) {
        error = "cannot make the window for device changes";
        return nullptr;
    }
    return drives;
}

} // namespace quaylo::platform
