#include "kiosk/windows/TfrmDialogs.h"

#include "ui_TfrmDialogs.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

namespace quaylo {

namespace {

constexpr int kSection = 4;
constexpr int kAutoCloseMs = 10000;

QStyle::StandardPixmap pictureOf(int kind)
{
    switch (kind) {
    case 1: return QStyle::SP_MessageBoxQuestion;
    case 2: return QStyle::SP_MessageBoxCritical;
    case 3: return QStyle::SP_MessageBoxInformation;
    default: return QStyle::SP_MessageBoxWarning;
    }
}

} // namespace

TfrmDialogs::TfrmDialogs(LanguageTexts &texts, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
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
    m_ui->btnCancel->setText(m_texts.GetLanguageText(kSection, 1));
    m_ui->btnYes->setText(m_texts.GetLanguageText(kSection, 2));
    m_ui->btnNo->setText(m_texts.GetLanguageText(kSection, 3));
    setWindowTitle(m_kind >= 1 && m_kind <= 4 ? m_texts.GetLanguageText(kSection, 3 + m_kind) : QString());
}

void TfrmDialogs::prepare(const QString &text, int kind, int buttons)
{
    m_kind = kind;
    relabel();
    m_ui->lbText->setText(text);
    const bool picture = kind >= 1 && kind <= 4;
    m_ui->imgKind->setVisible(picture);
    if (picture)
        m_ui->imgKind->setPixmap(style()->standardIcon(pictureOf(kind)).pixmap(45, 45));

    // Side by side in the order Cancel, Yes, No, OK, the group centred.
    const std::pair<QPushButton *, int> order[] = {
        {m_ui->btnCancel, 8}, {m_ui->btnYes, 1}, {m_ui->btnNo, 2}, {m_ui->btnOk, 4}};
    int count = 0;
    for (const auto &[button, bit] : order)
        count += (buttons & bit) ? 1 : 0;
    int left = (width() - (count * ButtonSpacing + 5)) / 2;
    for (const auto &[button, bit] : order) {
        const bool shown = (buttons & bit) != 0;
        button->setVisible(shown);
        if (shown) {
            button->move(left, button->y());
            left += ButtonSpacing;
        }
    }
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

int TfrmDialogs::ShowDialog(const QString &text, int kind, int buttons)
{
    prepare(text, kind, buttons);
    m_autoClose.start();
    const int result = exec();
    m_autoClose.stop();
    return result;
}

} // namespace quaylo
