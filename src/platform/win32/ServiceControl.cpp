#include "platform/ServiceControl.h"

#include "platform/win32/EventMessages.h"
#include "platform/win32/Utf16.h"

#include <windows.h>

#include <algorithm>
#include <chrono>

namespace quaylo::platform {

namespace {

constexpr auto kWaitBound = std::chrono::seconds(30);

// A handle of the service control manager, closed on scope exit.
class ScHandle
{
public:
    explicit ScHandle(SC_HANDLE handle) : m_handle(handle) {}
    ~ScHandle()
    {
        if (m_handle)
            CloseServiceHandle(m_handle);
    }
    ScHandle(const ScHandle &) = delete;
    ScHandle &operator=(const ScHandle &) = delete;
    SC_HANDLE get() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }

private:
    SC_HANDLE m_handle;
};

ScHandle openService(const std::string &name, DWORD access)
{
    const ScHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
    return ScHandle(manager ? OpenServiceW(manager.get(), win32::toWide(name).c_str(), access) : nullptr);
}

// Waits while the service is not yet in `wanted`, sleeping for its wait hint each time; gives up
// when a query fails, the service's checkpoint goes back, or the bound has passed.
bool waitFor(SC_HANDLE service, DWORD wanted)
{
    SERVICE_STATUS status{};
    if (!QueryServiceStatus(service, &status))
        return false;
    const auto deadline = std::chrono::steady_clock::now() + kWaitBound;
    while (status.dwCurrentState != wanted && std::chrono::steady_clock::now() < deadline) {
        const DWORD checkPoint = status.dwCheckPoint;
        Sleep(std::clamp<DWORD>(status.dwWaitHint, 50, 1000));
        if (!QueryServiceStatus(service, &status) || status.dwCheckPoint < checkPoint)
            break;
    }
    return status.dwCurrentState == wanted;
}

class Win32ServiceControl : public ServiceControl
{
public:
    bool installed(const std::string &name) override { return static_cast<bool>(openService(name, SERVICE_QUERY_STATUS)); }
    ServiceState state(const std::string &name) override
    {
        const ScHandle service = openService(name, SERVICE_QUERY_STATUS);
        SERVICE_STATUS status{};
        if (!service || !QueryServiceStatus(service.get(), &status))
            return ServiceState::Unknown;
        switch (status.dwCurrentState) {
        case SERVICE_STOPPED: return ServiceState::Stopped;
        case SERVICE_START_PENDING: return ServiceState::Starting;
        case SERVICE_STOP_PENDING: return ServiceState::Stopping;
        case SERVICE_RUNNING: return ServiceState::Running;
        default: return ServiceState::Unknown;
        }
    }
    bool start(const std::string &name) override
    {
        const ScHandle service = openService(name, SERVICE_START | SERVICE_QUERY_STATUS);
        return service && StartServiceW(service.get(), 0, nullptr) && waitFor(service.get(), SERVICE_RUNNING);
    }
    bool stop(const std::string &name) override
    {
        const ScHandle service = openService(name, SERVICE_STOP | SERVICE_QUERY_STATUS);
        SERVICE_STATUS status{};
        return service && ControlService(service.get(), SERVICE_CONTROL_STOP, &status) && waitFor(service.get(), SERVICE_STOPPED);
    }
    bool install(const std::string &name, const std::string &displayName, const std::string &program) override
    {
        const ScHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT | SC_MANAGER_CREATE_SERVICE));
        if (!manager)
            return false;
        const std::wstring command = L"\"" + win32::toWide(program) + L"\"";
        // No account given: LocalSystem.
        const ScHandle service(CreateServiceW(manager.get(), win32::toWide(name).c_str(), win32::toWide(displayName).c_str(),
                                              SERVICE_ALL_ACCESS, SERVICE_WIN32_OWN_PROCESS, SERVICE_AUTO_START,
                                              SERVICE_ERROR_NORMAL, command.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr));
        if (!service)
            return false;
        // The service's lines in the event log read as they were written only with its messages.
        if (win32::registerEventSource(win32::toWide(name), win32::toWide(program)))
            return true;
        DeleteService(service.get());
        return false;
    }
    bool uninstall(const std::string &name) override
    {
        const ScHandle service = openService(name, DELETE);
        return service && DeleteService(service.get()) && win32::unregisterEventSource(win32::toWide(name));
    }
};

} // namespace

std::unique_ptr<ServiceControl> openServiceControl(std::string &error)
{
    const ScHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
    if (!manager) {
        error = "cannot reach the service control manager";
        return nullptr;
    }
    return std::make_unique<Win32ServiceControl>();
}

} // namespace quaylo::platform
