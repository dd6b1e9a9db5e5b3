#pragma once

#include "core/MessageBus.h"
#include "kiosk/DialogTypes.h"
#include "kiosk/LanguageTexts.h"

#include <QDialog>
#include <QTimer>

#include <memory>

namespace Ui {
class TfrmDialogs;
}

namespace quaylo {

// The kiosk's only message box: modal, centred, without system buttons; it closes by itself
// after a while and when the session or the server link ends.
class TfrmDialogs : public QDialog
{
public:
    // Results: 6 Yes, 7 No, 1 OK, 2 Cancel, 0 closed by itself.
    enum Result { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };
    static constexpr int ButtonSpacing = 85;

    explicit TfrmDialogs(LanguageTexts &texts, QWidget *parent = nullptr);
    ~TfrmDialogs() override;

    int ShowDialog(const QString &text, DialogKind kind, DialogButtons buttons);
    // 10000 ms in service.
    void setAutoCloseInterval(int ms) { m_autoClose.setInterval(ms); }

    // For tests: the box's parts while it is open.
    Ui::TfrmDialogs &ui() { return *m_ui; }

private:
    void relabel();
    void prepare(const QString &text, DialogKind kind, DialogButtons buttons);

    std::unique_ptr<Ui::TfrmDialogs> m_ui;
    LanguageTexts &m_texts;
    QTimer m_autoClose;
    TvnMessageMonitor m_bus;
    DialogKind m_kind = dkPlain;
};

} // namespace quaylo
