#include "lockdown/TvnScreenSaver.h"

#include "core/Events.h"
#include "core/SystemActions.h"
#include "lockdown/LockdownLog.h"
#include "profile/TMervaneDocument.h"
#include "protocol/TRemoteClient.h"

#include <QDeadlineTimer>
#include <QRandomGenerator>

#include <algorithm>
#include <limits>

namespace quaylo {

TvnScreenSaver::TvnScreenSaver(QObject *owner)
    : TvnComponent(owner), Clock([] { return QDeadlineTimer::current().deadline(); })
{
    m_idleTimer.setSingleShot(true);
    connect(&m_idleTimer, &QTimer::timeout, this, [this] { swallowExceptions(lcLockdown(), [this] { Tick(); }); });
    connect(&m_navigateTimer, &QTimer::timeout, this, [this] { swallowExceptions(lcLockdown(), [this] { navigate(); }); });
}

void TvnScreenSaver::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (!enabled) {
        if (m_running)
            Reset(); // ends it; the wait does not restart while disabled
        m_idleTimer.stop();
        m_navigateTimer.stop();
    } else if (!m_running) {
        // Already running, it goes on; only a stopped one waits for the idle time.
        m_lastActivity = Clock();
        waitForTheRest();
    }
}

void TvnScreenSaver::setIdleTime(int ms)
{
    m_idleTime = ms;
    if (m_idleTimer.isActive())
        waitForTheRest();
}

void TvnScreenSaver::Tick()
{
    if (!m_enabled || m_running)
        return;
    if (Clock() - m_lastActivity >= m_idleTime)
        start();
    else
        waitForTheRest();
}

void TvnScreenSaver::waitForTheRest()
{
    const qint64 rest = std::max<qint64>(0, m_idleTime - (Clock() - m_lastActivity));
    m_idleTimer.start(static_cast<int>(std::min<qint64>(rest, std::numeric_limits<int>::max())));
}

void TvnScreenSaver::start()
{
    m_running = true;
    m_index = 0;
    if (HideMouse)
        raiseEvent(OnPointerVisibility, false);
    SetSystemScreensaverAllowed(SystemScreensaver);
    if (m_cleaner)
        m_cleaner->Clear(ClearCookies, ClearCache, ClearHistory, ClearTypedUrls);
    if (CloseWindows)
        BroadcastBusMessage(bus::CloseCustomerWindows);
    BroadcastBusMessage(bus::ScreenSaverStarted);
    raiseEvent(OnStart, *this);
    m_idleTimer.stop();
    if (NavigateUrls.isEmpty()) {
        // Nothing to step through: no timer wakes the program until someone comes.
        navigateHome();
        return;
    }
    navigate();
    m_navigateTimer.start();
}

void TvnScreenSaver::navigate()
{
    if (NavigateUrls.isEmpty())
        return;
    const auto count = static_cast<int>(NavigateUrls.size());
    if (Random) {
        raiseEvent(OnNavigate, *this, NavigateUrls.at(QRandomGenerator::global()->bounded(count)));
        return;
    }
    raiseEvent(OnNavigate, *this, NavigateUrls.at(m_index % count));
    m_index = (m_index + 1) % count;
}

void TvnScreenSaver::navigateHome()
{
    if (const TMervane *profile = profileOf(m_remoteClient))
        raiseEvent(OnNavigate, *this, profile->Skin.BrowserSkin.Startpage);
}

void TvnScreenSaver::Reset()
{
    m_lastActivity = Clock();
    m_navigateTimer.stop();
    if (m_running) {
        m_running = false;
        if (HideMouse)
            raiseEvent(OnPointerVisibility, true);
        SetSystemScreensaverAllowed(false);
        m_index = 0;
        BroadcastBusMessage(bus::ScreenSaverStopped);
        navigateHome();
        raiseEvent(OnEnd, *this);
    }
    // A wait under way stays: when it ends, it looks again and waits for the rest.
    if (m_enabled && !m_idleTimer.isActive())
        waitForTheRest();
}

void TvnScreenSaver::ApplyProfile()
{
    const TMervane *profile = profileOf(m_remoteClient);
    if (!profile)
        return;
    const TScreensaver &section = profile->Screensaver;
    setIdleTime(section.IdleTime);
    setInterval(section.Interval);
    Random = section.Random;
    Fullscreen = section.Fullscreen;
    ReturnHomepage = section.ReturnHomepage;
    HideMouse = section.HideMouse;
    SystemScreensaver = section.SystemScreensaver;
    ClearCookies = section.ClearCookies;
    ClearCache = section.ClearCache;
    ClearHistory = section.ClearHistory;
    ClearTypedUrls = section.ClearTypedUrls;
    CloseWindows = section.CloseWindows;
    CheckDirectInput = section.CheckDirectInput;
    NavigateUrls = section.NavigateUrls;
    setEnabled(section.Enabled);
}

} // namespace quaylo
