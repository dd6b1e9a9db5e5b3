#include "config-editor/TfrmMervaneConfig.h"

#include "ui_TfrmMervaneConfig.h"

#include "config-editor/ConfigEditorLog.h"
#include "config-editor/EditorTextKeys.h"
#include "config-editor/KioskSetup.h"
#include "core/CurrencyFormat.h"
#include "core/Md5.h"
#include "core/RegionalSettings.h"
#include "core/SystemActions.h"
#include "core/Windows1252.h"
#include "kiosk/controls/BgrColour.h"
#include "kiosk/windows/TfrmDialogs.h"
#include "settings/AcceptorChannels.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QUrl>

#include <cmath>
#include <initializer_list>

namespace quaylo {

namespace {

using namespace editortext;

// Captions from section 1, by key: the controls named, each given that text.
struct CaptionEntry
{
    int key;
    std::initializer_list<const char *> controls;
};
// A table, grouped by page.
// clang-format off
const CaptionEntry kCaptions[] = {
    {12, {"lbTitle"}}, {17, {"btnCancel"}}, {43, {"btnHelp"}},
    // General
    {8, {"gbServer"}}, {9, {"lbServer"}}, {27, {"rbFindServer"}}, {28, {"rbDefineServer"}},
    {124, {"lbLearnedServer"}}, {126, {"btnForgetServer"}}, {127, {"lbWebServer"}}, {2, {"gbHotKey"}},
    {3, {"lbHotKey"}}, {29, {"Label6"}}, {4, {"lbPasswort"}}, {5, {"lbConfirmPassword"}}, {6, {"btnChangePassword"}},
    {7, {"btnCancelPassword"}}, {115, {"suiGroupBox9", "Label20"}}, {114, {"Label21"}},
    // Start options
    {30, {"suiGroupBox2"}}, {20, {"cbAutoStart"}}, {37, {"suiGroupBox3"}}, {21, {"cbAutoWinLogon"}}, {22, {"Label1"}},
    {23, {"Label2"}}, {24, {"Label3"}}, {25, {"Label4"}}, {26, {"cbWinDomainNameUsed"}},
    // Display
    {45, {"Label11"}}, {46, {"Label12"}}, {47, {"suiGroupBox1", "suiGroupBox5"}}, {51, {"suiGroupBox4", "suiGroupBox6"}},
    {48, {"Label5", "Label14", "Label17"}}, {52, {"Label7"}}, {49, {"Label8", "Label15", "Label18"}}, {53, {"Label10"}},
    {50, {"Label9"}}, {54, {"Label13"}}, {55, {"btnEditTermsOfUse"}}, {56, {"tabMainPage"}}, {57, {"tabLogPage"}},
    // Language and currency
    {72, {"suiGroupBox10"}}, {73, {"Label22"}}, {74, {"cbShowLanguageBox"}}, {75, {"suiGroupBox11"}}, {76, {"Label33"}},
    {77, {"Label34"}}, {78, {"Label36"}}, {79, {"Label37"}},
    // Receipt
    {80, {"suiGroupBox12"}}, {81, {"Label23"}}, {82, {"Label35"}}, {83, {"Label38"}}, {84, {"suiGroupBox13"}},
    {85, {"Label25"}}, {86, {"Label26"}}, {87, {"Label39"}}, {88, {"btnPrintTicket"}}, {89, {"btnPreviewTicket"}},
    // Payment devices
    {93, {"suiGroupBox14"}}, {94, {"Label28"}}, {95, {"dbEnableVirtualPaymentDevice"}}, {96, {"Label30"}},
    {97, {"cbVirtualDeviceAddCredit"}}, {98, {"Label32"}}, {99, {"Label31"}}, {100, {"cbEnableCoinAcceptor"}},
    {101, {"suiGroupBox15"}}, {108, {"cbEnableBillAcceptor"}}, {109, {"suiGroupBox16"}}, {102, {"Label41", "Label63"}},
    {104, {"Label42", "Label44"}}, {110, {"Label84", "Label82"}}, {105, {"Label43", "Label48", "Label83", "Label78"}},
    {107, {"Label62"}}, {111, {"Label64"}},
    // Advanced and information
    {60, {"suiGroupBox7"}}, {61, {"Label16"}}, {62, {"cbThinClient"}}, {63, {"suiGroupBox8"}}, {64, {"Label19"}},
    {65, {"btnCreateNewGuid"}}, {66, {"lbInfoText1"}}, {67, {"lbInfoText2"}},
};
// clang-format on

// The tree: the root's caption, then per page its node's caption and its title.
constexpr int kRootKey = 38;
struct PageKeys
{
    int node;
    int title;
};
constexpr PageKeys kPages[] = {{39, 39}, {40, 40}, {44, 44}, {68, 68}, {69, 69}, {70, 70}, {59, 58}, {71, 71}};

const QString kCurrencySymbols[] = {QStringLiteral("$"),   QStringLiteral("\u20AC"), QStringLiteral("$"),
                                    QStringLiteral("\u00A5"), QStringLiteral("\u00A3"), QStringLiteral("HSL"),
                                    QStringLiteral("FMK"), QStringLiteral("LFR"), QStringLiteral("ESC"), QStringLiteral("kr")};

// The colour lists' entries, as Windows stores colours: 0x00BBGGRR.
struct NamedColour
{
    const char *name;
    int bgr;
};
constexpr NamedColour kColours[] = {
    {"Black", 0x000000}, {"Maroon", 0x000080}, {"Green", 0x008000}, {"Olive", 0x008080}, {"Navy", 0x800000},
    {"Purple", 0x800080}, {"Teal", 0x808000}, {"Gray", 0x808080}, {"Silver", 0xC0C0C0}, {"Red", 0x0000FF},
    {"Lime", 0x00FF00}, {"Yellow", 0x00FFFF}, {"Blue", 0xFF0000}, {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00},
    {"White", 0xFFFFFF},
};

constexpr int kMemoLines = 4;

} // namespace

TfrmMervaneConfig::TfrmMervaneConfig(TvnLocalConfig &config, EditorSystem &system, LanguageTexts &texts,
                                     TfrmCodeReceipt &receipt, QWidget *parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::TfrmMervaneConfig>()),
      m_config(config),
      m_system(system),
      m_texts(texts),
      m_receipt(receipt)
{
    m_ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_ui->pnlPassword->hide();
    m_ui->lbVersion->setText(QStringLiteral("Quaylo " QUAYLO_VERSION));

    ShowMessage = [](int, DialogKind, DialogButtons) { return 0; };
    Restart = [] { RestartWindows(); };
    ChoosePicture = [this] {
        return QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("(*.bmp);;(*.png *.jpg *.jpeg)"));
    };

