#include "platform/ServiceHost.h"

#include "platform/win32/Utf16.h"

#include <windows.h>

#include <thread>

namespace quaylo::platform {

namespace {

// The service control manager calls back into plain functions: the one host of the process.
class Win32ServiceHost;
Win32ServiceHost *g_host = nullptr;

// The dispatcher runs on a thread of its own, so the program's main thread keeps its event loop;
// the manager's stop request is handed to the program through `stop`.
class Win32ServiceHost : public ServiceHost
{
public:
    explicit Win32ServiceHost(const std::string &name)
        : m_name(win32::toWide(name)), m_registered(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
          m_finished(CreateEventW(nullptr, TRUE, FALSE, nullptr))
    {
        g_host = this;
    }
    ~Win32ServiceHost() override
    {
        stopped();
        if (m_console)
            SetConsoleCtrlHandler(&Win32ServiceHost::consoleControl, FALSE);
        CloseHandle(m_registered);
        CloseHandle(m_finished);
        g_host = nullptr;
    }

    void begin(std::function<void()> stop) override
    {
        m_stop = std::move(stop);
        m_dispatcher = std::thread([this] {
            SERVICE_TABLE_ENTRYW table[] = {{m_name.data(), &Win32ServiceHost::serviceMain}, {nullptr, nullptr}};
            if (!StartServiceCtrlDispatcherW(table)) { // started by hand, not by the manager
                m_console = true;
                SetEvent(m_registered);
            }
        });
        WaitForSingleObject(m_registered, INFINITE);
        if (m_console)
            SetConsoleCtrlHandler(&Win32ServiceHost::consoleControl, TRUE);
    }
    void ready() override { report(SERVICE_RUNNING); }
    void stopping() override { report(SERVICE_STOP_PENDING); }
    void stopped() override
    {
        SetEvent(m_finished);
        if (m_dispatcher.joinable())
            m_dispatcher.join();
    }

private:
    void report(DWORD state)
    {
        if (!m_status)
            return;
        SERVICE_STATUS status{};
        status.dwServiceType = SERVICE_WIN32_OWN_PROCESS;
        status.dwCurrentState = state;
        status.dwControlsAccepted = state == SERVICE_RUNNING ? SERVICE_ACCEPT_STOP | SERVICE_ACCEPT_SHUTDOWN : 0;
        status.dwCheckPoint = state == SERVICE_RUNNING || state == SERVICE_STOPPED ? 0 : ++m_checkPoint;
        status.dwWaitHint = state == SERVICE_RUNNING || state == SERVICE_STOPPED ? 0 : 3000;
        SetServiceStatus(m_status, &status);
    }

    static void WINAPI serviceMain(DWORD, LPWSTR *)
    {
        Win32ServiceHost *host = g_host;
        host->m_status = RegisterServiceCtrlHandlerExW(host->m_name.c_str(), &Win32ServiceHost::control, host);
        host->report(SERVICE_START_PENDING);
        SetEvent(host->m_registered);
        WaitForSingleObject(host->m_finished, INFINITE);
        host->report(SERVICE_STOPPED);
    }

    static DWORD WINAPI control(DWORD code, DWORD, LPVOID, LPVOID context)
    {
        auto *host = static_cast<Win32ServiceHost *>(context);
        switch (code) {
        case SERVICE_CONTROL_STOP:
        case SERVICE_CONTROL_SHUTDOWN:
            host->report(SERVICE_STOP_PENDING);
            if (host->m_stop)
                host->m_stop();
            return NO_ERROR;
        case SERVICE_CONTROL_INTERROGATE: return NO_ERROR;
        default: return ERROR_CALL_NOT_IMPLEMENTED;
        }
    }

    static BOOL WINAPI consoleControl(DWORD)
    {
        if (g_host && g_host->m_stop)
            g_host->m_stop();
        return TRUE;
    }

    std::wstring m_name;
    HANDLE m_registered;
    HANDLE m_finished;
    SERVICE_STATUS_HANDLE m_status = nullptr;
    DWORD m_checkPoint = 0;
    std::function<void()> m_stop;
    std::thread m_dispatcher;
    bool m_console = false;
};

} // namespace

std::unique_ptr<ServiceHost> openServiceHost(const std::string &serviceName)
{
    return std::make_unique<Win32ServiceHost>(serviceName);
}

} // namespace quaylo::platform
