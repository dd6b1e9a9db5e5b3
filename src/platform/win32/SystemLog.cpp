#include "platform/SystemLog.h"

#include "platform/win32/EventMessages.h"
#include "platform/win32/Utf16.h"

#include <windows.h>

namespace quaylo::platform {

namespace {

class EventLog : public SystemLog
{
public:
    explicit EventLog(HANDLE source) : m_source(source) {}
    ~EventLog() override { DeregisterEventSource(m_source); }
    EventLog(const EventLog &) = delete;
    EventLog &operator=(const EventLog &) = delete;

    bool write(Severity severity, const std::string &line) override
    {
        const std::wstring text = win32::toWide(line);
        const wchar_t *strings[] = {text.c_str()};
        return ReportEventW(m_source, typeOf(severity), 0, win32::kEventLogLine, nullptr, 1, 0, strings, nullptr)
               != FALSE;
    }

private:
    static WORD typeOf(Severity severity)
    {
        switch (severity) {
        case Severity::Warning:
            return EVENTLOG_WARNING_TYPE;
        case Severity::Error:
            return EVENTLOG_ERROR_TYPE;
        case Severity::Information:
            break;
        }
        return EVENTLOG_INFORMATION_TYPE;
    }

    HANDLE m_source;
};

} // namespace

std::unique_ptr<SystemLog> openSystemLog(const std::string &source)
{
    HANDLE handle = RegisterEventSourceW(nullptr, win32::toWide(source).c_str());
    return handle ? std::make_unique<EventLog>(handle) : nullptr;
}

} // namespace quaylo::platform

namespace quaylo::platform::win32 {

namespace {

const std::wstring kApplicationLog = L"SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application\\";

} // namespace

bool registerEventSource(const std::wstring &source, const std::wstring &program)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, (kApplicationLog + source).c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        &key, nullptr)
        != ERROR_SUCCESS)
        return false;
    const DWORD types = EVENTLOG_ERROR_TYPE | EVENTLOG_WARNING_TYPE | EVENTLOG_INFORMATION_TYPE;
    const bool done =
        RegSetValueExW(key, L"EventMessageFile", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE *>(program.c_str()),
                       static_cast<DWORD>((program.size() + 1) * sizeof(wchar_t)))
            == ERROR_SUCCESS
        && RegSetValueExW(key, L"TypesSupported", 0, REG_DWORD, reinterpret_cast<const BYTE *>(&types), sizeof types)
               == ERROR_SUCCESS;
    RegCloseKey(key);
    return done;
}

bool unregisterEventSource(const std::wstring &source)
{
    const LSTATUS status = RegDeleteTreeW(HKEY_LOCAL_MACHINE, (kApplicationLog + source).c_str());
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

} // namespace quaylo::platform::win32