    CoinAcceptor.setTestmode(true);
    CoinAcceptor.setAcceptorType(atCoinAcceptor);
    CoinAcceptor.setPort(QStringLiteral("COM1"));
    BillAcceptor.setTestmode(true);
    BillAcceptor.setAcceptorType(atBillAcceptor);
    BillAcceptor.setPort(QStringLiteral("COM1"));
    CoinAcceptor.Loaded();
    BillAcceptor.Loaded();

    const auto caption = [this](int key) { return text(key); };
    m_coins = std::make_unique<AcceptorTestPanel>(CoinAcceptor, acceptorControls(QStringLiteral("Coin")), CoinReadError,
                                                  caption);
    m_bills = std::make_unique<AcceptorTestPanel>(BillAcceptor, acceptorControls(QStringLiteral("Bill")), BillReadError,
                                                  caption);
    bindSettings();

    buildTree();
    fillColourList(m_ui->cbFontColor1);
    fillColourList(m_ui->cbFontColor2);
    fillColourList(m_ui->cbFontColor3);
    fillColourList(m_ui->cbFontColor4);
    for (const QString &symbol : kCurrencySymbols)
        m_ui->cbCurrSymbol->addItem(symbol);
    for (int digits = 0; digits <= 4; ++digits)
        m_ui->cbCurrDigits->addItem(QString::number(digits));
    m_ui->cbPaymentDevices->addItems({QString(), QString(), QString()});
    for (QTextEdit *memo : {m_ui->edReceiptHeader, m_ui->edReceiptFooter}) {
        memo->setAlignment(Qt::AlignHCenter);
        connect(memo, &QTextEdit::textChanged, this, [this, memo] { limitMemo(memo); });
    }

