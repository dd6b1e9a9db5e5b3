#include "kiosk/windows/SessionWindows.h"

#include "kiosk/KioskLog.h"
#include "kiosk/TdmModule.h"
#include "kiosk/windows/KioskWindowStack.h"

#include <initializer_list>

namespace quaylo {

SessionWindows::SessionWindows(TdmModule &module, LanguageTexts &texts, KioskWindowStack &stack)
    : bar(module, texts),
      sessionInfo(module, texts),
      creditWarning(module, texts),
      sendMessage(module, texts),
      order(module, texts),
      print(module, texts),
      terminate(module, texts),
      addCredit(module, texts),
      dialogs(texts),
      receipt(module.LocalConfig, texts),
      editUserAccount(module, texts),
      m_module(module)
{
    bar.setMenuWindow(TfrmMain::MenuItem::SessionInfo, &sessionInfo);
    bar.setMenuWindow(TfrmMain::MenuItem::SendMessage, &sendMessage);
    bar.setMenuWindow(TfrmMain::MenuItem::Order, &order);
    bar.setMenuWindow(TfrmMain::MenuItem::PrintJobs, &print);
    bar.setMenuWindow(TfrmMain::MenuItem::AddCredit, &addCredit);
    bar.setMenuWindow(TfrmMain::MenuItem::EditUserAccount, &editUserAccount);
    module.ShowTerminate = [this] {
        terminate.show();
        terminate.raise();
        terminate.activateWindow();
    };
    module.ShowDialog = [this](const QString &text, DialogKind kind, DialogButtons buttons) {
        return dialogs.ShowDialog(text, kind, buttons);
    };
    module.PrintCodeReceipt = [this](const QString &code, Currency credit) {
        if (!receipt.PrintCodeReceipt(code, credit))
            qCWarning(lcKiosk) << "the receipt for a new code could not be printed";
    };

    // Above every foreign window, in their layers.
    stack.add(&bar, KioskWindowStack::SessionBar);
    stack.add(&sessionInfo, KioskWindowStack::SessionWindows);
    stack.add(&creditWarning, KioskWindowStack::SessionWindows);
    for (QWidget *window : std::initializer_list<QWidget *>{&sendMessage, &order, &print, &addCredit, &editUserAccount})
        stack.add(window, KioskWindowStack::SessionWindows);
    stack.add(&dialogs, KioskWindowStack::Dialogs);
    stack.add(&terminate, KioskWindowStack::Dialogs);
}

SessionWindows::~SessionWindows()
{
    m_module.ShowTerminate = nullptr;
    m_module.ShowDialog = nullptr;
    m_module.PrintCodeReceipt = nullptr;
}

} // namespace quaylo
