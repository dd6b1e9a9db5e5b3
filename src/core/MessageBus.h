#pragma once

#include <QObject>

#include <cstdint>
#include <functional>

namespace quaylo {

// One bus message: the code, two parameters (always 0 on the bus) and the result, which a
// listener sets to 1 to veto.
struct TMessage
{
    std::uint32_t Msg = 0;
    std::int32_t WParam = 0;
    std::int32_t LParam = 0;
    std::int32_t Result = 0;
};

// The vocabulary of the application message bus.
namespace bus {
enum Code : std::uint32_t {
    ShutdownNow = 1,
    RestartNow = 2,
    LogOffNow = 3,
    QueryShutdown = 4,
    QueryRestart = 5,
    QueryLogOff = 6,
    CloseCustomerWindows = 7,
    QuitProgram = 8,
    ProfileApplied = 9,
    SessionEnded = 10,
    ScreenSaverStarted = 11,
    ScreenSaverStopped = 12,
    CancelAllPrintJobs = 14,
    CancelPausedPrintJobs = 15,
    InstallHookRequest = 27,
    RemoveHookRequest = 28,
    SessionStarted = 30,
    BillableSessionEnded = 31,
    SessionCostChanged = 32,
    CoinCreditChanged = 33,
    LogonScreenShown = 34,
    LogonScreenHidden = 35,
    ServerConnected = 39,
    ServerDisconnected = 40,
    LogonScreenShownLast = 41,
    LogonScreenHiddenFirst = 42,
    InstallKeyboardHook = 43,
    RemoveKeyboardHook = 44,
    RegistrationChanged = 45,
    RemovableMediumBlocked = 46,
    RemovableMediumReleased = 47,
    LanguageChanged = 48,
    BlockCtrlAltDel = 50,
    AllowCtrlAltDel = 51,
    MoneyIntakeChanged = 52, // the coin machine stopped or resumed taking money (its journal)
    SystemActionFailed = 53, // a shutdown, restart or log-off did not happen: take the terminal back
};
} // namespace bus

// A listener on the process-wide bus. Listeners hear broadcasts in the order of their creation.
class TvnMessageMonitor : public QObject
{
public:
    explicit TvnMessageMonitor(QObject *owner = nullptr);
    ~TvnMessageMonitor() override;

    std::function<void(TMessage &)> OnMessage;
};

// Calls every listener with one shared message record; returns false when any of them set the
// result to 1. A listener that throws ends the walk, and the exception goes no further.
// Listeners created during a broadcast are not called by it; listeners freed during it are
// skipped, and the walk goes on with the others.
bool BroadcastBusMessage(std::uint32_t code);

} // namespace quaylo