    // Enabling rules follow every click and choice that they depend on.
    for (QAbstractButton *button :
         std::initializer_list<QAbstractButton *>{m_ui->rbFindServer, m_ui->rbDefineServer, m_ui->cbAutoWinLogon,
                                                  m_ui->rbMervaneAutoWinLogon, m_ui->rbUserAutoWinLogon,
                                                  m_ui->cbWinDomainNameUsed, m_ui->cbAutoStart, m_ui->cbEnableCoinAcceptor,
                                                  m_ui->cbEnableBillAcceptor, m_ui->dbEnableVirtualPaymentDevice,
                                                  m_ui->cbVirtualDeviceAddCredit})
        connect(button, &QAbstractButton::clicked, this, [this] { ApplyEnablingRules(); });
    for (QComboBox *box : {m_ui->cbPaymentDevices, m_ui->cbCoinComPort, m_ui->cbBillComPort})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { ApplyEnablingRules(); });

    connect(m_ui->cbCurrSymbol, &QComboBox::currentTextChanged, this, [this] { rebuildPlacements(); });
    connect(m_ui->cbCurrDigits, &QComboBox::currentIndexChanged, this, [this] { updatePreview(); });
    connect(m_ui->cbCurrPlacement, &QComboBox::currentIndexChanged, this, [this] { updatePreview(); });

    connect(m_ui->btnOK, &QPushButton::clicked, this, [this] { Accept(); });
    connect(m_ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->btnLanguage, &QToolButton::clicked, this, [this] {
        m_languageMenu.popup(m_ui->btnLanguage->mapToGlobal(m_ui->btnLanguage->rect().bottomLeft()));
    });
    connect(m_ui->btnHelp, &QPushButton::clicked, this, [this] { openHelp(); });
    connect(m_ui->btnChangePassword, &QPushButton::clicked, this, [this] {
        m_ui->pnlPassword->show();
        m_ui->btnChangePassword->hide();
    });
    connect(m_ui->btnCancelPassword, &QPushButton::clicked, this, [this] {
        m_ui->pnlPassword->hide();
        m_ui->btnChangePassword->show();
    });
    const std::pair<QToolButton *, QLineEdit *> pictures[] = {
        {m_ui->vnBgButton1, m_ui->edBackground1}, {m_ui->vnBgButton2, m_ui->edCompanyLogo},
        {m_ui->vnBgButton3, m_ui->edBackground2}, {m_ui->vnBgButton4, m_ui->edBackground3},
        {m_ui->vnBgButton6, m_ui->edBackground4}};
    for (const auto &[button, field] : pictures)
        connect(button, &QToolButton::clicked, this, [this, field = field] { chooseInto(field); });
    connect(m_ui->btnEditTermsOfUse, &QPushButton::clicked, this, [this] {
        const QString terms = m_system.folder(QStringLiteral("Terms"));
        if (QFileInfo(terms).isDir() && m_system.openUrl)
            m_system.openUrl(QUrl::fromLocalFile(terms));
    });
    connect(m_ui->btnForgetServer, &QPushButton::clicked, this, [this] {
        m_forgetLearnedServer = true;
        showLearnedServer();
    });
    connect(m_ui->btnCreateNewGuid, &QPushButton::clicked, this, [this] { m_ui->edGuid->setText(KioskSetup::NewGuid()); });
    connect(m_ui->btnPreviewTicket, &QPushButton::clicked, this, [this] { printSample(true); });
    connect(m_ui->btnPrintTicket, &QPushButton::clicked, this, [this] { printSample(false); });
    connect(m_ui->lbProductURL, &QLabel::linkActivated, this, [this](const QString &link) {
        if (m_system.openUrl)
            m_system.openUrl(QUrl(link));
    });

    m_bus.OnMessage = [this](TMessage &message) {
        if (message.Msg == bus::LanguageChanged)
            relabel();
    };

    buildLanguageMenu();
    m_ui->tvSetting->setCurrentItem(m_ui->tvSetting->topLevelItem(0)->child(0));
    SetEditorLanguage(m_config.ConfigLanguage());
    if (m_system.serialPorts) {
        for (const std::string &port : m_system.serialPorts()) {
            m_ui->cbCoinComPort->addItem(QString::fromStdString(port));
            m_ui->cbBillComPort->addItem(QString::fromStdString(port));
        }
    }
    m_ui->cbCoinComPort->setCurrentIndex(-1);
    m_ui->cbBillComPort->setCurrentIndex(-1);
}

TfrmMervaneConfig::~TfrmMervaneConfig()
{
    // A test still running leaves the device taking nothing.
    CoinAcceptor.setActive(false);
    BillAcceptor.setActive(false);
}

QString TfrmMervaneConfig::text(int key) const
{
    return m_texts.GetLanguageText(Section, key);
}

void TfrmMervaneConfig::buildTree()
{
    auto *root = new QTreeWidgetItem(m_ui->tvSetting);
    for (int page = 0; page < static_cast<int>(std::size(kPages)); ++page)
        new QTreeWidgetItem(root);
    m_ui->tvSetting->expandAll();
    connect(m_ui->tvSetting, &QTreeWidget::currentItemChanged, this, [this, root](QTreeWidgetItem *item) {
        if (item && item != root)
            showPageOf(root->indexOfChild(item) + 1);
    });
}

void TfrmMervaneConfig::showPageOf(int node)
{
    if (node < 1 || node > static_cast<int>(std::size(kPages)))
        return;
    m_ui->pgcWorkArea->setCurrentIndex(node - 1);
    m_ui->lbTitle1->setText(text(kPages[node - 1].title));
}

