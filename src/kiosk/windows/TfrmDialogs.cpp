#include "kiosk/windows/TfrmDialogs.h"

#include "ui_TfrmDialogs.h"

#include "kiosk/LanguageKeys.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

namespace quaylo {

namespace {

constexpr int kAutoCloseMs = 10000;

QStyle::StandardPixmap pictureOf(DialogKind kind)
{
    switch (kind) {
    case dkQuestion: return QStyle::SP_MessageBoxQuestion;
    case dkError: return QStyle::SP_MessageBoxCritical;
    case dkStaffMessage: return QStyle::SP_MessageBoxInformation;
    case dkPlain:
    case dkInformation: break;
    }
    return QStyle::SP_MessageBoxWarning;
}

// A kind with a picture and a title; the plain box has neither.
bool hasTitle(DialogKind kind)
{
    return kind >= dkQuestion && kind <= dkInformation;
}

} // namespace

TfrmDialogs::TfrmDialogs(LanguageTexts &texts, QWidget *parent)
    : QDialog(parent, KioskDialogFlags),
      m_ui(std::make_unique<Ui::TfrmDialogs>()),
      m_texts(texts),
      m_textSection(lang::dialog::Section)
{
    m_ui->setupUi(this);
    setModal(true);
    m_autoClose.setSingleShot(true);
    m_autoClose.setInterval(kAutoCloseMs);
    connect(&m_autoClose, &QTimer::timeout, this, [this] { done(mrNone); });
    connect(m_ui->btnYes, &QPushButton::clicked, this, [this] { done(mrYes); });
    connect(m_ui->btnNo, &QPushButton::clicked, this, [this] { done(mrNo); });
    connect(m_ui->btnOk, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(m_ui->btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    m_bus.OnMessage = [this](TMessage &message) {
        switch (message.Msg) {
        case bus::LanguageChanged:
            relabel();
            break;
        case bus::SessionEnded:
        case bus::BillableSessionEnded:
        case bus::ServerDisconnected:
            if (m_closesWithSession && isVisible())
                done(mrNone);
            break;
        default:
            break;
        }
    };
}

// One caller's box: shown when its turn comes, answered once.
struct TfrmDialogs::Request
{
    QString text;
    DialogKind kind;
    DialogButtons buttons;
    int result = mrNone;
    bool answered = false;
    QEventLoop *wait = nullptr;

    void answer(int value)
    {
        result = value;
        answered = true;
        if (wait)
            wait->quit();
    }
};

TfrmDialogs::~TfrmDialogs()
{
    // Callers still waiting get "closed by itself".
    if (m_current)
        m_current->answer(mrNone);
    for (Request *request : m_waiting)
        request->answer(mrNone);
}

void TfrmDialogs::relabel()
{
    using namespace lang::dialog;
    m_ui->btnCancel->setText(m_texts.GetLanguageText(m_textSection, Cancel));
    m_ui->btnYes->setText(m_texts.GetLanguageText(m_textSection, Yes));
    m_ui->btnNo->setText(m_texts.GetLanguageText(m_textSection, No));
    setWindowTitle(hasTitle(m_kind) ? m_texts.GetLanguageText(m_textSection, QuestionTitle + (m_kind - dkQuestion)) : QString());
}

void TfrmDialogs::prepare(const QString &text, DialogKind kind, DialogButtons buttons)
{
    m_kind = kind;
    relabel();
    m_ui->lbText->setText(text);
    const bool picture = hasTitle(kind);
    m_ui->imgKind->setVisible(picture);
    if (picture)
        m_ui->imgKind->setPixmap(style()->standardIcon(pictureOf(kind)).pixmap(45, 45));

    // Side by side in the order Cancel, Yes, No, OK, the group centred.
    const std::pair<QPushButton *, DialogButton> order[] = {
        {m_ui->btnCancel, dbCancel}, {m_ui->btnYes, dbYes}, {m_ui->btnNo, dbNo}, {m_ui->btnOk, dbOk}};
    int count = 0;
    for (const auto &[button, flag] : order)
        count += buttons.testFlag(flag) ? 1 : 0;
    int left = (width() - (count * ButtonSpacing + 5)) / 2;
    for (const auto &[button, flag] : order) {
        const bool shown = buttons.testFlag(flag);
        button->setVisible(shown);
        if (shown) {
            button->move(left, button->y());
            left += ButtonSpacing;
        }
    }
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

int TfrmDialogs::ShowDialog(const QString &text, DialogKind kind, DialogButtons buttons)
{
    // Not exec(): a box asked for from a timer while another is open would nest, and Qt refuses a
    // second exec() of the same box. Each caller waits in a loop of its own; whoever runs when a
    // box closes shows the next one, so the boxes come up in the order they were asked for.
    Request request{text, kind, buttons};
    m_waiting.push_back(&request);
    showNext();
    if (!request.answered) {
        QEventLoop wait;
        request.wait = &wait;
        wait.exec();
    }
    return request.result;
}

void TfrmDialogs::showNext()
{
    if (m_current || m_waiting.empty())
        return;
    m_current = m_waiting.front();
    m_waiting.pop_front();
    prepare(m_current->text, m_current->kind, m_current->buttons);
    if (m_autoClose.interval() > 0)
        m_autoClose.start();
    show();
    raise();
    activateWindow();
}

void TfrmDialogs::done(int result)
{
    m_autoClose.stop();
    QDialog::done(result);
    if (Request *answered = std::exchange(m_current, nullptr))
        answered->answer(result);
    showNext();
}

} // namespace quaylo
