#pragma once

#include "core/MessageBus.h"
#include "kiosk/LogonRules.h"
#include "kiosk/controls/TvnBgButton.h"
#include "lockdown/TvnApplicationEvents.h"
#include "lockdown/TvnScreenSaver.h"

#include <QTimer>
#include <QWidget>

#include <memory>
#include <vector>


namespace Ui {
class TfrmLog;
}

namespace quaylo {

class LanguageTexts;
class TdmModule;

// The full-screen logon screen: the terminal's state pages, the prepaid-code sale panel and the
// language flags. It follows the bus and acts on the server only through the data module's
// remote client and coin machine.
class TfrmLog : public QWidget
{
public:
    TfrmLog(TdmModule &module, LanguageTexts &texts, QWidget *parent = nullptr);
    ~TfrmLog() override;

    LogonPage currentPage() const;
    // A step of the device amount (0 brings the virtual device back within its bounds).
    void NormalizeDeviceAmount(Currency step);
    // 5000 ms in service: how long the create button stays disabled after a press.
    QTimer &CreateNewCodeTimer() { return m_createTimer; }
    const std::vector<TvnBgButton *> &flagButtons() const { return m_flagButtons; }
    Ui::TfrmLog &ui() { return *m_ui; }
    // The screen's own idle screen saver: 30 s without input, enabled while the screen is shown.
    TvnScreenSaver &ScreenSaver() { return m_screenSaver; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyLocalSkin();
    void buildFlagButtons();
    void relabel();
    void layoutPage();
    void selectPage();
    void refreshPanel();
    void applyProfile();
    PaymentDeviceSettings deviceSettings() const;
    void handleBusMessage(TMessage &message);

    std::unique_ptr<Ui::TfrmLog> m_ui;
    TdmModule &m_module;
    LanguageTexts &m_texts;
    QTimer m_createTimer;
    TvnScreenSaver m_screenSaver;
    TvnMessageMonitor m_bus;
    std::vector<TvnBgButton *> m_flagButtons;
    std::unique_ptr<TvnApplicationEvents::ListenerHandle> m_keys; // the display's keys, when hooked
    bool m_mediumBlocked = false;
    QColor m_flagColour = Qt::white;
};

} // namespace quaylo
