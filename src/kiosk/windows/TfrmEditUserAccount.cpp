#include "kiosk/windows/TfrmEditUserAccount.h"

#include "ui_TfrmEditUserAccount.h"

#include "core/DateTime.h"
#include "kiosk/LanguageKeys.h"
#include "kiosk/TdmModule.h"

namespace quaylo {

namespace {
// The date field's "no date": the day before its first selectable day.
const QDate kNoBirthday(1899, 12, 30);
} // namespace

TfrmEditUserAccount::TfrmEditUserAccount(TdmModule &module, LanguageTexts &texts, QWidget *parent)
    : CustomerWindow(module, texts, parent), m_ui(std::make_unique<Ui::TfrmEditUserAccount>())
{
    m_ui->setupUi(this);
    m_ui->edBirthday->setMinimumDate(kNoBirthday);
    m_ui->edBirthday->setSpecialValueText(QStringLiteral(" "));
    m_ui->edBirthday->setDisplayFormat(QLocale::system().dateFormat(QLocale::ShortFormat));
    connect(m_ui->edUserName, &QLineEdit::textChanged, this,
            [this](const QString &name) { m_ui->btnSave->setEnabled(!name.trimmed().isEmpty()); });
    connect(m_ui->btnChangePassword, &QPushButton::clicked, this, [this] { showPasswordPanel(true); });
    connect(m_ui->btnPasswordCancel, &QPushButton::clicked, this, [this] { showPasswordPanel(false); });
    connect(m_ui->btnSave, &QPushButton::clicked, this, [this] { save(); });
    connect(m_ui->btnCancel, &QPushButton::clicked, this, [this] { close(); });
    for (QPushButton *button : {m_ui->btnChangePassword, m_ui->btnPasswordCancel, m_ui->btnSave, m_ui->btnCancel})
        button->setAutoDefault(false);
    relabel();
    m_ui->btnSave->setEnabled(false);
    TRemoteClient &server = module.RemoteClient;
    m_serverAnswers.push_back(
        server.OnUserData.subscribe([this](TRemoteClient &, const TUserRec &user) { UserData(user); }));
    m_serverAnswers.push_back(server.OnUserDataEdited.subscribe([this](TRemoteClient &) { close(); }));
}

TfrmEditUserAccount::~TfrmEditUserAccount() = default;

void TfrmEditUserAccount::showEvent(QShowEvent *event)
{
    CustomerWindow::showEvent(event);
    for (QLineEdit *field : {m_ui->edUserName, m_ui->edFirstName, m_ui->edLastName, m_ui->edAdress, m_ui->edZip,
                             m_ui->edCity, m_ui->edPhone, m_ui->edMail, m_ui->edPassword, m_ui->edPasswordRepeat})
        field->clear();
    m_ui->edBirthday->setDate(kNoBirthday);
    showPasswordPanel(false);
    m_module.RemoteClient.RequestUserData();
}

void TfrmEditUserAccount::UserData(const TUserRec &user)
{
    m_ui->edUserName->setText(user.UserName);
    m_ui->edFirstName->setText(user.FirstName);
    m_ui->edLastName->setText(user.LastName);
    m_ui->edBirthday->setDate(user.Birthday == 0 ? kNoBirthday : datetime::toQDateTime(user.Birthday).date());
    m_ui->edAdress->setText(user.Adress);
    m_ui->edZip->setText(user.Zip);
    m_ui->edCity->setText(user.City);
    m_ui->edPhone->setText(user.Phone);
    m_ui->edMail->setText(user.Mail);
}

void TfrmEditUserAccount::relabel()
{
    using namespace lang::userAccount;
    setWindowTitle(text(Section, Title));
    m_ui->lbUserName->setText(text(Section, UserName));
    m_ui->lbPassword->setText(text(Section, Password));
    m_ui->lbPasswordRepeat->setText(text(Section, PasswordRepeat));
    m_ui->btnPasswordCancel->setText(text(Section, PasswordCancel));
    m_ui->btnChangePassword->setText(text(Section, ChangePassword));
    m_ui->lbFirstName->setText(text(Section, FirstName));
    m_ui->lbLastName->setText(text(Section, LastName));
    m_ui->lbAdress->setText(text(Section, Address));
    m_ui->lbZipCity->setText(text(Section, ZipCity));
    m_ui->lbPhone->setText(text(Section, Phone));
    m_ui->lbBirthday->setText(text(Section, Birthday));
    m_ui->lbMail->setText(text(Section, Mail));
    m_ui->btnSave->setText(text(Section, Save));
    m_ui->btnCancel->setText(text(Section, Cancel));
}

void TfrmEditUserAccount::serverStateChanged()
{
    close();
}

void TfrmEditUserAccount::busMessage(TMessage &message)
{
    if (message.Msg == bus::SessionStarted)
        close();
}

void TfrmEditUserAccount::showPasswordPanel(bool shown)
{
    m_ui->pnlPassword->setVisible(shown);
    m_ui->btnChangePassword->setVisible(!shown);
    if (!shown) {
        m_ui->edPassword->clear();
        m_ui->edPasswordRepeat->clear();
    }
}

TUserRec TfrmEditUserAccount::userRecord() const
{
    // The records cut each field to its length, counted as the characters leave the terminal.
    TUserRec user;
    user.UserName = m_ui->edUserName->text();
    user.FirstName = m_ui->edFirstName->text();
    user.LastName = m_ui->edLastName->text();
    const QDate birthday = m_ui->edBirthday->date();
    user.Birthday = birthday == kNoBirthday ? 0 : datetime::fromQDateTime(birthday.startOfDay());
    user.Adress = m_ui->edAdress->text();
    user.Zip = m_ui->edZip->text();
    user.City = m_ui->edCity->text();
    user.Phone = m_ui->edPhone->text();
    user.Mail = m_ui->edMail->text();
    user.ChangePassword = m_ui->pnlPassword->isVisibleTo(this);
    user.Password = user.ChangePassword ? m_ui->edPassword->text().trimmed() : QString();
    return user;
}

void TfrmEditUserAccount::save()
{
    if (m_ui->edUserName->text().trimmed().isEmpty())
        return;
    const bool changing = m_ui->pnlPassword->isVisibleTo(this);
    const QString password = m_ui->edPassword->text().trimmed();
    // Two empty fields are no new password: they would wipe the account's password.
    if (changing && (password != m_ui->edPasswordRepeat->text().trimmed() || password.isEmpty())) {
        if (m_module.ShowDialog)
            m_module.ShowDialog(text(lang::userAccount::Section, lang::userAccount::PasswordsDiffer), dkError, dbOk);
        return;
    }
    m_module.RemoteClient.SaveUserData(userRecord());
}

} // namespace quaylo