void TfrmMervaneConfig::buildLanguageMenu()
{
    const QDir folder(m_system.folder(QStringLiteral("ConfigLanguages")));
    if (!folder.exists())
        return;
    // In the folder's own order, as the system lists it.
    for (const QString &file : folder.entryList({QStringLiteral("*.ico")}, QDir::Files | QDir::Hidden, QDir::Unsorted)) {
        const QString name = file.section(u'.', 0, 0);
        QAction *entry = m_languageMenu.addAction(QIcon(folder.filePath(file)), name);
        connect(entry, &QAction::triggered, this, [this, name] { SetEditorLanguage(name); });
    }
}

void TfrmMervaneConfig::SetEditorLanguage(const QString &name)
{
    if (name == m_language)
        return;
    m_language = name;
    if (!m_config.setConfigLanguage(name))
        qCWarning(lcConfigEditor) << "the editor's language could not be stored";
    // Announced once (bus 48): the window, the box and the receipt relabel on it. The texts
    // announce a change of their own; only when they were in that language already does the
    // editor announce it.
    const QString before = m_texts.CurrentLanguage();
    m_texts.SetLanguage(name.isEmpty() ? QStringLiteral("English") : name);
    if (m_texts.CurrentLanguage() == before)
        BroadcastBusMessage(bus::LanguageChanged);
}

void TfrmMervaneConfig::relabel()
{
    setWindowTitle(text(Caption));
    for (const CaptionEntry &caption : kCaptions) {
        const QString value = text(caption.key);
        for (const char *name : caption.controls) {
            QObject *control = findChild<QObject *>(QLatin1String(name));
            if (auto *label = qobject_cast<QLabel *>(control))
                label->setText(value);
            else if (auto *button = qobject_cast<QAbstractButton *>(control))
                button->setText(value);
            else if (auto *group = qobject_cast<QGroupBox *>(control))
                group->setTitle(value);
            else if (auto *page = qobject_cast<QWidget *>(control); page && m_ui->pgcDisplay->indexOf(page) >= 0)
                m_ui->pgcDisplay->setTabText(m_ui->pgcDisplay->indexOf(page), value);
        }
    }
    m_coins->relabel();
    m_bills->relabel();
    {
        const QSignalBlocker quiet(m_ui->cbPaymentDevices);
        for (int i = 0; i < 3; ++i)
            m_ui->cbPaymentDevices->setItemText(i, text(PaymentDeviceVirtual + i));
    }
    QTreeWidgetItem *root = m_ui->tvSetting->topLevelItem(0);
    root->setText(0, text(kRootKey));
    for (int page = 0; page < root->childCount(); ++page)
        root->child(page)->setText(0, text(kPages[page].node));

    m_ui->btnLanguage->setText(m_language);
    for (QAction *entry : m_languageMenu.actions()) {
        if (entry->text() == m_language)
            m_ui->btnLanguage->setIcon(entry->icon());
    }
    const QString web = m_config.WebServer();
    m_ui->btnHelp->setEnabled(!web.isEmpty());
    if (web.isEmpty()) {
        m_ui->lbProductURL->clear();
    } else {
        const QString page = QUrl(web).resolved(QUrl(m_language == u"Deutsch" ? QStringLiteral("de/") : QStringLiteral("en/"))).toString();
        m_ui->lbProductURL->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(page.toHtmlEscaped()));
    }
    showLearnedServer();
    if (QTreeWidgetItem *current = m_ui->tvSetting->currentItem(); current && current != root)
        showPageOf(root->indexOfChild(current) + 1);
}

void TfrmMervaneConfig::showLearnedServer()
{
    const QString learned = m_forgetLearnedServer ? QString() : m_config.LearnedServer();
    m_ui->lbLearnedServerAddress->setText(learned.isEmpty() ? text(NoLearnedServer) : learned);
    m_ui->btnForgetServer->setEnabled(!learned.isEmpty());
}

void TfrmMervaneConfig::openHelp()
{
    const QString web = m_config.WebServer();
    if (web.isEmpty() || !m_system.openUrl)
        return;
    m_system.openUrl(QUrl(web).resolved(QUrl(QStringLiteral("help/") + m_language.toLower())));
}

void TfrmMervaneConfig::chooseInto(QLineEdit *field)
{
    const QString file = ChoosePicture ? ChoosePicture() : QString();
    if (!file.isEmpty())
        field->setText(QDir::toNativeSeparators(file));
}

void TfrmMervaneConfig::fillColourList(QComboBox *box)
{
    for (const NamedColour &colour : kColours) {
        QPixmap swatch(16, 12);
        swatch.fill(colourFromBgr(colour.bgr));
        box->addItem(QIcon(swatch), QLatin1String(colour.name), colour.bgr);
    }
}

