#pragma once

#include "kiosk/receipt/TfrmCodeReceipt.h"
#include "kiosk/windows/TfrmAddCredit.h"
#include "kiosk/windows/TfrmCreditWarning.h"
#include "kiosk/windows/TfrmDialogs.h"
#include "kiosk/windows/TfrmEditUserAccount.h"
#include "kiosk/windows/TfrmMain.h"
#include "kiosk/windows/TfrmOrder.h"
#include "kiosk/windows/TfrmPrint.h"
#include "kiosk/windows/TfrmSendMessage.h"
#include "kiosk/windows/TfrmSessionInfo.h"
#include "kiosk/windows/TfrmTerminate.h"

namespace quaylo {

class KioskWindowStack;
class LanguageTexts;
class TdmModule;

// The kiosk's windows besides the logon screen: the session bar and the session's windows, the
// message box, the administrator's terminate dialog and the code receipt, wired to the data
// module and placed in the window stack. The program makes them once the logon screen has
// painted: the customer sees the terminal sooner, and no session can start before they exist.
class SessionWindows
{
public:
    SessionWindows(TdmModule &module, LanguageTexts &texts, KioskWindowStack &stack);
    // The data module's hooks into these windows go with them.
    ~SessionWindows();
    SessionWindows(const SessionWindows &) = delete;
    SessionWindows &operator=(const SessionWindows &) = delete;

    TfrmMain bar;
    TfrmSessionInfo sessionInfo;
    TfrmCreditWarning creditWarning;
    TfrmSendMessage sendMessage;
    TfrmOrder order;
    TfrmPrint print;
    TfrmTerminate terminate;
    TfrmAddCredit addCredit;
    TfrmDialogs dialogs;
    TfrmCodeReceipt receipt;
    TfrmEditUserAccount editUserAccount;

private:
    TdmModule &m_module;
};

} // namespace quaylo
