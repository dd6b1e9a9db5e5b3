#include "kiosk/windows/TfrmMain.h"

#include "ui_TfrmMain.h"

#include "core/Events.h"
#include "core/SystemActions.h"
#include "kiosk/KioskLog.h"
#include "kiosk/LanguageKeys.h"
#include "kiosk/LanguageTexts.h"
#include "kiosk/TdmModule.h"
#include "kiosk/windows/TfrmDialogs.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace quaylo {

namespace {

// The bar's look: a dark blue gradient, white text.
const char kBuiltInStyle[] = R"css(
#TfrmMain { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #2a5d9f, stop:1 #12355f); }
#lbCost { color: white; font-weight: bold; font-size: 14px; }
#btnMenu, #btnLogOut { color: white; font-size: 16px; background: rgba(255, 255, 255, 30); border: none;
  border-radius: 4px; }
#btnMenu:hover, #btnLogOut:hover { background: rgba(255, 255, 255, 60); }
#btnLogOut:disabled { color: #7f93ad; }
#btnMenu::menu-indicator { image: none; }
)css";

// The bar's two glyphs, drawn so that they need no font: three lines for the menu, the power
// sign for logging out.
QIcon barIcon(bool power)
{
    QPixmap picture(40, 40);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
    if (power) {
        painter.drawArc(QRectF(8, 9, 24, 24), 60 * 16, -300 * 16); // open at the top
        painter.drawLine(QPointF(20, 5), QPointF(20, 20));
    } else {
        for (const int y : {11, 20, 29})
            painter.drawLine(QPointF(8, y), QPointF(32, y));
    }
    return QIcon(picture);
}

} // namespace

TfrmMain::TfrmMain(TdmModule &module, LanguageTexts &texts, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_ui(std::make_unique<Ui::TfrmMain>()),
      m_module(module),
      m_texts(texts)
{
    m_ui->setupUi(this);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QString::fromLatin1(kBuiltInStyle));
    setFixedHeight(BarHeight);
    m_ui->btnMenu->setIcon(barIcon(false));
    m_ui->btnLogOut->setIcon(barIcon(true));
    buildMenu();
    m_ui->btnMenu->setMenu(&m_menu);
    connect(m_ui->btnLogOut, &QAbstractButton::clicked, this, [this] { logOut(); });
    m_bus.OnMessage = [this](TMessage &message) { handleBusMessage(message); };
    m_module.ShowAboutItem = [this] { m_miAbout->setVisible(true); };
    updateEnables();
    updateCost();
}

TfrmMain::~TfrmMain()
{
    m_module.ShowAboutItem = nullptr;
}

void TfrmMain::buildMenu()
{
    const std::pair<MenuItem, const char *> items[] = {
        {MenuItem::SendMessage, "miSendMessage"}, {MenuItem::Order, "miOrder"},
        {MenuItem::PrintJobs, "miPrintJobs"},     {MenuItem::AddCredit, "miAddCredit"},
        {MenuItem::SessionInfo, "miSessionInfo"}, {MenuItem::EditUserAccount, "miEditUserAccount"},
    };
    for (const auto &[item, name] : items) {
        QAction *action = m_menu.addAction(QString());
        action->setObjectName(QLatin1String(name));
        m_entries.push_back({item, action, nullptr});
        connect(action, &QAction::triggered, this, [this, item = item] {
            for (const MenuEntry &entry : m_entries) {
                if (entry.item != item || !entry.window)
                    continue;
                entry.window->show(); // non-modal; one already shown comes forward
                entry.window->raise();
                entry.window->activateWindow();
            }
        });
    }
    m_miLanguage = m_menu.addMenu(&m_languageMenu);
    m_miLanguage->setObjectName(QStringLiteral("miLanguage"));
    for (const QString &language : m_texts.AvailableLanguages()) {
        QAction *flag = m_languageMenu.addAction(QIcon(m_texts.FlagFile(language)), language);
        connect(flag, &QAction::triggered, this, [this, language] { m_texts.SetLanguage(language); });
    }
    m_miAbout = m_menu.addAction(QString());
    m_miAbout->setObjectName(QStringLiteral("miAbout"));
    m_miAbout->setVisible(false);
    connect(m_miAbout, &QAction::triggered, this, [this] { showAbout(); });
    relabel();
}

void TfrmMain::setMenuWindow(MenuItem item, QWidget *window)
{
    for (MenuEntry &entry : m_entries) {
        if (entry.item == item)
            entry.window = window;
    }
}

