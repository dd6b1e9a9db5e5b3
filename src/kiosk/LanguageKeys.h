#pragma once

namespace quaylo::lang {

// The sections of the language files and the keys of their items, one namespace per window.
// (The server errors of section 2 are keyed by error: see ServerErrorTexts.h.)

namespace sessionBar {
inline constexpr int Section = 1;
enum Key : int {
    SendMessage = 1,
    Order = 2,
    PrintJobs = 3,
    Language = 4,
    MenuHint = 5,
    LogOutHint = 6,
    LogOutQuestion = 7,
    AddCredit = 8,
    SessionInfo = 9,
    EditUserAccount = 10,
    About = 11,
};
} // namespace sessionBar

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

namespace creditWarning {
inline constexpr int Section = 8;
enum Key : int {
    Title = 1,
    Lasts = 2,     // "Your credit lasts for", then the minutes
    TopUp = 3,
    Close = 4,
    Minutes = 5,   // after the minutes
    Seconds = 6,   // after the seconds
};
} // namespace creditWarning

namespace terminate {
inline constexpr int Section = 9;
enum Key : int {
    Title = 1,
    Prompt = 2,
    WrongPassword = 3,
    Password = 4,
    CloseProgram = 5,
    ShutdownComputer = 6,
    RestartComputer = 7,
    LogOffUser = 8,
    Close = 9,
    Execute = 10,
    LockedOut = 11, // %1: the seconds to wait
};
} // namespace terminate

namespace sessionInfo {
inline constexpr int Section = 11;
enum Key : int {
    Session = 1, // the seven value captions follow in order
    StartTime = 2,
    Duration = 3,
    RestDuration = 4,
    StartCredit = 5,
    RestCredit = 6,
    PayTotal = 7,
    Transactions = 8,
    Close = 9,
    Postpaid = 10, // the session kinds
    Prepaid = 11,
    User = 12,
    Code = 13,
    Guest = 14,
    Employee = 15,
    WareCredit = 16, // the ware types of the transaction list
    WareMinutes = 17,
    WarePrint = 18,
    WareCode = 19,
    WareApplication = 20,
    WareUrl = 21,
    WareCreditTransfer = 22,
    Title = 23,
};
} // namespace sessionInfo

namespace sendMessage {
inline constexpr int Section = 5;
enum Key : int { Title = 1, Message = 2, Send = 3, Close = 4 };
} // namespace sendMessage

namespace order {
inline constexpr int Section = 6;
enum Key : int {
    AllGroups = 1,
    Title = 2,
    Group = 3,
    ProductColumn = 4,
    PriceColumn = 6,
    LineProductColumn = 8,
    Quantity = 9, // the quantity column and the label by the quantity field
    TotalColumn = 10,
    Total = 12,
    Order = 13,
    Close = 14,
    ChooseProducts = 15,
    YourOrder = 16,
    Add = 17,
};
} // namespace order

namespace printJobs {
inline constexpr int Section = 7;
enum Key : int { Title = 1, Print = 2, Cancel = 3, PrinterColumn = 4, DocumentColumn = 5, PagesColumn = 6, PriceColumn = 7, Close = 8 };
} // namespace printJobs

namespace addCredit {
inline constexpr int Section = 10;
enum Key : int { Title = 1, Code = 3, Redeem = 4, Close = 5, UserName = 6, Credit = 7 };
} // namespace addCredit

namespace userAccount {
inline constexpr int Section = 12;
enum Key : int {
    UserName = 1,
    Password = 2,
    PasswordRepeat = 3,
    PasswordCancel = 4,
    ChangePassword = 5,
    FirstName = 6,
    LastName = 7,
    Address = 8,
    ZipCity = 9,
    Phone = 10,
    Birthday = 11,
    Mail = 12,
    Save = 13,
    Cancel = 14,
    Title = 16,
    PasswordsDiffer = 17,
};
} // namespace userAccount

} // namespace quaylo::lang
