#include "kiosk/windows/TfrmSendMessage.h"

#include "ui_TfrmSendMessage.h"

#include "kiosk/LanguageKeys.h"
#include "kiosk/TdmModule.h"
#include "protocol/ProtocolConstants.h"

namespace quaylo {

TfrmSendMessage::TfrmSendMessage(TdmModule &module, LanguageTexts &texts, QWidget *parent)
    : CustomerWindow(module, texts, parent), m_ui(std::make_unique<Ui::TfrmSendMessage>())
{
    m_ui->setupUi(this);
    connect(m_ui->memMessage, &QPlainTextEdit::textChanged, this, [this] { updateButton(); });
    connect(m_ui->btnSend, &QPushButton::clicked, this, [this] { send(); });
    connect(m_ui->btnClose, &QPushButton::clicked, this, [this] { close(); });
    relabel();
    updateButton();
}

TfrmSendMessage::~TfrmSendMessage() = default;

void TfrmSendMessage::showEvent(QShowEvent *event)
{
    CustomerWindow::showEvent(event);
    m_ui->memMessage->clear();
    updateButton();
}

void TfrmSendMessage::relabel()
{
    using namespace lang::sendMessage;
    setWindowTitle(text(Section, Title));
    m_ui->lbMessage->setText(text(Section, Message));
    m_ui->btnSend->setText(text(Section, Send));
    m_ui->btnClose->setText(text(Section, Close));
}

void TfrmSendMessage::serverStateChanged()
{
    updateButton();
}

void TfrmSendMessage::updateButton()
{
    m_ui->btnSend->setEnabled(!m_ui->memMessage->toPlainText().trimmed().isEmpty() && serverReachable());
}

void TfrmSendMessage::send()
{
    if (!m_ui->btnSend->isEnabled())
        return;
    m_ui->btnSend->setEnabled(false); // a second click before the window is gone sends nothing
    // The record cuts the text to its 250 characters, counted as they leave the terminal.
    m_module.RemoteClient.SendMessage(TMessageRec{QString::fromLatin1(StaffIdentifier), m_ui->memMessage->toPlainText()});
    close();
}

} // namespace quaylo
