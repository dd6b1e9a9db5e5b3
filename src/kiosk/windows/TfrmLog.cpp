#include "kiosk/windows/TfrmLog.h"

#include "kiosk/windows/LogonWindowTitle.h"
#include "kiosk/windows/StatePictures.h"
#include "platform/Taskbar.h"

#include "ui_TfrmLog.h"

#include "core/CurrencyFormat.h"
#include "core/SystemActions.h"
#include "kiosk/LanguageKeys.h"
#include "kiosk/LanguageTexts.h"
#include "kiosk/TdmModule.h"
#include "kiosk/controls/BgrColour.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>

namespace quaylo {

namespace {

constexpr int kCreateButtonPauseMs = 5000;
constexpr int kScreenSaverIdleMs = 30000;
constexpr int kScreenSaverStepMs = 40;
constexpr int kCodePanelOffset = 393; // the layout's fixed share of the width

// The built-in look: a dark blue title strip, a deep gradient behind the pages, white texts.
// The middle area's gradient is painted once, behind the pages, not again by each page.
const char kBuiltInStyle[] = R"css(
#pnlLogsTop { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #1d4e89, stop:1 #12355f); }
#pnlLogsMiddle { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #0b2545, stop:1 #13315c); }
#lbQuayloTitle { color: white; font-family: Arial; font-size: 24px; }
#pnlPaymentDeviceCredit { background: rgba(255, 255, 255, 28); border-radius: 10px; }
#lbPaymentDeviceCredit { color: white; font-size: 20px; font-weight: bold;
  background: rgba(255, 255, 255, 40); border-top-left-radius: 10px; border-top-right-radius: 10px; }
#lbPaymentDeviceCreditInfo { color: #dfe8f5; font-size: 15px; }
#lbCredit { color: white; font-family: Tahoma; font-size: 59px; font-weight: bold; }
#lbBillableSession, #lbDisconnectedClient, #lbDeactivatedClient, #lbDisabledUSB {
  color: white; font-size: 24px; font-weight: bold; }
#btnCreateNewCode { font-size: 22px; font-weight: bold; color: white; background: #2e8b57;
  border: none; border-radius: 8px; }
#btnCreateNewCode:disabled { background: #5f6b7a; color: #c8ced6; }
#btnAddCredit, #btnAddDebit { font-size: 26px; font-weight: bold; color: white; background: #3a6ea5;
  border: none; border-radius: 6px; }
)css";

} // namespace

TfrmLog::TfrmLog(TdmModule &module, LanguageTexts &texts, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_ui(std::make_unique<Ui::TfrmLog>()),
      m_module(module),
      m_texts(texts)
{
    m_ui->setupUi(this);
    setWindowTitle(QString::fromLatin1(kLogonWindowTitle));
    setStyleSheet(QString::fromLatin1(kBuiltInStyle));
    for (QLabel *picture : {m_ui->imgBillableSession, m_ui->imgDisconnectedClient, m_ui->imgDeactivatedClient,
                            m_ui->imgDisabledUSB})
        picture->setAlignment(Qt::AlignCenter);
    applyLocalSkin();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->geometry());
    buildFlagButtons();

    m_screenSaver.setIdleTime(kScreenSaverIdleMs);
    m_screenSaver.setInterval(kScreenSaverStepMs);
    // Every key of the display and every click on the kiosk's windows counts as activity. The keys
    // come from the process's keyboard hook, which hears them whichever program has the focus;
    // without one, from the kiosk's own windows.
    QApplication::instance()->installEventFilter(this);
    if (TvnApplicationEvents *events = TvnApplicationEvents::instance(); events && events->hook()) {
        m_keys = events->addKeyListener([this](const platform::KeyEvent &) {
            if (isVisible())
                m_screenSaver.Reset();
        });
    }

    m_createTimer.setInterval(kCreateButtonPauseMs);
    connect(&m_createTimer, &QTimer::timeout, this, [this] { refreshPanel(); });
    connect(m_ui->btnCreateNewCode, &QPushButton::clicked, this, [this] {
        if (m_module.RemoteClient.CreateCodeFromCredit() != errNone)
            return; // the state page already tells the customer why
        m_ui->btnCreateNewCode->setEnabled(false);
        m_createTimer.start();
    });
    connect(m_ui->btnAddCredit, &QPushButton::clicked, this,
            [this] { NormalizeDeviceAmount(m_module.LocalConfig.VirtualDeviceStep()); });
    connect(m_ui->btnAddDebit, &QPushButton::clicked, this,
            [this] { NormalizeDeviceAmount(-m_module.LocalConfig.VirtualDeviceStep()); });
    m_bus.OnMessage = [this](TMessage &message) { handleBusMessage(message); };
    refreshPanel();
    selectPage();
}