void TfrmMervaneConfig::selectColour(QComboBox *box, int colour)
{
    int index = box->findData(colour);
    if (index < 0) {
        // A colour outside the list keeps its value.
        QPixmap swatch(16, 12);
        swatch.fill(colourFromBgr(colour));
        box->addItem(QIcon(swatch), colourFromBgr(colour).name(), colour);
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
}

void TfrmMervaneConfig::rebuildPlacements()
{
    const int remembered = m_ui->cbCurrPlacement->currentIndex();
    const QString symbol = m_ui->cbCurrSymbol->currentText();
    {
        const QSignalBlocker quiet(m_ui->cbCurrPlacement);
        m_ui->cbCurrPlacement->clear();
        m_ui->cbCurrPlacement->addItems({symbol + QStringLiteral(" *"), QStringLiteral("* ") + symbol,
                                         symbol + QStringLiteral("*"), QStringLiteral("*") + symbol});
        m_ui->cbCurrPlacement->setCurrentIndex(remembered);
    }
    updatePreview();
}

void TfrmMervaneConfig::updatePreview()
{
    const QString mask = BuildCurrencyMask(m_ui->cbCurrSymbol->currentText(), m_ui->cbCurrDigits->currentText().toInt(),
                                           m_ui->cbCurrPlacement->currentIndex());
    m_ui->edDisplayFormatExample->setText(formatAmount(Currency::fromUnits(1234567), mask));
}

void TfrmMervaneConfig::limitMemo(QTextEdit *memo)
{
    QTextDocument *document = memo->document();
    if (document->blockCount() <= kMemoLines)
        return;
    // Everything from the fifth line on goes in one step; the change it makes is no new change.
    const QSignalBlocker quiet(memo);
    QTextCursor cursor(document->findBlockByNumber(kMemoLines - 1));
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void TfrmMervaneConfig::printSample(bool preview)
{
    TfrmCodeReceipt::Settings form;
    form.printer = m_ui->cbPrinter->currentText();
    form.header = m_ui->edReceiptHeader->toPlainText();
    form.footer = m_ui->edReceiptFooter->toPlainText();
    form.width = m_ui->edReceiptWidth->value();
    form.currencySymbol = m_ui->cbCurrSymbol->currentText();
    form.currencyDigits = m_ui->cbCurrDigits->currentText().toInt();
    form.currencyPlacement = m_ui->cbCurrPlacement->currentIndex();
    if (!m_receipt.PrintSampleReceipt(form, preview, this))
        qCWarning(lcConfigEditor) << "the sample receipt could not be printed";
}

AcceptorTestPanel::Controls TfrmMervaneConfig::acceptorControls(const QString &kind)
{
    AcceptorTestPanel::Controls controls;
    controls.enable = findChild<QCheckBox *>(QStringLiteral("cbEnable%1Acceptor").arg(kind));
    controls.port = findChild<QComboBox *>(QStringLiteral("cb%1ComPort").arg(kind));
    controls.test = findChild<QPushButton *>(QStringLiteral("btnTest%1Acceptor").arg(kind));
    controls.lastChannel = findChild<QLineEdit *>(QStringLiteral("edTest%1Value").arg(kind));
    controls.status = findChild<QLabel *>(QStringLiteral("lb%1AcceptorError").arg(kind));
    for (int i = 0; i < settings::ChannelCount; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        controls.allow[slot] = findChild<QCheckBox *>(QStringLiteral("cbAllow%1%2").arg(kind).arg(i));
        controls.values[slot] = findChild<QDoubleSpinBox *>(QStringLiteral("ed%1Value%2").arg(kind).arg(i));
    }
    return controls;
}

void TfrmMervaneConfig::ApplyEnablingRules()
{
    const bool autoLogon = m_ui->cbAutoWinLogon->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{m_ui->rbMervaneAutoWinLogon, m_ui->rbUserAutoWinLogon, m_ui->Label1, m_ui->Label2})
        w->setEnabled(autoLogon);
    const bool ownAccount = autoLogon && m_ui->rbUserAutoWinLogon->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{m_ui->cbWinUserName, m_ui->edWinUserPassword, m_ui->Label3, m_ui->Label4,
                                                       m_ui->cbWinDomainNameUsed})
        w->setEnabled(ownAccount);
    m_ui->edWinDomainName->setEnabled(m_ui->cbWinDomainNameUsed->isEnabled() && m_ui->cbWinDomainNameUsed->isChecked());
    const bool namedServer = m_ui->rbDefineServer->isChecked();
    m_ui->edTCPServer->setEnabled(namedServer);
    m_ui->lbServer->setEnabled(namedServer);
    if (ownAccount && m_ui->cbWinUserName->currentIndex() < 0 && m_ui->cbWinUserName->count() > 0)
        m_ui->cbWinUserName->setCurrentIndex(0);

    const bool virtualDevice = m_ui->dbEnableVirtualPaymentDevice->isChecked();
    m_ui->edVirtualDeviceMinAmount->setEnabled(virtualDevice);
    m_ui->cbVirtualDeviceAddCredit->setEnabled(virtualDevice);
    const bool topUp = virtualDevice && m_ui->cbVirtualDeviceAddCredit->isChecked();
    m_ui->edVirtualDeviceMaxAmount->setEnabled(topUp);
    m_ui->edVirtualDeviceStep->setEnabled(topUp);
    m_ui->pgcPaymentDevices->setCurrentIndex(std::max(0, m_ui->cbPaymentDevices->currentIndex()));

    m_coins->applyEnabling();
    m_bills->applyEnabling();
}

