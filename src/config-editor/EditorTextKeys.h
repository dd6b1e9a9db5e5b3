#pragma once

namespace quaylo::editortext {

// The editor's language files: section 1 the window, its messages and the receipt's labels,
// section 2 the message box (the kiosk's key layout).
inline constexpr int Section = 1;
inline constexpr int DialogSection = 2;

enum Key : int {
    Caption = 1,
    ReceiptCode = 112,
    ReceiptValue = 113,
    ChannelBox = 106,
    TestStopped = 103,
    TestRunning = 116,
    TestWaiting = 117,
    PortError = 118,
    DeviceError = 119,
    CoinReadError = 120,
    BillReadError = 121,
    PaymentDeviceVirtual = 90,
    NoLearnedServer = 125,
};

// Messages.
enum Message : int {
    PasswordsDiffer = 13,
    NoHotKey = 14,
    NoServerName = 15,
    NotAdministrator = 16,
    RestartNow = 18,
    KioskRunning = 19,
    NotStored = 42,
    PasswordNotWindows1252 = 122,
    EmptyAdministratorPassword = 123,
};

} // namespace quaylo::editortext
