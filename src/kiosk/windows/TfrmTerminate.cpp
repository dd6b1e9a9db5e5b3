#include "kiosk/windows/TfrmTerminate.h"

#include "ui_TfrmTerminate.h"

#include "core/Md5.h"
#include "core/SystemActions.h"
#include "kiosk/KioskLog.h"
#include "kiosk/DialogTypes.h"
#include "kiosk/LanguageKeys.h"
#include "kiosk/LanguageTexts.h"
#include "kiosk/TdmModule.h"

namespace quaylo {

namespace {
constexpr int kAutoCloseMs = 30000;
} // namespace

TfrmTerminate::TfrmTerminate(TdmModule &module, LanguageTexts &texts, QWidget *parent)
    : QDialog(parent, KioskDialogFlags),
      m_ui(std::make_unique<Ui::TfrmTerminate>()),
      m_module(module),
      m_texts(texts)
{
    m_ui->setupUi(this);
    m_autoClose.setSingleShot(true);
    m_autoClose.setInterval(kAutoCloseMs);
    connect(&m_autoClose, &QTimer::timeout, this, [this] { close(); });
    connect(this, &QDialog::finished, this, [this] { m_autoClose.stop(); });
    connect(m_ui->btnClose, &QPushButton::clicked, this, [this] { close(); });
    connect(m_ui->btnExecute, &QPushButton::clicked, this, [this] { execute(); });
    // Return in the password field reaches the dialog's default button; a returnPressed handler
    // as well would carry the action out twice.
    m_ui->btnExecute->setDefault(true);
    connect(m_ui->edPassword, &QLineEdit::textChanged, m_ui->lbWrongPassword, &QWidget::hide);
    m_ui->lbWrongPassword->hide();
    m_bus.OnMessage = [this](TMessage &message) {
        switch (message.Msg) {
        case bus::ShutdownNow:
        case bus::RestartNow:
        case bus::LogOffNow:
        case bus::QuitProgram:
            close();
            break;
        case bus::LanguageChanged:
            relabel();
            break;
        default:
            break;
        }
    };
    relabel();
}

TfrmTerminate::~TfrmTerminate() = default;

void TfrmTerminate::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_ui->edPassword->clear();
    m_ui->lbWrongPassword->hide();
    m_ui->rbCloseMervane->setChecked(true);
    m_ui->edPassword->setFocus();
    m_autoClose.start();
}

void TfrmTerminate::execute()
{
    if (!passwordMatchesDigest(m_ui->edPassword->text(), m_module.LocalConfig.Password())) {
        qCInfo(lcKiosk) << "the terminate dialog refused a wrong password";
        m_ui->lbWrongPassword->show();
        return;
    }
    qCInfo(lcKiosk) << "the terminate dialog took the password";
    close();
    if (m_ui->rbShutdownComputer->isChecked())
        ShutdownWindows();
    else if (m_ui->rbRestartComputer->isChecked())
        RestartWindows();
    else if (m_ui->rbLogOffWindows->isChecked())
        LogOffWindows();
    else
        BroadcastBusMessage(bus::QuitProgram);
}

void TfrmTerminate::relabel()
{
    using namespace lang::terminate;
    setWindowTitle(m_texts.GetLanguageText(Section, Title));
    m_ui->lbPrompt->setText(m_texts.GetLanguageText(Section, Prompt));
    m_ui->lbWrongPassword->setText(m_texts.GetLanguageText(Section, WrongPassword));
    m_ui->rbCloseMervane->setText(m_texts.GetLanguageText(Section, CloseProgram));
    m_ui->rbShutdownComputer->setText(m_texts.GetLanguageText(Section, ShutdownComputer));
    m_ui->rbRestartComputer->setText(m_texts.GetLanguageText(Section, RestartComputer));
    m_ui->rbLogOffWindows->setText(m_texts.GetLanguageText(Section, LogOffUser));
    m_ui->btnClose->setText(m_texts.GetLanguageText(Section, Close));
    m_ui->btnExecute->setText(m_texts.GetLanguageText(Section, Execute));
}

} // namespace quaylo
