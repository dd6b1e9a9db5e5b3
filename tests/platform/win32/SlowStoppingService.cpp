// A service that takes its time to stop and asks for an absurd wait while it does: the stop
// waits of the service control must not take that hint at its word.
#include <windows.h>

namespace {

SERVICE_STATUS_HANDLE g_status = nullptr;
HANDLE g_stop = nullptr;

void report(DWORD state, DWORD waitHint, DWORD checkPoint)
{
    SERVICE_STATUS status{};
    status.dwServiceType = SERVICE_WIN32_OWN_PROCESS;
    status.dwCurrentState = state;
    status.dwControlsAccepted = state == SERVICE_RUNNING ? SERVICE_ACCEPT_STOP : 0;
    status.dwWaitHint = waitHint;
    status.dwCheckPoint = checkPoint;
    SetServiceStatus(g_status, &status);
}

DWORD WINAPI control(DWORD code, DWORD, void *, void *)
{
    if (code == SERVICE_CONTROL_STOP)
        SetEvent(g_stop);
    return NO_ERROR;
}

void WINAPI serviceMain(DWORD, wchar_t **)
{
    g_status = RegisterServiceCtrlHandlerExW(L"QuayloSlowService", &control, nullptr);
    report(SERVICE_RUNNING, 0, 0);
    WaitForSingleObject(g_stop, INFINITE);
    report(SERVICE_STOP_PENDING, 0xFFFFFFFF, 1); // about 50 days
    Sleep(1000);
    report(SERVICE_STOPPED, 0, 0);
}

} // namespace

int main()
{
    g_stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    wchar_t name[] = L"QuayloSlowService";
    SERVICE_TABLE_ENTRYW table[] = {{name, &serviceMain}, {nullptr, nullptr}};
    return StartServiceCtrlDispatcherW(table) ? 0 : 1;
}
