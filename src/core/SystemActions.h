#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace quaylo {

// Set once the program is ending the operating-system session (by a system action or because the
// session is ending); windows that otherwise refuse to close allow it then.
bool ShuttingDown();
void SetShuttingDown(bool value);

// Set while the kiosk's screen saver runs with its option to let the system's screen saver start;
// the kiosk's windows refuse the system's screen-saver command otherwise.
bool SystemScreensaverAllowed();
void SetSystemScreensaverAllowed(bool value);

// Each asks the bus first (4, 5, 6); when nobody vetoes it sets ShuttingDown, announces the
// action (1, 2, 3), lets pending events run once and starts the shutdown helper beside the
// program with the action letter and a delay of 2000 ms.
void ShutdownWindows();
void RestartWindows();
void LogOffWindows();

// Starts the shutdown helper. Replaceable so tests can see the call without ending anything.
using HelperLauncher = std::function<void(const QString &program, const QStringList &arguments)>;
void SetShutdownHelperLauncher(HelperLauncher launcher);
// The helper's path: its file beside this program's own file.
QString ShutdownHelperPath();

} // namespace quaylo
