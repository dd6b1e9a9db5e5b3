#pragma once

#include "core/MessageBus.h"
#include "lockdown/PasswordAttempts.h"

#include <QDialog>
#include <QTimer>

#include <memory>

namespace Ui {
class TfrmTerminate;
}

namespace quaylo {

class LanguageTexts;
class TdmModule;

// The administrator's way out: after the password, the kiosk ends, or the computer shuts down,
// restarts or logs its user off. Closes by itself after a while without action.
class TfrmTerminate : public QDialog
{
public:
    TfrmTerminate(TdmModule &module, LanguageTexts &texts, QWidget *parent = nullptr);
    ~TfrmTerminate() override;

    // 30000 ms in service.
    QTimer &AutoCloseTimer() { return m_autoClose; }
    Ui::TfrmTerminate &ui() { return *m_ui; }
    // Wrong passwords in a row lock the dialog for a while.
    PasswordAttempts &Attempts() { return m_attempts; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void execute();
    void relabel();
    void refuse(int key);

    std::unique_ptr<Ui::TfrmTerminate> m_ui;
    TdmModule &m_module;
    LanguageTexts &m_texts;
    QTimer m_autoClose;
    PasswordAttempts m_attempts;
    TvnMessageMonitor m_bus;
};

} // namespace quaylo
