#pragma once

#include <QFlags>
#include <QtCore/qnamespace.h>

namespace quaylo {

// What the kiosk's only message box shows: its kind (picture and title) and its buttons.
enum DialogKind { dkPlain = 0, dkQuestion = 1, dkError = 2, dkStaffMessage = 3, dkInformation = 4 };
enum DialogButton { dbYes = 1, dbNo = 2, dbOk = 4, dbCancel = 8 };
Q_DECLARE_FLAGS(DialogButtons, DialogButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(DialogButtons)

// The kiosk's dialogs: a title, no system buttons, above the kiosk's other windows.
inline constexpr Qt::WindowFlags KioskDialogFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint;

} // namespace quaylo