void TfrmMervaneConfig::setVisible(bool visible)
{
    // In the middle of its screen: left to itself, a dialog without a parent adds a guessed frame
    // that a display without a window manager never draws, and opens off-centre.
    if (visible && !testAttribute(Qt::WA_Moved)) {
        if (const QScreen *shown = screen())
            move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), shown->availableGeometry()).topLeft());
    }
    QDialog::setVisible(visible);
}

void TfrmMervaneConfig::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        LoadSettings();
}

void TfrmMervaneConfig::bindColour(const settings::DWordInt &setting, QComboBox *box)
{
    m_settingsBeforeStart.add(
        setting.name, [this, &setting, box] { selectColour(box, m_config.read(setting)); },
        [this, &setting, box] { return m_config.write(setting, box->currentData().toInt()); });
}

void TfrmMervaneConfig::bindSettings()
{
    namespace s = settings;
    SettingBindings &first = m_settingsBeforeStart;
    first.add(
        s::FindServer.name,
        [this] {
            m_ui->rbFindServer->setChecked(true);
            m_ui->rbDefineServer->setChecked(!m_config.FindServer());
        },
        [this] { return m_config.setFindServer(m_ui->rbFindServer->isChecked()); });
    first.bind(s::Server, m_ui->edTCPServer);
    // Forgotten, discovery learns the next server that announces itself.
    first.add(
        s::LearnedServer.name,
        [this] {
            m_forgetLearnedServer = false;
            showLearnedServer();
        },
        [this] { return !m_forgetLearnedServer || m_config.setLearnedServer(QString()); });
    first.add(
        s::HotKey.name, [this] { m_ui->edHotKey->setShortCut(static_cast<TShortCut>(m_config.HotKey())); },
        [this] { return m_config.setHotKey(m_ui->edHotKey->shortCut()); });
    first.add(
        s::Password.name, [] {},
        [this] {
            return m_ui->pnlPassword->isHidden() || m_config.setPassword(md5Hex(m_ui->edPassword->text().trimmed()));
        });
    first.bind(s::Background1, m_ui->edBackground1);
    bindColour(s::FontColor1, m_ui->cbFontColor1);
    first.bind(s::CompanyLogo, m_ui->edCompanyLogo);
    first.bind(s::Background2, m_ui->edBackground2);
    bindColour(s::FontColor2, m_ui->cbFontColor2);
    first.bind(s::Background3, m_ui->edBackground3);
    bindColour(s::FontColor3, m_ui->cbFontColor3);
    first.bind(s::Background4, m_ui->edBackground4);
    bindColour(s::FontColor4, m_ui->cbFontColor4);

    SettingBindings &last = m_settingsAfterStart;
    last.bind(s::ThinClient, m_ui->cbThinClient);
    last.bind(s::QuayloGuid, m_ui->edGuid);
    last.bind(s::AuthorizationPassword, m_ui->edAuthorizationPassword);
    // Lists filled when loaded: the stored name is selected when listed, and the choice is stored,
    // empty when there is none. A printer may be stored as the system's "Name,driver,port".
    enum class Stored { Name, Description };
    const auto bindChoice = [this, &last](const s::Text &setting, QComboBox *box, Stored stored,
                                          const std::function<QStringList()> &entries) {
        last.add(
            setting.name,
            [this, &setting, box, stored, entries] {
                box->clear();
                box->addItems(entries());
                const QString value = m_config.read(setting);
                const QString name = stored == Stored::Description ? value.section(u',', 0, 0) : value;
                box->setCurrentIndex(box->findText(name, Qt::MatchExactly));
            },
            [this, &setting, box] {
                return m_config.write(setting, box->currentIndex() >= 0 ? box->currentText() : QString());
            });
    };
    bindChoice(s::QuayloDefaultLanguage, m_ui->cbLanguage, Stored::Name, [this] {
        QStringList names;
        const QDir languages(m_system.folder(QStringLiteral("Languages")));
        for (const QString &file :
             languages.entryList({QStringLiteral("*.ico")}, QDir::Files | QDir::Hidden, QDir::Unsorted))
            names.append(file.section(u'.', 0, 0));
        return names;
    });
    last.bind(s::ShowLanguageBox, m_ui->cbShowLanguageBox);
    last.bind(s::CurrSymbol, m_ui->cbCurrSymbol);
    last.add(
        s::CurrDigits.name,
        [this] {
            m_ui->cbCurrDigits->setCurrentIndex(m_ui->cbCurrDigits->findText(QString::number(m_config.CurrDigits())));
        },
        [this] { return m_config.setCurrDigits(m_ui->cbCurrDigits->currentText().toInt()); });
    last.add(
        s::CurrPlacement.name,
        [this] {
            rebuildPlacements();
            m_ui->cbCurrPlacement->setCurrentIndex(m_config.CurrPlacement());
        },
        [this] { return m_config.setCurrPlacement(std::max(0, m_ui->cbCurrPlacement->currentIndex())); });
    last.bind(s::CompanyName, m_ui->edCompanyName);
    last.bind(s::ReceiptHeader, m_ui->edReceiptHeader);
    last.bind(s::ReceiptFooter, m_ui->edReceiptFooter);
    last.bind(s::ReceiptWidth, m_ui->edReceiptWidth);
    last.add(
        s::PaymentDevice.name,
        [this] { m_ui->dbEnableVirtualPaymentDevice->setChecked(m_config.PaymentDevice() == 0); },
        [this] { return m_config.setPaymentDevice(m_ui->dbEnableVirtualPaymentDevice->isChecked() ? 0 : 1); });
    last.bind(s::VirtualDeviceMinAmount, m_ui->edVirtualDeviceMinAmount);
    last.bind(s::VirtualDeviceAllowAddCredit, m_ui->cbVirtualDeviceAddCredit);
    last.bind(s::VirtualDeviceMaxAmount, m_ui->edVirtualDeviceMaxAmount);
    last.bind(s::VirtualDeviceStep, m_ui->edVirtualDeviceStep);
    bindChoice(s::TicketDefaultPrinter, m_ui->cbPrinter, Stored::Description,
               [this] { return m_system.printers ? m_system.printers() : QStringList(); });
    const auto bindAllowed = [this, &last](AcceptorTestPanel *panel, const s::Text &allowed) {
        last.add(
            allowed.name, [this, &allowed, panel] { panel->showAllowed(m_config.read(allowed)); },
            [this, &allowed, panel] { return m_config.write(allowed, panel->allowedText()); });
    };
    const auto bindValues = [this, &last](AcceptorTestPanel *panel, const s::Text &values) {
        last.add(
            values.name, [this, &values, panel] { panel->showValues(m_config.read(values)); },
            [this, &values, panel] { return m_config.write(values, panel->valuesText()); });
    };
    bindAllowed(m_coins.get(), s::AllowCoins);
    bindAllowed(m_bills.get(), s::AllowBills);
    bindValues(m_coins.get(), s::ValueCoins);
    bindValues(m_bills.get(), s::ValueBills);
    last.bind(s::AllowCoinAcceptor, m_ui->cbEnableCoinAcceptor);
    last.bind(s::AllowBillAcceptor, m_ui->cbEnableBillAcceptor);
    // An empty choice keeps the stored port.
    const auto bindPort = [this, &last](AcceptorTestPanel *panel, const s::Text &port) {
        last.add(
            port.name, [this, &port, panel] { panel->showPort(m_config.read(port)); },
            [this, &port, panel] {
                return panel->chosenPort().isEmpty() || m_config.write(port, panel->chosenPort());
            });
    };
    bindPort(m_coins.get(), s::CoinCom);
    bindPort(m_bills.get(), s::BillCom);
    last.bind(s::WebServer, m_ui->edWebServer);
}

