// quaylo: the kiosk program the customer sees.

#include "core/MessageBus.h"
#include "core/SystemActions.h"
#include "kiosk/LanguageTexts.h"
#include "kiosk/TdmModule.h"
#include "kiosk/windows/TfrmDialogs.h"
#include "kiosk/windows/TfrmLog.h"
#include "platform/SystemIdentity.h"

#include <QApplication>

using namespace quaylo;

namespace {
// Held while the kiosk runs; a second start ends at once, before any window exists.
constexpr char kInstanceName[] = "{7453B759-8482-4911-BBF7-130053AA1439}";
} // namespace

int main(int argc, char **argv)
{
    const auto instance = platform::acquireInstanceLock(kInstanceName);
    if (!instance)
        return 0;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quaylo"));
    QApplication::setQuitOnLastWindowClosed(false);

    try {
        LanguageTexts &texts = languageTexts();
        TdmModule module(nullptr, nullptr, &texts);
        module.Loaded();
        TfrmLog logon(module, texts);
        TfrmDialogs dialogs(texts);

        module.ShowDialog = [&dialogs](const QString &text, int kind, int buttons) {
            return dialogs.ShowDialog(text, kind, buttons);
        };
        module.NormalizeDeviceAmount = [&logon] { logon.NormalizeDeviceAmount(Currency()); };
        module.Quit = [] {
            SetShuttingDown(true);
            QApplication::quit();
        };
        // Still to come: the session bar and session windows, the receipt printer, the locks,
        // the acceptors and the program watchdog.

        BroadcastBusMessage(bus::InstallKeyboardHook);
        BroadcastBusMessage(bus::LanguageChanged);
        logon.show();
        module.Start();
        return QApplication::exec();
    } catch (...) {
        // A start-up failure ends the program; the error report to the maker's server is not
        // built yet.
        return 1;
    }
}