QAction &TfrmMain::action(MenuItem item)
{
    const auto entry = std::find_if(m_entries.begin(), m_entries.end(), [item](const MenuEntry &e) { return e.item == item; });
    return *entry->action;
}

void TfrmMain::relabel()
{
    using namespace lang::sessionBar;
    const std::pair<MenuItem, Key> captions[] = {
        {MenuItem::SendMessage, SendMessage}, {MenuItem::Order, Order},
        {MenuItem::PrintJobs, PrintJobs},     {MenuItem::AddCredit, AddCredit},
        {MenuItem::SessionInfo, SessionInfo}, {MenuItem::EditUserAccount, EditUserAccount},
    };
    for (const auto &[item, key] : captions)
        action(item).setText(m_texts.GetLanguageText(Section, key));
    m_miLanguage->setText(m_texts.GetLanguageText(Section, Language));
    m_miLanguage->setIcon(QIcon(m_texts.FlagFile(m_texts.CurrentLanguage())));
    m_miAbout->setText(m_texts.GetLanguageText(Section, About));
    m_ui->btnMenu->setToolTip(m_texts.GetLanguageText(Section, MenuHint));
    m_ui->btnLogOut->setToolTip(m_texts.GetLanguageText(Section, LogOutHint));
}

void TfrmMain::updateEnables()
{
    const TRemoteClient &client = m_module.RemoteClient;
    m_controls = sessionBarControls(m_module.MervaneDocument.Mervane().Skin.TerminalPageSkin, client.SessionType(),
                                    client.Online() && client.Registered());
    m_ui->btnLogOut->setEnabled(m_controls.LogOut);
    action(MenuItem::SendMessage).setEnabled(m_controls.SendMessage);
    action(MenuItem::Order).setEnabled(m_controls.Order);
    action(MenuItem::PrintJobs).setEnabled(m_controls.PrintJobs);
    action(MenuItem::AddCredit).setEnabled(m_controls.AddCredit);
    action(MenuItem::SessionInfo).setEnabled(m_controls.SessionInfo);
    action(MenuItem::EditUserAccount).setEnabled(m_controls.EditUserAccount);
    m_miLanguage->setEnabled(m_controls.Language);
    m_ui->lbCost->setVisible(m_controls.CostVisible);
}

void TfrmMain::updateCost()
{
    swallowExceptions(lcKiosk(), [this] {
        const QString text = m_module.RemoteClient.CostText();
        m_ui->lbCost->setText(text);
        const int width = std::max(m_ui->lbCost->fontMetrics().horizontalAdvance(text) + 120, MinimumWidth);
        if (width != this->width())
            setFixedWidth(width);
        anchor();
    });
}

void TfrmMain::anchor()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    move(screen->geometry().width() - width() - RightGap, Top);
}

void TfrmMain::logOut()
{
    if (!m_module.ShowDialog)
        return;
    const int answer = m_module.ShowDialog(m_texts.GetLanguageText(lang::sessionBar::Section, lang::sessionBar::LogOutQuestion),
                                           dkQuestion, DialogButtons(dbYes) | dbNo);
    if (answer == TfrmDialogs::mrYes)
        m_module.RemoteClient.Logout();
}

void TfrmMain::showAbout()
{
    if (m_module.ShowDialog)
        m_module.ShowDialog(QStringLiteral("Quaylo " QUAYLO_VERSION), dkInformation, dbOk);
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    if (ShuttingDown())
        event->accept();
    else
        event->ignore();
}

void TfrmMain::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && !ShuttingDown()
        && (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) {
        QTimer::singleShot(0, this, [this] { setWindowState(Qt::WindowNoState); });
    }
}

void TfrmMain::handleBusMessage(TMessage &message)
{
    switch (message.Msg) {
    case bus::ShutdownNow:
    case bus::RestartNow:
    case bus::LogOffNow:
        SetShuttingDown(true);
        BroadcastBusMessage(bus::CloseCustomerWindows);
        break;
    case bus::ProfileApplied:
    case bus::SessionEnded:
    case bus::SessionStarted:
    case bus::ServerConnected:
    case bus::ServerDisconnected:
    case bus::RegistrationChanged:
        updateEnables();
        break;
    case bus::SessionCostChanged:
        updateCost();
        break;
    case bus::LogonScreenShown:
        hide();
        break;
    case bus::LogonScreenHidden:
        updateCost();
        anchor();
        show();
        raise();
        break;
    case bus::LanguageChanged:
        relabel();
        break;
    default:
        break;
    }
}

} // namespace quaylo