void TfrmMervaneConfig::LoadSettings()
{
    m_ui->tvSetting->expandAll();
    m_ui->tvSetting->setCurrentItem(m_ui->tvSetting->topLevelItem(0)->child(0));
    m_ui->tvSetting->setFocus();
    m_ui->cbPaymentDevices->setCurrentIndex(0);

    m_settingsBeforeStart.load();

    // Start options
    const QString kiosk = m_system.kioskProgram;
    m_ui->cbAutoStart->setChecked(m_system.autostart
                                  && QString::fromStdString(m_system.autostart->program()).trimmed() == kiosk);
    const platform::AutoLogonSettings logon = m_system.autoLogon ? m_system.autoLogon->read() : platform::AutoLogonSettings{};
    m_ui->cbAutoWinLogon->setChecked(logon.enabled);
    m_ui->cbWinUserName->clear();
    if (m_system.accounts) {
        for (const std::string &account : m_system.accounts->enabledAccounts())
            m_ui->cbWinUserName->addItem(QString::fromStdString(account));
    }
    m_ui->cbWinUserName->setCurrentIndex(-1);
    const QString user = QString::fromStdString(logon.user).trimmed();
    // No stored name means the kiosk account, never the first account in the list.
    const bool ownAccount = !user.isEmpty() && user != m_config.KioskAccount();
    m_ui->rbMervaneAutoWinLogon->setChecked(true);
    m_ui->rbUserAutoWinLogon->setChecked(ownAccount);
    if (ownAccount) {
        m_ui->cbWinUserName->setCurrentIndex(m_ui->cbWinUserName->findText(user, Qt::MatchExactly));
        m_ui->edWinUserPassword->setText(QString::fromStdString(logon.password).trimmed());
        const QString domain = QString::fromStdString(logon.domain).trimmed();
        m_ui->cbWinDomainNameUsed->setChecked(!domain.isEmpty());
        m_ui->edWinDomainName->setText(domain);
    }

    m_settingsAfterStart.load();
    for (QTextEdit *memo : {m_ui->edReceiptHeader, m_ui->edReceiptFooter}) {
        QTextCursor all(memo->document());
        all.select(QTextCursor::Document);
        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignHCenter);
        all.mergeBlockFormat(centred);
    }

    ApplyEnablingRules();
    BroadcastBusMessage(bus::LanguageChanged);
}

