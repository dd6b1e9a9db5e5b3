#include "kiosk/TdmModule.h"

#include "core/Events.h"
#include "kiosk/KioskLog.h"
#include "kiosk/ServerErrorTexts.h"
#include "platform/SystemIdentity.h"
#include "platform/Taskbar.h"

#include <QCoreApplication>
#include <QDir>

namespace quaylo {

namespace {
constexpr int kDeferMs = 10; // long enough to leave the network event before a modal box opens
constexpr int kWindowManagerIntervalMs = 100;
constexpr int kWatchdogIntervalMs = 100;
constexpr int kCompanionPingTimeoutMs = 3000;
constexpr int kLastMessagesFlushMs = 1000; // the kiosk's end waits no longer for the service
const QString kCompanionTitle = QStringLiteral("{6BC35704-7B30-4F09-8B49-20151EAF8E1D}");
} // namespace

TdmModule::TdmModule(QObject *owner, std::shared_ptr<platform::Registry> registry, LanguageTexts *texts)
    : Component(owner), LocalConfig(nullptr, std::move(registry)), m_texts(texts ? *texts : languageTexts())
{
    LocalConfig.setTerminalType(ttPrepaidPinKiosk);
    LocalConfig.OnChange = [this](TvnLocalConfig &) { LocalConfigChange(); };
    MervaneDocument.OnUpdate = [this](TMervaneDocument &) { MervaneDocumentUpdate(); };

    RemoteClient.setActive(false);
    RemoteClient.setTerminalType(ttPrepaidPinKiosk);
    RemoteClient.setMervaneDocument(&MervaneDocument);
    RemoteClient.setCoinMachine(&CoinMachine);
    RemoteClient.setLocalConfig(&LocalConfig);
    // The components' events catch what their listeners throw. The windows subscribe to the
    // server's answers they show themselves.
    RemoteClient.OnXMLProfile = [this](TRemoteClient &, const QString &) { RemoteClientXMLProfile(); };
    RemoteClient.OnRegister = [this](TRemoteClient &, bool registered) { RemoteClientRegister(registered); };
    RemoteClient.OnError = [this](TRemoteClient &, TvnError error) { RemoteClientError(error); };
    RemoteClient.OnNewMessage = [this](TRemoteClient &, const TMessageRec &message) {
        RemoteClientNewMessage(message);
    };
    RemoteClient.OnNewPrepaidCodeCreated = [this](TRemoteClient &, const TQuayloCode &code) {
        RemoteClientNewPrepaidCodeCreated(code);
    };
    WebCalls.OnShowAbout = [this] { raiseEvent(ShowAboutItem); };
    TerminatePassword.OnExecute = [this](TvnPassword &) { raiseEvent(ShowTerminate); };

    CoinMachine.setRemoteClient(&RemoteClient);
    WinLock.setRemoteClient(&RemoteClient);
    LogOut.setRemoteClient(&RemoteClient);
    LogOut.LogOut.PrintJobsAction = patCancelAll;
    SystemEvents.setRemoteClient(&RemoteClient);
    SystemWinSecurityManager.setRemoteClient(&RemoteClient);
    USBLock.setRemoteClient(&RemoteClient);
    USBLock.OnBlockBegin = [](TComponentUSB &) { BroadcastBusMessage(bus::RemovableMediumBlocked); };
    USBLock.OnBlockEnd = [](TComponentUSB &) { BroadcastBusMessage(bus::RemovableMediumReleased); };
    Security.setRemoteClient(&RemoteClient);
    Security.setComponentUSB(&USBLock);
    Security.setWinLock(&WinLock);
    ServiceLink.setRemoteClient(&RemoteClient);
    ServiceLink.setLocalConfig(&LocalConfig);

    Timer.setInterval(kDeferMs);
    Timer.setSingleShot(true);
    connect(&Timer, &QTimer::timeout, this, [this] { swallowExceptions(lcKiosk(), [this] { TimerTimer(); }); });
    TimerError.setInterval(kDeferMs);
    TimerError.setSingleShot(true);
    connect(&TimerError, &QTimer::timeout, this, [this] { swallowExceptions(lcKiosk(), [this] { TimerErrorTimer(); }); });
    MessageMonitor.OnMessage = [this](TMessage &message) { swallowExceptions(lcKiosk(), [this, &message] { MessageMonitorMessage(message); }); };
}

TdmModule::~TdmModule()
{
    // Ctrl+Alt+Del is wanted on again, through the local link while it is still up; the event
    // loop has ended, so the message is written out here before the link closes.
    BroadcastBusMessage(bus::AllowCtrlAltDel);
    ServiceLink.Flush(kLastMessagesFlushMs);
    // The CD drives are opened again while their drives are still there.
    Security.setCdLock(false);
    Security.setDrives(nullptr);
    USBLock.setDrives(nullptr);
    // The watchers it pokes go before the window system does.
    if (m_windowSystem)
        m_windowSystem->setChangeListener({});
}

void TdmModule::Loaded()
{
    Component::Loaded();
    LocalConfig.Loaded();
    RemoteClient.Loaded();
    WinLock.Loaded();
    Security.Loaded();
    CoinAcceptor.Loaded();
    BillAcceptor.Loaded();
    DataModuleCreate();
}

void TdmModule::DataModuleCreate()
{
    swallowExceptions(lcKiosk(), [this] {
        m_texts.SetLanguage(QStringLiteral("English"));
        copyTerminatePassword();
        Acceptors.Configure();
    });
}

void TdmModule::setWindowSystem(std::unique_ptr<platform::WindowSystem> system)
{
    if (m_windowSystem)
        m_windowSystem->setChangeListener({});
    m_desktopChanges.reset();
    m_windowSecurity.reset();
    m_programControl.reset();
    m_windowSystem = std::move(system);
    if (!m_windowSystem)
        return;
    m_windowSecurity = std::make_unique<TvnWindowSecurity>(*m_windowSystem);
    m_windowSecurity->setRemoteClient(&RemoteClient);
    m_windowSecurity->setInterval(kWindowManagerIntervalMs);
    m_windowSecurity->Loaded();
    Security.setWindowSecurity(m_windowSecurity.get());
    m_programControl = std::make_unique<TvnProgramControl>(m_windowSystem.get());
    m_programControl->setInterval(kWatchdogIntervalMs);
    m_programControl->WinTitle = kCompanionTitle;
    m_programControl->ControlWinResponding = false;
    m_programControl->WinRespondingTimeout = kCompanionPingTimeoutMs;
    m_programControl->ExeName = m_programControl->DefaultExeName = QDir(QCoreApplication::applicationDirPath())
        .filePath(QString::fromStdString(platform::companionProgramFileName()));

    // Where the desktop signals its changes, both look in bursts after a change instead of ten
    // times a second for ever: an idle terminal does not wake.
    const int changes = m_windowSystem->changeDescriptor();
    if (changes < 0)
        return;
    m_windowSecurity->Windows().setChangeDriven(true);
    m_programControl->setChangeDriven(true);
    // Whichever of them reads a change, both hear of it.
    m_windowSystem->setChangeListener([this] {
        m_windowSecurity->Windows().Poke();
        m_programControl->Poke();
    });
    m_desktopChanges = std::make_unique<QSocketNotifier>(changes, QSocketNotifier::Read);
    connect(m_desktopChanges.get(), &QSocketNotifier::activated, this, [this] {
        swallowExceptions(lcKiosk(), [this] {
            // The look takes what was signalled, or the signal would come again at once.
            if (m_windowSecurity->Active())
                m_windowSecurity->Windows().Update();
            else
                m_windowSystem->topLevelWindows();
        });
    });
}

void TdmModule::setBrowserTraces(std::unique_ptr<platform::BrowserTraces> traces)
{
    LogOut.setTraceCleaner(nullptr);
    SystemEvents.setTraceCleaner(nullptr);
    m_traceCleaner.reset();
    if (!traces)
        return;
    m_traceCleaner = std::make_unique<BrowserTraceCleaner>(std::move(traces));
    LogOut.setTraceCleaner(m_traceCleaner.get());
    SystemEvents.setTraceCleaner(m_traceCleaner.get());
}

void TdmModule::setDrives(std::unique_ptr<platform::Drives> drives)
{
    m_driveChanges.reset();
    m_drives = std::move(drives);
    USBLock.setDrives(m_drives.get());
    Security.setDrives(m_drives.get());
    if (!m_drives)
        return;
    if (const int changes = m_drives->changeDescriptor(); changes >= 0) {
        m_driveChanges = std::make_unique<QSocketNotifier>(changes, QSocketNotifier::Read);
        connect(m_driveChanges.get(), &QSocketNotifier::activated, this,
                [this] { swallowExceptions(lcKiosk(), [this] { m_drives->takeChanges(); }); });
    }
    USBLock.Loaded(); // a medium already inserted blocks at once
}

void TdmModule::setSpooler(std::unique_ptr<platform::Spooler> spooler)
{
    m_printControl.reset();
    m_printersMonitor.reset();
    if (!spooler)
        return;
    // The thin-client flag and the user are read once, when the control is made.
    m_printersMonitor =
        std::make_unique<TvnQuayloPrintersMonitor>(std::move(spooler), LocalConfig.ThinClient(), customerAccount());
    m_printersMonitor->setRemoteClient(&RemoteClient);
    m_printersMonitor->OnControlJob = [this](const QString &printer, quint32 jobId, quint32 command) {
        swallowExceptions(lcKiosk(), [&] { PrintersMonitorControlJob(printer, jobId, command); });
    };
    m_printControl = std::make_unique<TvnPrintControl>(m_printersMonitor->Spooler());
    m_printersMonitor->setActive(true);
}

QString TdmModule::customerAccount() const
{
    return m_customerAccount.isEmpty() ? QString::fromStdString(platform::userName()) : m_customerAccount;
}

void TdmModule::PrintersMonitorControlJob(const QString &printerName, quint32 jobId, quint32 command)
{
    const QString userFilter = LocalConfig.ThinClient() ? customerAccount() : QString();
    if (m_printControl)
        swallowExceptions(lcKiosk(), [&] { m_printControl->Execute(printerName, userFilter, jobId, command); });
    // The service repeats the command with its own rights (a paused printer, another user's job).
    ServiceLink.SendPrintCommand(printerName, userFilter, static_cast<qint32>(jobId), static_cast<TPrintCommand>(command));
}

void TdmModule::Start()
{
    if (m_programControl)
        m_programControl->setEnabled(true);
    if (m_windowSecurity)
        m_windowSecurity->setActive(true);
    ServiceLink.Start();
    RemoteClient.setActive(true);
    RemoteClient.CheckConnection(); // the first attempt at once rather than after a reconnect interval
}

void TdmModule::UseDefaultLanguage()
{
    m_texts.SetLanguage(LocalConfig.QuayloDefaultLanguage());
}

void TdmModule::LocalConfigChange()
{
    RemoteClient.Reinitialize();
    copyTerminatePassword();
}

void TdmModule::copyTerminatePassword()
{
    TerminatePassword.Password.Enabled = true;
    TerminatePassword.Password.HotKey = static_cast<TShortCut>(LocalConfig.HotKey());
    TerminatePassword.Password.Password = LocalConfig.Password();
}

void TdmModule::RemoteClientRegister(bool)
{
    Acceptors.Switch();
    // The maker's calls repeat at each registration change until one run got both answers.
    WebCalls.setServer(LocalConfig.WebServer());
    WebCalls.Registered();
}

void TdmModule::MervaneDocumentUpdate()
{
    if (RemoteClient.SessionType() == stNone)
        UseDefaultLanguage();
}

void TdmModule::RemoteClientXMLProfile()
{
    if (!RemoteClient.Online())
        return;
    const TSecurity &security = MervaneDocument.Mervane().Security;
    ServiceLink.SendSecurity({security.NoShowDrives, security.DisabledDrives, security.WinSecurityIds,
                              security.WinSecurityByAccountType});
}

void TdmModule::RemoteClientError(TvnError error)
{
    const int key = serverErrorKey(error);
    const QString text = key == 0 ? QString() : m_texts.GetLanguageText(ServerErrorSection, key);
    if (text.trimmed().isEmpty())
        return;
    m_pendingError = text;
    TimerError.start();
}

void TdmModule::RemoteClientNewMessage(const TMessageRec &message)
{
    // A later message before the timer fires replaces the earlier one.
    m_pendingMessage = message.Text;
    Timer.start();
}

void TdmModule::RemoteClientNewPrepaidCodeCreated(const TQuayloCode &code)
{
    CoinMachine.RecordCode(code.Code, code.Credit);
    raiseEvent(PrintCodeReceipt, code.Code, code.Credit);
    raiseEvent(NormalizeDeviceAmount);
}

void TdmModule::TimerTimer()
{
    Timer.stop();
    if (ShowDialog)
        ShowDialog(m_pendingMessage, dkStaffMessage, dbOk);
}

void TdmModule::TimerErrorTimer()
{
    TimerError.stop();
    if (ShowDialog)
        ShowDialog(m_pendingError, dkError, dbOk);
}

void TdmModule::MessageMonitorMessage(TMessage &message)
{
    switch (message.Msg) {
    case bus::ShutdownNow:
    case bus::RestartNow:
    case bus::LogOffNow:
        RemoteClient.setActive(false);
        if (m_programControl)
            m_programControl->Stop();
        break;
    case bus::SystemActionFailed:
        // The system stayed up: back online, and the companion watched again.
        RemoteClient.setActive(true);
        RemoteClient.CheckConnection();
        if (m_programControl)
            m_programControl->setEnabled(true);
        break;
    case bus::QuitProgram:
        platform::showTaskbar(true); // the desktop is the staff's again
        if (m_programControl)
            m_programControl->Stop();
        raiseEvent(Quit);
        break;
    case bus::LogonScreenShown:
        // Everything locked while the screen is shown; a profile arriving meanwhile takes effect
        // when it goes, so nothing is opened and closed again on the way.
        m_logonScreenShown = true;
        WinLock.LockAll();
        Security.setLogonScreenShown(true);
        break;
    case bus::LogonScreenHidden:
        m_logonScreenShown = false;
        WinLock.ReleaseAll();
        USBLock.ApplyProfile();
        Security.setLogonScreenShown(false);
        break;
    case bus::SessionEnded:
    case bus::ScreenSaverStarted:
        UseDefaultLanguage();
        Acceptors.Switch();
        break;
    case bus::SessionStarted:
    case bus::ServerConnected:
    case bus::ServerDisconnected:
    case bus::MoneyIntakeChanged:
        Acceptors.Switch();
        break;
    default:
        break;
    }
}

} // namespace quaylo