TfrmLog::~TfrmLog() = default;

void TfrmLog::applyLocalSkin()
{
    const auto background = [](const QString &path) -> QString {
        if (path.isEmpty() || !QFile::exists(path))
            return {};
        return QStringLiteral("border-image: url(\"%1\");").arg(path);
    };
    const TvnLocalConfig &config = m_module.LocalConfig;
    QString css;
    if (const QString b = background(config.Background1()); !b.isEmpty())
        css += QStringLiteral("#pnlLogsTop { %1 }").arg(b);
    if (const QString b = background(config.Background2()); !b.isEmpty()) {
        m_flagColour = colourFromBgr(config.FontColor2());
        css += QStringLiteral("#pnlLogsMiddle, #tabBillableSession, #tabDisconnectedClient, #tabDeactivatedClient, "
                              "#tabDisabledUSB { %1 } "
                              "#lbBillableSession, #lbDisconnectedClient, #lbDeactivatedClient, #lbDisabledUSB "
                              "{ color: %2; }").arg(b, m_flagColour.name());
    }
    if (const QString b = background(config.Background3()); !b.isEmpty())
        css += QStringLiteral("#lbPaymentDeviceCredit { %1 color: %2; }")
                   .arg(b, colourFromBgr(config.FontColor3()).name());
    if (const QString b = background(config.Background4()); !b.isEmpty())
        css += QStringLiteral("#pnlPaymentDeviceCredit { %1 } #lbPaymentDeviceCreditInfo { color: %2; }")
                   .arg(b, colourFromBgr(config.FontColor4()).name());
    if (!css.isEmpty())
        setStyleSheet(styleSheet() + css);
    const QString logo = config.CompanyLogo();
    if (!logo.isEmpty() && QFile::exists(logo))
        m_ui->imgLogo->setPixmap(QPixmap(logo).scaled(m_ui->imgLogo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TfrmLog::buildFlagButtons()
{
    // The built-in hover bitmap: a light veil over the page.
    QPixmap hover(8, 8);
    hover.fill(QColor(255, 255, 255, 40));
    QFont flagFont = font();
    flagFont.setPointSize(18);
    flagFont.setBold(true);
    for (const QString &language : m_texts.AvailableLanguages()) {
        auto *button = new TvnBgButton(m_ui->pnlLanguage);
        button->setObjectName(QStringLiteral("btnFlag") + QString(language).remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]"))));
        button->setText(language);
        button->Icon.setIcon(QIcon(m_texts.FlagFile(language)));
        button->Icon.setSize(25, 13);
        button->Spacing = 8;
        button->Backgrounds.Hot.setBgMiddle(hover);
        button->Backgrounds.Down.setBgMiddle(hover);
        button->setFont(flagFont);
        button->DisabledFont = flagFont;
        QPalette colours = button->palette();
        colours.setColor(QPalette::ButtonText, m_flagColour);
        button->setPalette(colours);
        button->setFixedSize(220, 40);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QPushButton::clicked, this, [this, language] { m_texts.SetLanguage(language); });
        m_ui->layLanguage->addWidget(button);
        m_flagButtons.push_back(button);
    }
    m_ui->pnlLanguage->adjustSize();
}

void TfrmLog::relabel()
{
    using namespace lang::logon;
    m_ui->lbBillableSession->setText(m_texts.GetLanguageText(Section, BillableSession));
    m_ui->lbDisconnectedClient->setText(m_texts.GetLanguageText(Section, DisconnectedClient));
    m_ui->lbDeactivatedClient->setText(m_texts.GetLanguageText(Section, DeactivatedClient));
    m_ui->lbDisabledUSB->setText(m_texts.GetLanguageText(Section, DisabledUsb));
    m_ui->lbQuayloTitle->setText(m_texts.GetLanguageText(Section, Title));
    m_ui->lbPaymentDeviceCredit->setText(m_texts.GetLanguageText(Section, CodePanel));
    const bool acceptors = m_module.LocalConfig.AllowCoinAcceptor() || m_module.LocalConfig.AllowBillAcceptor();
    const bool takesMoney = m_module.CoinMachine.TakesMoney();
    m_ui->lbPaymentDeviceCreditInfo->setText(m_texts.GetLanguageText(Section, paymentInfoKey(acceptors, deviceSettings(), takesMoney)));
    m_ui->pnlAddCredit->setEnabled(takesMoney);
    m_ui->btnCreateNewCode->setText(m_texts.GetLanguageText(Section, CreateCode));
    layoutPage();
}

void TfrmLog::layoutPage()
{
    // The design lays out the strips and the state pages; the two panels of the middle area keep
    // their fixed place relative to the window's width.
    const int w = width();
    const int middle = m_ui->pnlLogsMiddle->height();
    QWidget *language = m_ui->pnlLanguage;
    QWidget *panel = m_ui->pnlPaymentDeviceCredit;
    language->move((w - kCodePanelOffset) / 2 - language->width() - 60, (middle - language->height()) / 2);
    panel->move((w - kCodePanelOffset) / 2, (middle - panel->height()) / 2);
    // The state pictures grow with the screen.
    const int side = std::max(96, height() / 5);
    const std::pair<QLabel *, LogonPage> pictures[] = {{m_ui->imgBillableSession, LogonPage::BillableSession},
                                                        {m_ui->imgDisconnectedClient, LogonPage::DisconnectedClient},
                                                        {m_ui->imgDeactivatedClient, LogonPage::DeactivatedClient},
                                                        {m_ui->imgDisabledUSB, LogonPage::DisabledUsb}};
    // Only the page shown needs its picture; the others are drawn when they come up.
    const LogonPage shown = currentPage();
    for (const auto &[picture, page] : pictures) {
        if (page == shown && (picture->width() != side || picture->pixmap().isNull())) {
            picture->setFixedSize(side, side);
            picture->setPixmap(statePicture(page, side));
        }
    }
}

LogonPage TfrmLog::currentPage() const
{
    const QWidget *page = m_ui->pgcLog->currentWidget();
    if (page == m_ui->tabBillableSession)
        return LogonPage::BillableSession;
    if (page == m_ui->tabDisconnectedClient)
        return LogonPage::DisconnectedClient;
    if (page == m_ui->tabDeactivatedClient)
        return LogonPage::DeactivatedClient;
    if (page == m_ui->tabDisabledUSB)
        return LogonPage::DisabledUsb;
    return LogonPage::Logs;
}

void TfrmLog::selectPage()
{
    const TRemoteClient &client = m_module.RemoteClient;
    const LogonState state{m_mediumBlocked, client.BillableEnded(), client.Online(), m_module.MervaneDocument.Mervane().Active};
    QWidget *pages[] = {m_ui->tabLogs, m_ui->tabBillableSession, m_ui->tabDisconnectedClient, m_ui->tabDeactivatedClient,
                        m_ui->tabDisabledUSB};
    m_ui->pgcLog->setCurrentWidget(pages[static_cast<int>(selectLogonPage(state))]);
    layoutPage();
}

PaymentDeviceSettings TfrmLog::deviceSettings() const
{
    const TvnLocalConfig &config = m_module.LocalConfig;
    return {config.PaymentDevice(), config.VirtualDeviceAllowAddCredit(), config.VirtualDeviceMinAmount(),
            config.VirtualDeviceMaxAmount()};
}

void TfrmLog::NormalizeDeviceAmount(Currency step)
{
    const Currency offer = deviceAmountOffer(m_module.CoinMachine.Credit(), step, deviceSettings());
    m_module.CoinMachine.InsertCoin(offer);
}

void TfrmLog::refreshPanel()
{
    const TvnLocalConfig &config = m_module.LocalConfig;
    const QString mask = BuildCurrencyMask(config.CurrSymbol(), config.CurrDigits(), config.CurrPlacement());
    const Currency credit = m_module.CoinMachine.Credit();
    m_ui->lbCredit->setText(formatAmount(credit, mask));
    m_ui->btnCreateNewCode->setEnabled(credit > Currency());
    m_createTimer.stop();
    if (isVisible())
        m_screenSaver.Reset();
}

void TfrmLog::applyProfile()
{
    const TRemoteClient &client = m_module.RemoteClient;
    m_module.MervaneDocument.setLogonPageVisible(client.SessionType() == stNone || client.BillableEnded());
    m_ui->pnlLanguage->setVisible(m_module.LocalConfig.ShowLanguageBox());
    selectPage();
    NormalizeDeviceAmount(Currency());
}

void TfrmLog::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refreshPanel();
    const TvnLocalConfig &config = m_module.LocalConfig;
    m_ui->pnlLanguage->setVisible(config.ShowLanguageBox());
    m_module.UseDefaultLanguage();
    m_ui->pnlAddCredit->setVisible(config.PaymentDevice() == 0 && config.VirtualDeviceAllowAddCredit());
    relabel();
    selectPage();
    BroadcastBusMessage(bus::LogonScreenShown);
    BroadcastBusMessage(bus::LogonScreenShownLast);
    m_screenSaver.setEnabled(true);
    platform::showTaskbar(false);
    raise();
    activateWindow();
}

void TfrmLog::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_screenSaver.setEnabled(false);
    BroadcastBusMessage(bus::LogonScreenHiddenFirst);
    BroadcastBusMessage(bus::LogonScreenHidden);
    platform::showTaskbar(true);
}

