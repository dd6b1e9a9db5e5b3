#pragma once

#include "core/MessageBus.h"
#include "kiosk/DialogTypes.h"
#include "kiosk/LanguageTexts.h"

#include <QDialog>
#include <QTimer>

#include <deque>
#include <memory>

namespace Ui {
class TfrmDialogs;
}

namespace quaylo {

// The kiosk's only message box: modal, centred, without system buttons; it closes by itself
// after a while and when the session or the server link ends. Boxes asked for while one is open
// wait their turn (first come, first shown); each caller gets its own box's answer.
class TfrmDialogs : public QDialog
{
public:
    // Results: 6 Yes, 7 No, 1 OK, 2 Cancel, 0 closed by itself.
    enum Result { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };
    static constexpr int ButtonSpacing = 85;

    explicit TfrmDialogs(LanguageTexts &texts, QWidget *parent = nullptr);
    ~TfrmDialogs() override;

    int ShowDialog(const QString &text, DialogKind kind, DialogButtons buttons);
    // Closes the open box with this result; the next waiting box comes up.
    void done(int result) override;
    // Boxes waiting behind the open one.
    std::size_t waiting() const { return m_waiting.size(); }
    // 10000 ms in service; 0 never.
    void setAutoCloseInterval(int ms) { m_autoClose.setInterval(ms); }
    // Whether the end of a session or of the server link closes the open box (the kiosk's does).
    void setClosesWithSession(bool closes) { m_closesWithSession = closes; }
    // The language file's section with the buttons' and titles' texts.
    void setTextSection(int section) { m_textSection = section; }

    // For tests: the box's parts while it is open.
    Ui::TfrmDialogs &ui() { return *m_ui; }

private:
    struct Request;

    void showNext();
    void relabel();
    void prepare(const QString &text, DialogKind kind, DialogButtons buttons);

    std::unique_ptr<Ui::TfrmDialogs> m_ui;
    LanguageTexts &m_texts;
    QTimer m_autoClose;
    TvnMessageMonitor m_bus;
    DialogKind m_kind = dkPlain;
    bool m_closesWithSession = true;
    int m_textSection;
    std::deque<Request *> m_waiting;
    Request *m_current = nullptr;
};

} // namespace quaylo
