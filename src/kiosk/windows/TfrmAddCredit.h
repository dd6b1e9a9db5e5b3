#pragma once

#include "core/Events.h"
#include "kiosk/windows/CustomerWindow.h"
#include "protocol/ExchangeRecords.h"

#include <memory>
#include <vector>

namespace Ui {
class TfrmAddCredit;
}

namespace quaylo {

// Tops up the running session's credit with a prepaid code. A refused code comes back as a
// server error; the window stays open for another try.
class TfrmAddCredit : public CustomerWindow
{
public:
    TfrmAddCredit(TdmModule &module, LanguageTexts &texts, QWidget *parent = nullptr);
    ~TfrmAddCredit() override;

    // The account's name and credit for the upper part (shown outside a session only).
    void ReceiptUserCreditData(const TCheckUserData &account);
    Ui::TfrmAddCredit &ui() { return *m_ui; }

protected:
    void showEvent(QShowEvent *event) override;
    void relabel() override;
    void serverStateChanged() override;
    void busMessage(TMessage &message) override;

private:
    void updateAccountPart();
    void updateButton();
    void redeem();

    std::unique_ptr<Ui::TfrmAddCredit> m_ui;
    std::vector<Subscription> m_serverAnswers;
};

} // namespace quaylo
