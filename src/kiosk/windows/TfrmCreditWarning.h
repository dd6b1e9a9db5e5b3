#pragma once

#include "core/MessageBus.h"
#include "kiosk/SessionRules.h"

#include <QDialog>
#include <QTimer>

#include <memory>

namespace Ui {
class TfrmCreditWarning;
}

namespace quaylo {

class LanguageTexts;
class TdmModule;

// Counts down the last seconds of a session that uses up a credit, once per countdown.
class TfrmCreditWarning : public QDialog
{
public:
    TfrmCreditWarning(TdmModule &module, LanguageTexts &texts, QWidget *parent = nullptr);
    ~TfrmCreditWarning() override;

    // 1000 ms in service: one step of the countdown.
    QTimer &CountdownTimer() { return m_countdown; }
    const CreditWarningLatch &latch() const { return m_latch; }
    Ui::TfrmCreditWarning &ui() { return *m_ui; }

private:
    void costChanged();
    void start(int restSeconds);
    void tick();
    void showRest();
    void relabel();
    void handleBusMessage(TMessage &message);

    std::unique_ptr<Ui::TfrmCreditWarning> m_ui;
    TdmModule &m_module;
    LanguageTexts &m_texts;
    QTimer m_countdown;
    CreditWarningLatch m_latch;
    TvnMessageMonitor m_bus;
};

} // namespace quaylo
