#pragma once

#include "core/Component.h"
#include "core/MessageBus.h"
#include "kiosk/DialogTypes.h"
#include "kiosk/LanguageTexts.h"
#include "kiosk/MakerWebCalls.h"
#include "lockdown/BrowserTraceCleaner.h"
#include "lockdown/TComponentUSB.h"
#include "lockdown/TvnLogOut.h"
#include "lockdown/TvnPassword.h"
#include "lockdown/TvnProgramControl.h"
#include "lockdown/TvnSecurity.h"
#include "lockdown/TvnSystem.h"
#include "lockdown/TvnWinLock.h"
#include "lockdown/TvnWindowSecurity.h"
#include "payment/AcceptorPolicy.h"
#include "payment/TCCTalkAcceptor.h"
#include "payment/TCoinMachine.h"
#include "platform/BrowserTraces.h"
#include "platform/Drives.h"
#include "platform/Spooler.h"
#include "platform/WindowSystem.h"
#include "printing/TvnPrintersMonitor.h"
#include "profile/TMervaneDocument.h"
#include "profile/TvnSystemWinSecurityManager.h"
#include "protocol/LocalServiceLink.h"
#include "protocol/TRemoteClient.h"
#include "settings/TvnLocalConfig.h"

#include <QSocketNotifier>
#include <QTimer>

#include <functional>
#include <memory>

namespace quaylo {

// The kiosk's data module: every non-visual component, their wiring, and the decisions that
// involve several of them. Windows reach it through its components and its hooks; what a window
// must do for it (showing a message box, printing a receipt) comes in through the hooks below,
// so the module itself needs no display.
class TdmModule : public Component
{
public:
    // registry: the settings store (the machine's when null); texts: the language files.
    explicit TdmModule(QObject *owner = nullptr, std::shared_ptr<platform::Registry> registry = nullptr,
                       LanguageTexts *texts = nullptr);
    ~TdmModule() override;

    TvnLocalConfig LocalConfig;
    TMervaneDocument MervaneDocument;
    TRemoteClient RemoteClient;
    TCoinMachine CoinMachine;
    LocalServiceLink ServiceLink;
    QTimer Timer;      // shows a staff message, outside the network event
    QTimer TimerError; // shows a server error, likewise
    // Before the module's own bus listener: on bus 9 the lock takes the profile's keys first, and
    // the module then restores the full lock while the logon screen is shown.
    TvnWinLock WinLock;
    TvnPassword TerminatePassword; // the hot key opens the terminate dialog (ShowTerminate)
    TvnMessageMonitor MessageMonitor;
    TvnLogOut LogOut;          // the end of a session: clean-up, jobs, system action
    TvnSystem SystemEvents;    // the profile's scheduled actions
    // Takes the profile's policy checks; only the service, which knows the kiosk's account, applies them.
    TvnSystemWinSecurityManager SystemWinSecurityManager;
    TComponentUSB USBLock;     // removable media: a block on bus 46, its end on 47
    TvnSecurity Security;      // the CD drives' eject lock, and the profile passed to the locks
    MakerWebCalls WebCalls;
    TCCTalkAcceptor CoinAcceptor;
    TCCTalkAcceptor BillAcceptor;
    AcceptorPolicy Acceptors{CoinAcceptor, BillAcceptor, CoinMachine, RemoteClient, LocalConfig};

    // Hooks filled by the program's windows.
    std::function<int(const QString &text, DialogKind kind, DialogButtons buttons)> ShowDialog;
    std::function<void(const QString &code, Currency credit)> PrintCodeReceipt;
    std::function<void()> NormalizeDeviceAmount; // the logon screen's zero step
    std::function<void()> Quit;                   // ends the program (bus 8)
    std::function<void()> ShowAboutItem;          // the maker's server asked for the About item
    std::function<void()> ShowTerminate;          // the administrator's terminate dialog (its hot key)

    // The window manager, for a desktop that has windows to watch (none in tests without one).
    void setWindowSystem(std::unique_ptr<platform::WindowSystem> system);
    TvnWindowSecurity *WindowSecurity() const { return m_windowSecurity.get(); }
    // The companion program's watchdog, on that desktop.
    TvnProgramControl *ProgramControl() const { return m_programControl.get(); }
    // The browser clean-up of the logout and the scheduled actions (none in tests without one).
    void setBrowserTraces(std::unique_ptr<platform::BrowserTraces> traces);
    BrowserTraceCleaner *TraceCleaner() const { return m_traceCleaner.get(); }
    // The print control on the system's spooler (none in tests without one).
    void setSpooler(std::unique_ptr<platform::Spooler> spooler);
    // The account whose print jobs a thin client's print control takes: this program's, unless
    // the kiosk runs under an account of its own for the customer's. Before setSpooler().
    void setCustomerAccount(QString account) { m_customerAccount = std::move(account); }
    // The drives for the media locks; none: media are not watched and no CD drive is locked.
    void setDrives(std::unique_ptr<platform::Drives> drives);
    TvnQuayloPrintersMonitor *PrintersMonitor() const { return m_printersMonitor.get(); }

    // Starts the companion's watchdog, the window manager, and the links to the service and to
    // the server, each with one attempt at once.
    void Start();
    // The language the customer starts in (the local setting; blank is English).
    void UseDefaultLanguage();

    void Loaded() override;

private:
    QString customerAccount() const;
    void DataModuleCreate();
    void LocalConfigChange();
    // The terminate hot key and the password digest, from the local settings.
    void copyTerminatePassword();
    void MervaneDocumentUpdate();
    void RemoteClientXMLProfile();
    void RemoteClientRegister(bool registered);
    void RemoteClientError(TvnError error);
    void RemoteClientNewMessage(const TMessageRec &message);
    void RemoteClientNewPrepaidCodeCreated(const TQuayloCode &code);
    void TimerTimer();
    void TimerErrorTimer();
    void MessageMonitorMessage(TMessage &message);
    // Carries out a job command of the print control and reports it to the service.
    void PrintersMonitorControlJob(const QString &printerName, quint32 jobId, quint32 command);

    LanguageTexts &m_texts;
    QString m_customerAccount;
    QString m_pendingMessage;
    QString m_pendingError;
    bool m_logonScreenShown = false;
    std::unique_ptr<platform::WindowSystem> m_windowSystem;
    std::unique_ptr<TvnWindowSecurity> m_windowSecurity;
    std::unique_ptr<TvnProgramControl> m_programControl;
    std::unique_ptr<QSocketNotifier> m_desktopChanges; // the window system's change signal
    std::unique_ptr<platform::Drives> m_drives;
    std::unique_ptr<QSocketNotifier> m_driveChanges;
    std::unique_ptr<BrowserTraceCleaner> m_traceCleaner;
    std::unique_ptr<TvnQuayloPrintersMonitor> m_printersMonitor;
    std::unique_ptr<TvnPrintControl> m_printControl; // the module's own, for the commands
};

} // namespace quaylo
