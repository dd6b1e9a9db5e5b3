#include "kiosk/windows/TfrmAddCredit.h"

#include "ui_TfrmAddCredit.h"

#include "core/CurrencyFormat.h"
#include "kiosk/LanguageKeys.h"
#include "kiosk/TdmModule.h"

namespace quaylo {

TfrmAddCredit::TfrmAddCredit(TdmModule &module, LanguageTexts &texts, QWidget *parent)
    : CustomerWindow(module, texts, parent), m_ui(std::make_unique<Ui::TfrmAddCredit>())
{
    m_ui->setupUi(this);
    connect(m_ui->edCode, &QLineEdit::textChanged, this, [this] { updateButton(); });
    connect(m_ui->edCode, &QLineEdit::returnPressed, this, [this] { redeem(); });
    connect(m_ui->btnRedeem, &QPushButton::clicked, this, [this] { redeem(); });
    connect(m_ui->btnClose, &QPushButton::clicked, this, [this] { close(); });
    m_ui->btnRedeem->setAutoDefault(false);
    m_ui->btnClose->setAutoDefault(false);
    relabel();
    updateAccountPart();
    updateButton();
    TRemoteClient &server = module.RemoteClient;
    m_serverAnswers.push_back(server.OnReceiptUserCreditData.subscribe(
        [this](TRemoteClient &, const TCheckUserData &account) { ReceiptUserCreditData(account); }));
    // Credit accepted within a session is this window's top-up: it closes.
    m_serverAnswers.push_back(server.OnCreditAccept.subscribe([this](TRemoteClient &sender, const TAcceptCreditRec &) {
        if (sender.SessionType() != stNone)
            close();
    }));
}

TfrmAddCredit::~TfrmAddCredit() = default;

void TfrmAddCredit::ReceiptUserCreditData(const TCheckUserData &account)
{
    m_ui->lbUserNameValue->setText(account.UserName);
    m_ui->lbCreditValue->setText(formatAmount(account.Credit, m_module.MervaneDocument.currencyMask()));
}

void TfrmAddCredit::showEvent(QShowEvent *event)
{
    CustomerWindow::showEvent(event);
    m_ui->edCode->clear();
    updateAccountPart();
    updateButton();
}

void TfrmAddCredit::relabel()
{
    using namespace lang::addCredit;
    setWindowTitle(text(Section, Title));
    m_ui->lbCode->setText(text(Section, Code));
    m_ui->btnRedeem->setText(text(Section, Redeem));
    m_ui->btnClose->setText(text(Section, Close));
    m_ui->lbUserName->setText(text(Section, UserName));
    m_ui->lbCredit->setText(text(Section, Credit));
}

void TfrmAddCredit::busMessage(TMessage &message)
{
    switch (message.Msg) {
    case bus::SessionStarted:
        updateAccountPart();
        close();
        break;
    case bus::SessionEnded:
    case bus::BillableSessionEnded:
        updateAccountPart(); // the window closes as well
        break;
    default:
        break;
    }
}

void TfrmAddCredit::serverStateChanged()
{
    updateButton();
}

void TfrmAddCredit::updateAccountPart()
{
    // During a session the bar shows the credit; the window loses the part's height.
    const bool shown = m_module.RemoteClient.SessionType() == stNone;
    if (m_ui->pnlAccount->isVisibleTo(this) == shown)
        return;
    m_ui->pnlAccount->setVisible(shown);
    adjustSize();
}

void TfrmAddCredit::updateButton()
{
    m_ui->btnRedeem->setEnabled(!m_ui->edCode->text().trimmed().isEmpty() && serverReachable());
}

void TfrmAddCredit::redeem()
{
    if (!m_ui->btnRedeem->isEnabled())
        return;
    // The button goes by the trimmed code, so the trimmed code is what is sent: a pasted code
    // with a blank after it is not refused for the blank.
    m_module.RemoteClient.AddCodeCredit(m_ui->edCode->text().trimmed());
}

} // namespace quaylo
