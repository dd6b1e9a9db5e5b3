// quaylo: the kiosk program the customer sees.

#include "core/CoreLog.h"
#include "core/Events.h"
#include "core/MessageBus.h"
#include "core/SystemActions.h"
#include "kiosk/KioskLog.h"
#include "kiosk/LanguageTexts.h"
#include "kiosk/MakerWebCalls.h"
#include "kiosk/SessionEndWatch.h"
#include "kiosk/SystemScreenSaverGuard.h"
#include "kiosk/TdmModule.h"
#include "kiosk/windows/AfterFirstPaint.h"
#include "kiosk/windows/GeometryDump.h"
#include "kiosk/windows/KioskWindowStack.h"
#include "kiosk/windows/SessionWindows.h"
#include "kiosk/windows/TfrmLog.h"
#include "lockdown/ServiceBrowserTraces.h"
#include "lockdown/ServiceProcesses.h"
#include "lockdown/TvnApplicationEvents.h"
#include "payment/MoneyJournal.h"
#include "platform/BrowserTraces.h"
#include "platform/Drives.h"
#include "platform/KeyboardHook.h"
#include "platform/ProcessList.h"
#include "platform/ScreenSaverControl.h"
#include "platform/Spooler.h"
#include "platform/SystemIdentity.h"
#include "platform/WindowStacking.h"
#include "platform/WindowSystem.h"
#include "printing/ServiceSpooler.h"
#include "protocol/AccountRequestClient.h"

#include <QApplication>
#include <QSessionManager>
#include <QTimer>

#include <cstdio>
#include <limits>
#include <memory>

using namespace quaylo;

namespace {
// Held while the kiosk runs; a second start ends at once, before any window exists.
constexpr char kInstanceName[] = "{7453B759-8482-4911-BBF7-130053AA1439}";
// How long the service's clean-up waits for a browser that still runs: less than the logout's own
// wait, so that its answer comes before the logout goes on without it.
constexpr int kServiceBrowserWaitMs = 12000;

// The kiosk's start, comparable with the marks of the customer's processes.
std::uint64_t ownStartMark()
{
    const std::uint32_t self = static_cast<std::uint32_t>(QCoreApplication::applicationPid());
    for (const platform::AccountProcess &process : platform::processesOfThisAccount()) {
        if (process.pid == self)
            return process.started;
    }
    return std::numeric_limits<std::uint64_t>::max(); // not found: nothing counts as left behind
}

// A backend of the desktop the kiosk locks down: only on a real one (X11 or Windows), not on the
// offscreen platform of tests; when it cannot be had, the kiosk runs without and says so.
template <typename Backend, typename Opener>
std::unique_ptr<Backend> openOnDesktop(Opener open, const char *without)
{
    const QString platformName = QGuiApplication::platformName();
    if (platformName != u"xcb" && platformName != u"windows")
        return nullptr;
    std::string error;
    std::unique_ptr<Backend> backend = open(qEnvironmentVariable("DISPLAY").toStdString(), error);
    if (!backend)
        qCWarning(lcKiosk).noquote() << without << QString::fromStdString(error);
    return backend;
}
} // namespace

