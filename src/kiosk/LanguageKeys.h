#pragma once

namespace quaylo::lang {

// The sections of the language files and the keys of their items, one namespace per window.
// (The server errors of section 2 are keyed by error: see ServerErrorTexts.h.)

namespace logon {
inline constexpr int Section = 3;
enum Key : int {
    BillableSession = 12,    // the session must be settled at the desk
    DisconnectedClient = 13, // no connection to the server
    DeactivatedClient = 14,  // out of service
    DisabledUsb = 15,        // removable media are not allowed
    Title = 20,
    CodePanel = 21,          // caption of the prepaid-code panel
    InsertMoney = 22,        // information text with acceptors
    ChooseAmount = 23,       // ... with the virtual device that may add credit
    AskTheStaff = 24,        // ... otherwise
    CreateCode = 25,
    ReceiptCode = 26,        // also the receipt's labels
    ReceiptValue = 27,
    NoMoneyTaken = 28,       // the terminal takes no money now (its journal cannot be written)
};
} // namespace logon

namespace dialog {
inline constexpr int Section = 4;
enum Key : int {
    Cancel = 1,
    Yes = 2,
    No = 3,
    QuestionTitle = 4, // the titles follow the dialog kinds 1 to 4
    ErrorTitle = 5,
    StaffMessageTitle = 6,
    InformationTitle = 7,
};
} // namespace dialog

} // namespace quaylo::lang