void TfrmLog::closeEvent(QCloseEvent *event)
{
    // Locked for good: only a program that is ending may close it.
    if (ShuttingDown())
        event->accept();
    else
        event->ignore();
}

bool TfrmLog::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (!m_keys && isVisible())
            m_screenSaver.Reset();
        break;
    case QEvent::MouseButtonPress:
        if (isVisible())
            m_screenSaver.Reset();
        break;
    case QEvent::Resize:
        if (watched == m_ui->pnlLogsMiddle)
            layoutPage();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmLog::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Locked: no minimising or maximising; the screen stays as it is and in front.
    if (event->type() == QEvent::WindowStateChange && !ShuttingDown()
        && (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))) {
        QTimer::singleShot(0, this, [this] {
            setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
            raise();
        });
    }
}

void TfrmLog::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutPage();
}

void TfrmLog::handleBusMessage(TMessage &message)
{
    const TRemoteClient &client = m_module.RemoteClient;
    switch (message.Msg) {
    case bus::ShutdownNow:
    case bus::RestartNow:
    case bus::LogOffNow:
        hide();
        break;
    case bus::ProfileApplied:
        applyProfile();
        break;
    case bus::SessionEnded:
    case bus::BillableSessionEnded:
    case bus::RemovableMediumBlocked:
    case bus::SystemActionFailed:
        if (message.Msg == bus::RemovableMediumBlocked)
            m_mediumBlocked = true;
        show();
        selectPage();
        break;
    case bus::SessionStarted:
        if (!m_mediumBlocked)
            hide();
        break;
    case bus::CoinCreditChanged:
        refreshPanel();
        break;
    case bus::ServerConnected:
    case bus::ServerDisconnected:
        selectPage();
        break;
    case bus::RemovableMediumReleased:
        m_mediumBlocked = false;
        if (client.SessionType() != stNone && !client.BillableEnded())
            hide();
        selectPage();
        break;
    case bus::MoneyIntakeChanged:
        relabel();
        break;
    case bus::LanguageChanged:
        relabel();
        if (isVisible())
            m_screenSaver.Reset();
        break;
    default:
        break;
    }
}

} // namespace quaylo