bool TfrmMervaneConfig::save()
{
    return m_settingsBeforeStart.save() && saveStartEntries() && m_settingsAfterStart.save();
}

bool TfrmMervaneConfig::saveStartEntries()
{
    if (!m_system.autostart
        || !m_system.autostart->setProgram(m_ui->cbAutoStart->isChecked() ? m_system.kioskProgram.toStdString() : std::string())) {
        qCWarning(lcConfigEditor) << "the kiosk's start with the system could not be stored";
        return false;
    }
    platform::AutoLogonSettings logon;
    logon.enabled = m_ui->cbAutoWinLogon->isChecked();
    if (m_ui->rbMervaneAutoWinLogon->isChecked()) {
        logon.user = m_config.KioskAccount().toStdString();
        logon.password = m_config.KioskAccountPassword().toStdString();
    } else {
        logon.user = m_ui->cbWinUserName->currentText().trimmed().toStdString();
        logon.password = m_ui->edWinUserPassword->text().trimmed().toStdString();
        if (m_ui->cbWinDomainNameUsed->isChecked())
            logon.domain = m_ui->edWinDomainName->text().trimmed().toStdString();
    }
    if (!m_system.autoLogon || !m_system.autoLogon->write(logon)) {
        qCWarning(lcConfigEditor) << "the automatic logon could not be stored";
        return false;
    }
    return true;
}

bool TfrmMervaneConfig::Accept()
{
    const bool passwordShown = !m_ui->pnlPassword->isHidden();
    if (passwordShown && m_ui->edPassword->text() != m_ui->edConfirmPassword->text()) {
        ShowMessage(PasswordsDiffer, dkError, dbOk);
        return false;
    }
    // Its digest would be taken over '?' in place of each such character.
    if (passwordShown && !fitsWindows1252(m_ui->edPassword->text().trimmed())) {
        ShowMessage(PasswordNotWindows1252, dkError, dbOk);
        return false;
    }
    if (m_ui->edHotKey->shortCut() == 0) {
        ShowMessage(NoHotKey, dkError, dbOk);
        return false;
    }
    if (m_ui->rbDefineServer->isChecked() && m_ui->edTCPServer->text().trimmed().isEmpty()) {
        ShowMessage(NoServerName, dkError, dbOk);
        return false;
    }
    const bool emptyPassword = passwordShown ? m_ui->edPassword->text().trimmed().isEmpty()
                                             : m_config.Password() == md5Hex(QString());
    if (emptyPassword)
        ShowMessage(EmptyAdministratorPassword, dkInformation, dbOk);

    if (!save()) {
        ShowMessage(NotStored, dkInformation, dbOk);
        return false;
    }
    if (m_ui->cbAutoStart->isChecked()
        && ShowMessage(RestartNow, dkQuestion, DialogButtons(dbYes) | dbNo) == TfrmDialogs::mrYes && Restart)
        Restart();
    accept();
    return true;
}

} // namespace quaylo
