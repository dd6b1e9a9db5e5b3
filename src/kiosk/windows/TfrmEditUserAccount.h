#pragma once

#include "core/Events.h"
#include "kiosk/windows/CustomerWindow.h"
#include "protocol/ExchangeRecords.h"

#include <functional>
#include <memory>
#include <vector>

namespace Ui {
class TfrmEditUserAccount;
}

namespace quaylo {

// The logged-on account's data, and a new password for it.
class TfrmEditUserAccount : public CustomerWindow
{
public:
    TfrmEditUserAccount(TdmModule &module, LanguageTexts &texts, QWidget *parent = nullptr);
    ~TfrmEditUserAccount() override;

    // The account's data as the server sent it.
    void UserData(const TUserRec &user);
    // The record Save sends, built from the fields.
    TUserRec userRecord() const;
    Ui::TfrmEditUserAccount &ui() { return *m_ui; }

protected:
    void showEvent(QShowEvent *event) override;
    void relabel() override;
    void serverStateChanged() override;
    void busMessage(TMessage &message) override;

private:
    void showPasswordPanel(bool shown);
    void save();

    std::unique_ptr<Ui::TfrmEditUserAccount> m_ui;
    std::vector<Subscription> m_serverAnswers;
};

} // namespace quaylo
