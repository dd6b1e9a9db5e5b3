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

void TfrmTerminate::refuse(int key)
{
    QString text = m_texts.GetLanguageText(lang::terminate::Section, key);
    if (key == lang::terminate::LockedOut)
        text = text.arg((m_attempts.RemainingLockMs() + 999) / 1000);
    m_ui->edPassword->clear(); // hides the line: shown after it
    m_ui->lbWrongPassword->setText(text);
    m_ui->lbWrongPassword->show();
}

void TfrmTerminate::execute()
{
    using namespace lang::terminate;
    if (m_attempts.RemainingLockMs() > 0) {
        qCInfo(lcKiosk) << "the terminate dialog is locked after wrong passwords; the try was not taken";
        refuse(LockedOut);
        return;
    }
    if (!passwordMatchesDigest(m_ui->edPassword->text(), m_module.LocalConfig.Password())) {
        qCInfo(lcKiosk) << "the terminate dialog refused a wrong password";
        m_attempts.Failed();
        refuse(m_attempts.RemainingLockMs() > 0 ? LockedOut : WrongPassword);
        return;
    }
    m_attempts.Succeeded();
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
    m_ui->rbCloseMervane->setText(m_texts.GetLanguageText(Section, CloseProgram));
    m_ui->rbShutdownComputer->setText(m_texts.GetLanguageText(Section, ShutdownComputer));
    m_ui->rbRestartComputer->setText(m_texts.GetLanguageText(Section, RestartComputer));
    m_ui->rbLogOffWindows->setText(m_texts.GetLanguageText(Section, LogOffUser));
    m_ui->btnClose->setText(m_texts.GetLanguageText(Section, Close));
    m_ui->btnExecute->setText(m_texts.GetLanguageText(Section, Execute));
}

} // namespace quaylo
