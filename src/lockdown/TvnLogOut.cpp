#include "lockdown/TvnLogOut.h"

#include "core/Events.h"
#include "core/SystemActions.h"
#include "lockdown/BrowserTraceCleaner.h"
#include "lockdown/LockdownLog.h"
#include "profile/TMervaneDocument.h"
#include "protocol/TRemoteClient.h"

namespace quaylo {

TvnLogOut::TvnLogOut(QObject *owner) : TvnComponent(owner) {}

void TvnLogOut::HandleBusMessage(TMessage &message)
{
    TvnComponent::HandleBusMessage(message);
    if (message.Msg == bus::SessionEnded)
        run();
}

void TvnLogOut::ApplyProfile()
{
    if (const TMervane *profile = profileOf(m_remoteClient))
        LogOut = profile->Logout;
}

void TvnLogOut::run()
{
    const TLogout options = LogOut; // a profile arriving meanwhile does not change this sequence
    if (m_cleaner)
        m_cleaner->Clear(options.ClearCookies, options.ClearCache, options.ClearHistory, options.ClearTypedUrls);
    // Closing the windows ends the browser, whose profile is cleaned only then.
    if (options.CloseWindows)
        BroadcastBusMessage(bus::CloseCustomerWindows);
    if (m_cleaner)
        m_cleaner->WhenSettled([options] { finish(options); });
    else
        finish(options);
}

void TvnLogOut::finish(const TLogout &options)
{
    switch (options.PrintJobsAction) {
    case patCancelAll: BroadcastBusMessage(bus::CancelAllPrintJobs); break;
    case patCancelPaused: BroadcastBusMessage(bus::CancelPausedPrintJobs); break;
    default: break;
    }
    switch (options.SystemAction) {
    case satShutdown: ShutdownWindows(); break;
    case satRestart: RestartWindows(); break;
    case satLogOff: LogOffWindows(); break;
    default: break; // satNone, satCloseClient
    }
}

} // namespace quaylo
