#include "kiosk/windows/TfrmSessionInfo.h"

#include "ui_TfrmSessionInfo.h"

#include "core/CurrencyFormat.h"
#include "core/DateTime.h"
#include "kiosk/LanguageKeys.h"
#include "kiosk/LanguageTexts.h"
#include "kiosk/TdmModule.h"

#include <QHeaderView>
#include <QLocale>
#include <QPainter>

namespace quaylo {

namespace {

constexpr auto kNoValue = "---";

// The pay types' marks: cash and machine cash share one; credit and code have their own.
QIcon payTypeIcon(TPayType type)
{
    QString mark;
    QColor colour;
    switch (type) {
    case ptCash:
    case ptMachineCash:
        mark = QStringLiteral("€");
        colour = QColor(0x2e, 0x8b, 0x57);
        break;
    case ptCredit:
        mark = QStringLiteral("C");
        colour = QColor(0x3a, 0x6e, 0xa5);
        break;
    case ptCode:
        mark = QStringLiteral("#");
        colour = QColor(0x8b, 0x5a, 0x2b);
        break;
    default:
        return {};
    }
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(0, 0, 16, 16);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(picture.rect(), Qt::AlignCenter, mark);
    return QIcon(picture);
}

QString hours(TDateTime duration)
{
    return datetime::formatDuration(duration) + QStringLiteral(" h");
}

} // namespace

TfrmSessionInfo::TfrmSessionInfo(TdmModule &module, LanguageTexts &texts, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      m_ui(std::make_unique<Ui::TfrmSessionInfo>()),
      m_module(module),
      m_texts(texts)
{
    m_ui->setupUi(this);
    m_ui->sgTransactions->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_ui->sgTransactions->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    connect(m_ui->btnClose, &QPushButton::clicked, this, [this] { close(); });
    m_bus.OnMessage = [this](TMessage &message) {
        switch (message.Msg) {
        case bus::ProfileApplied:
            TransList(m_sales); // the amounts take the profile's mask
            break;
        case bus::SessionEnded:
        case bus::BillableSessionEnded:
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
    TRemoteClient &server = module.RemoteClient;
    m_serverAnswers.push_back(
        server.OnSessionInfo.subscribe([this](TRemoteClient &, const TSessionInfoRec &info) { SessionInfo(info); }));
    m_serverAnswers.push_back(
        server.OnTransList.subscribe([this](TRemoteClient &, const TSaleList &sales) { TransList(sales); }));
}

TfrmSessionInfo::~TfrmSessionInfo() = default;

QString TfrmSessionInfo::mask() const
{
    return m_module.MervaneDocument.currencyMask();
}

void TfrmSessionInfo::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_sales.clear();
    m_ui->sgTransactions->setRowCount(0);
    for (QLabel *value : {m_ui->edSessionType, m_ui->edStartTime, m_ui->edDuration, m_ui->edRestDuration,
                          m_ui->edStartCredit, m_ui->edRestCredit, m_ui->edPayTotal})
        value->setText(QString::fromLatin1(kNoValue));
    m_module.RemoteClient.RequestSessionInfo();
    m_module.RemoteClient.RequestTransHistory();
}

QString TfrmSessionInfo::sessionKindText(const QString &accountName)
{
    using namespace lang::sessionInfo;
    const auto text = [this](Key key) { return m_texts.GetLanguageText(Section, key); };
    switch (m_module.RemoteClient.SessionType()) {
    case stPostpaid: return text(Postpaid);
    case stPrepaid: return text(Prepaid);
    case stUser: return text(User) + u' ' + accountName;
    case stCode: return text(Code) + accountName;
    case stEmployee: return text(Employee) + accountName;
    case stGuest: return text(Guest);
    default: return {};
    }
}

void TfrmSessionInfo::SessionInfo(const TSessionInfoRec &info)
{
    const QString m = mask();
    m_ui->edSessionType->setText(sessionKindText(info.AccountName));
    m_ui->edStartTime->setText(QLocale::system().toString(datetime::toQDateTime(info.StartTime), QLocale::ShortFormat));
    m_ui->edDuration->setText(hours(info.Duration));
    m_ui->edPayTotal->setText(formatAmount(info.PayTotal, m));
    if (isPrepaidSession(m_module.RemoteClient.SessionType())) {
        if (!info.FreeOfCharge)
            m_ui->edRestDuration->setText(hours(info.RestTime));
        m_ui->edStartCredit->setText(formatAmount(info.StartCredit, m));
        m_ui->edRestCredit->setText(formatAmount(info.RestCredit, m));
    }
}

QString TfrmSessionInfo::describe(const TSaleRec &sale)
{
    using namespace lang::sessionInfo;
    const auto labelled = [&](Key key) { return m_texts.GetLanguageText(Section, key) + u' ' + sale.WareName; };
    switch (sale.WareType) {
    case wtProduct: return QStringLiteral("%1x %2").arg(sale.Quantity).arg(sale.WareName);
    case wtCode: return labelled(WareCode);
    case wtPrint: return labelled(WarePrint);
    case wtCredit: return labelled(WareCredit);
    case wtMinutes: return labelled(WareMinutes);
    case wtApplication: return labelled(WareApplication);
    case wtUrl: return labelled(WareUrl);
    case wtCreditTransfer: return labelled(WareCreditTransfer);
    case wtAnother: break;
    }
    return sale.WareName;
}

void TfrmSessionInfo::TransList(const TSaleList &sales)
{
    m_sales = sales;
    const QString m = mask();
    QTableWidget &grid = *m_ui->sgTransactions;
    grid.setRowCount(static_cast<int>(sales.size()));
    int row = 0;
    for (const TSaleRec &sale : sales) {
        auto *pay = new QTableWidgetItem(payTypeIcon(sale.PayType), QString());
        grid.setItem(row, 0, pay);
        grid.setItem(row, 1, new QTableWidgetItem(QLocale::system().toString(datetime::toQDateTime(sale.ReceiptDate), QLocale::ShortFormat)));
        grid.setItem(row, 2, new QTableWidgetItem(describe(sale)));
        auto *amount = new QTableWidgetItem(formatAmount(sale.Amount, m));
        amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid.setItem(row, 3, amount);
        ++row;
    }
}

void TfrmSessionInfo::relabel()
{
    using namespace lang::sessionInfo;
    const auto text = [this](Key key) { return m_texts.GetLanguageText(Section, key); };
    m_ui->lbSessionType->setText(text(Session));
    m_ui->lbStartTime->setText(text(StartTime));
    m_ui->lbDuration->setText(text(Duration));
    m_ui->lbRestDuration->setText(text(RestDuration));
    m_ui->lbStartCredit->setText(text(StartCredit));
    m_ui->lbRestCredit->setText(text(RestCredit));
    m_ui->lbPayTotal->setText(text(PayTotal));
    m_ui->lbTransactions->setText(text(Transactions));
    m_ui->btnClose->setText(text(Close));
    setWindowTitle(text(Title));
    if (!m_sales.empty())
        TransList(m_sales);
}

} // namespace quaylo
