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

// Each asks the bus first (4, 5, 6); when nobody vetoes it starts the shutdown helper (see
// ShutdownHelperPath) with the action letter and a delay of 2000 ms, and only once the helper
// runs does it set ShuttingDown, announce the action (1, 2, 3) and let pending events run once.
// A helper that is missing or cannot start leaves everything as it was. When the program still runs
// SystemActionUndoMs after that (the system refused), ShuttingDown is cleared and bus 53 tells
// the windows to take the terminal back.
void ShutdownWindows();
void RestartWindows();
void LogOffWindows();

// 60000 ms in service.
void SetSystemActionUndoMs(int ms);

// Starts the shutdown helper; whether it started. Replaceable so tests can see the call without
// ending anything.
using HelperLauncher = std::function<bool(const QString &program, const QStringList &arguments)>;
void SetShutdownHelperLauncher(HelperLauncher launcher);
// The helper's path: beside this program, or in the installed tree's libexec/quaylo folder.
QString ShutdownHelperPath();

} // namespace quaylo
