#pragma once

#include "kiosk/windows/CustomerWindow.h"

#include <memory>

namespace Ui {
class TfrmSendMessage;
}

namespace quaylo {

// A text message from the customer to the staff.
class TfrmSendMessage : public CustomerWindow
{
public:
    TfrmSendMessage(TdmModule &module, LanguageTexts &texts, QWidget *parent = nullptr);
    ~TfrmSendMessage() override;

    Ui::TfrmSendMessage &ui() { return *m_ui; }

protected:
    void showEvent(QShowEvent *event) override;
    void relabel() override;
    void serverStateChanged() override;

private:
    void updateButton();
    void send();

    std::unique_ptr<Ui::TfrmSendMessage> m_ui;
};

} // namespace quaylo
