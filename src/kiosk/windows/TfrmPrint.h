#pragma once

#include "kiosk/windows/CustomerWindow.h"

#include <memory>

namespace Ui {
class TfrmPrint;
}

namespace quaylo {

// The print jobs waiting for the customer's confirmation. Nothing in this terminal fills the
// list, so Print and Cancel stay off; Close closes it.
class TfrmPrint : public CustomerWindow
{
public:
    TfrmPrint(TdmModule &module, LanguageTexts &texts, QWidget *parent = nullptr);
    ~TfrmPrint() override;

    Ui::TfrmPrint &ui() { return *m_ui; }

protected:
    void relabel() override;

private:
    void updateButtons();

    std::unique_ptr<Ui::TfrmPrint> m_ui;
};

} // namespace quaylo
