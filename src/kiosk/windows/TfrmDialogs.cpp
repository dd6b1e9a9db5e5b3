#include "kiosk/windows/TfrmDialogs.h"

#include "ui_TfrmDialogs.h"

#include "kiosk/LanguageKeys.h"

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
      m_texts(texts)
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
            if (isVisible())
                done(mrNone);
            break;
        default:
            break;
        }
    };
}

TfrmDialogs::~TfrmDialogs() = default;

void TfrmDialogs::relabel()
{
    using namespace lang::dialog;
    m_ui->btnCancel->setText(m_texts.GetLanguageText(Section, Cancel));
    m_ui->btnYes->setText(m_texts.GetLanguageText(Section, Yes));
    m_ui->btnNo->setText(m_texts.GetLanguageText(Section, No));
    setWindowTitle(hasTitle(m_kind) ? m_texts.GetLanguageText(Section, QuestionTitle + (m_kind - dkQuestion)) : QString());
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
    prepare(text, kind, buttons);
    m_autoClose.start();
    const int result = exec();
    m_autoClose.stop();
    return result;
}

} // namespace quaylo