int main(int argc, char **argv)
{
    std::string lockError;
    const auto instance = platform::acquireInstanceLock(kInstanceName, lockError);
    if (!instance) {
        if (lockError.empty())
            return 0; // the kiosk runs already
        std::fprintf(stderr, "quaylo: cannot start: %s\n", lockError.c_str());
        return 1;
    }

    useLogFormat();
    useLogFile(QStringLiteral("Quaylo"));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quaylo"));
    QApplication::setQuitOnLastWindowClosed(false);

    QString failure;
    try {
        // The process's keyboard hook and key stream, before any window.
        auto keyboardHook = openOnDesktop<platform::KeyboardHook>(platform::openKeyboardHook, "no keyboard hook, no key is blocked:");
        TvnApplicationEvents applicationEvents(std::move(keyboardHook));
        applicationEvents.Loaded();

        LanguageTexts &texts = languageTexts();
        TdmModule module(nullptr, nullptr, &texts);
        // Money is taken only with a journal that keeps it through a crash; without one the start fails.
        module.CoinMachine.setJournal(std::make_shared<MoneyJournal>(MoneyJournal::defaultPath()));
        // For tests and technicians: a shorter reconnect interval than the 10 s of service.
        bool shortened = false;
        const int reconnectMs = qEnvironmentVariableIntValue("QUAYLO_RECONNECT_MS", &shortened);
        if (shortened && reconnectMs > 0)
            module.RemoteClient.setReconnectInterval(reconnectMs);
        module.Loaded();
        // Run under an account of its own, the kiosk may not touch the customer's programs, files
        // and print jobs: the service does that for it.
        const std::optional<AccountRequestClient> service = AccountRequestClient::forThisKiosk();
        auto windowSystem = openOnDesktop<platform::WindowSystem>(platform::openWindowSystem,
                                                                  "no window manager, foreign windows stay:");
        if (service) {
            qCInfo(lcKiosk).noquote() << "runs apart from the customer's account" << module.LocalConfig.KioskAccount()
                                      << "; the terminal service acts on it";
            const ServiceProcesses customerPrograms(*service);
            module.setWindowSystem(customerPrograms.wrap(std::move(windowSystem)));
            if (TvnWindowSecurity *windows = module.WindowSecurity())
                windows->Leftovers().setProcessList([customerPrograms] { return customerPrograms.list(); },
                                                    ownStartMark);
            module.setBrowserTraces(
                std::make_unique<ServiceBrowserTraces>(service->socketPath(), kServiceBrowserWaitMs));
            module.setCustomerAccount(module.LocalConfig.KioskAccount());
        } else {
            module.setWindowSystem(std::move(windowSystem));
            if (TvnWindowSecurity *windows = module.WindowSecurity()) {
                // An administrator's account runs more than what a session left behind.
                if (platform::isAdministrator())
                    qCInfo(lcKiosk) << "run by an administrator: the programs a session leaves running are not ended";
                else
                    windows->Leftovers().setProcessList(platform::processesOfThisAccount);
            }
            module.setBrowserTraces(platform::openBrowserTraces(std::string()));
        }
        // The system's drive and print services can take a while to answer: they are reached
        // once the logon screen shows, before the links start.
        const auto openSystemServices = [&module, &service] {
            std::string drivesError;
            auto drives = platform::openDrives(drivesError);
            if (!drives)
                qCWarning(lcKiosk).noquote() << "no media locks, removable media are not watched:" << QString::fromStdString(drivesError);
            module.setDrives(std::move(drives));
            if (service) {
                module.setSpooler(std::make_unique<ServiceSpooler>(*service));
                return;
            }
            std::string spoolerError;
            auto spooler = platform::openSpooler(spoolerError);
            if (!spooler)
                qCWarning(lcKiosk).noquote() << "no print control, jobs print unchecked:" << QString::fromStdString(spoolerError);
            module.setSpooler(std::move(spooler));
        };
        TfrmLog logon(module, texts);
        SystemScreenSaverGuard systemScreenSaver(
            openOnDesktop<platform::ScreenSaverControl>(platform::openScreenSaverControl,
                                                        "the system's screen saver may start over the kiosk:"),
            logon.ScreenSaver());
        module.NormalizeDeviceAmount = [&logon] { logon.NormalizeDeviceAmount(Currency()); };
        module.Quit = [] {
            SetShuttingDown(true);
            QApplication::quit();
        };

        // The kiosk's windows above every foreign window, in their layers.
        auto stackingBackend =
            openOnDesktop<platform::WindowStacking>(platform::openWindowStacking, "the kiosk's windows cannot be kept on top:");
        KioskWindowStack stack(std::move(stackingBackend));
        stack.add(&logon, KioskWindowStack::LogonScreen);

        // The session ending under the kiosk: the bar's reaction (bus 1), then a clean end, so the
        // journal and the links close as at any other end. Windows asks first and is let through.
        const auto endWithSession = [] {
            BroadcastBusMessage(bus::ShutdownNow);
            QCoreApplication::quit();
        };
        SessionEndWatch sessionEnd(endWithSession);
        QObject::connect(&app, &QGuiApplication::commitDataRequest, &app,
                         [](QSessionManager &) { BroadcastBusMessage(bus::ShutdownNow); });

        // For tests, the demo and technicians: where each named control is on the screen.
        std::unique_ptr<GeometryDump> geometry;
        if (const QString path = qEnvironmentVariable("QUAYLO_GEOMETRY_FILE"); !path.isEmpty())
            geometry = std::make_unique<GeometryDump>(path);

        BroadcastBusMessage(bus::InstallKeyboardHook);
        BroadcastBusMessage(bus::LanguageChanged);
        // The logon screen first; the rest of the windows and the links once it is on the screen.
        std::unique_ptr<SessionWindows> sessionWindows;
        AfterFirstPaint started(logon, [&] {
            qCInfo(lcKiosk) << "the logon screen is shown";
            try {
                openSystemServices();
                sessionWindows = std::make_unique<SessionWindows>(module, texts, stack);
                module.Start();
            } catch (...) {
                failure = currentExceptionText();
            }
            if (!failure.isEmpty())
                QCoreApplication::exit(1); // a start-up failure, reported below
        });
        logon.show();
        const int exitCode = QApplication::exec();
        sessionWindows.reset(); // before the windows and the module they use
        if (failure.isEmpty())
            return exitCode;
    } catch (const std::exception &error) {
        failure = QString::fromLocal8Bit(error.what());
    } catch (...) {
        failure = QStringLiteral("unknown error");
    }
    // A start-up failure ends the program after reporting it to the maker's server, waiting a
    // few seconds at most for that.
    std::fprintf(stderr, "quaylo: cannot start: %s\n", qPrintable(failure));
    TvnLocalConfig config;
    MakerWebCalls report;
    report.setServer(config.WebServer());
    report.OnReportDone = [] { QCoreApplication::quit(); };
    if (report.SendErrorReport(failure)) {
        QTimer::singleShot(5000, &app, &QCoreApplication::quit);
        QApplication::exec();
    }
    return 1;
}
