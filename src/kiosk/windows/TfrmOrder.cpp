#include "kiosk/windows/TfrmOrder.h"

#include "ui_TfrmOrder.h"

#include "core/CurrencyFormat.h"
#include "kiosk/LanguageKeys.h"
#include "kiosk/TdmModule.h"

#include <QHeaderView>
#include <QStyle>

namespace quaylo {

namespace {

QTableWidgetItem *cell(const QString &text, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment);
    return item;
}

constexpr Qt::Alignment kNumber = Qt::AlignRight | Qt::AlignVCenter;

} // namespace

TfrmOrder::TfrmOrder(TdmModule &module, LanguageTexts &texts, QWidget *parent)
    : CustomerWindow(module, texts, parent), m_ui(std::make_unique<Ui::TfrmOrder>())
{
    m_ui->setupUi(this);
    m_ui->tvProducts->setColumnCount(2);
    m_ui->tvOrder->setColumnCount(3);
    for (QTableWidget *table : {m_ui->tvProducts, m_ui->tvOrder}) {
        table->verticalHeader()->hide();
        table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    }
    m_ui->btnDelete->setText(QString());
    m_ui->btnDelete->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    m_ui->spQuantity->setRange(0, OrderBook::MaxQuantity);
    for (QPushButton *button : {m_ui->btnAdd, m_ui->btnDelete, m_ui->btnOrder, m_ui->btnClose})
        button->setAutoDefault(false);
    connect(m_ui->cbGroups, &QComboBox::currentIndexChanged, this, [this] { showGroup(); });
    connect(m_ui->tvOrder, &QTableWidget::itemSelectionChanged, this, [this] { updateButtons(); });
    connect(m_ui->btnAdd, &QPushButton::clicked, this, [this] { add(); });
    connect(m_ui->btnDelete, &QPushButton::clicked, this, [this] { removeLine(); });
    connect(m_ui->btnOrder, &QPushButton::clicked, this, [this] { order(); });
    connect(m_ui->btnClose, &QPushButton::clicked, this, [this] { close(); });
    relabel();
    updateButtons();
    m_productList = module.RemoteClient.OnProductList.subscribe(
        [this](TRemoteClient &, const TProductList &products) { ProductList(products); });
}

TfrmOrder::~TfrmOrder() = default;

void TfrmOrder::showEvent(QShowEvent *event)
{
    CustomerWindow::showEvent(event);
    m_book.clear();
    m_ordered = false;
    {
        const QSignalBlocker quiet(m_ui->cbGroups);
        m_ui->cbGroups->clear();
        m_ui->cbGroups->addItem(text(lang::order::Section, lang::order::AllGroups));
    }
    m_ui->spQuantity->setValue(1);
    showGroup();
    showLines();
    m_module.RemoteClient.RequestProducts();
}

void TfrmOrder::ProductList(const TProductList &products)
{
    m_book.setProducts(products);
    {
        const QSignalBlocker quiet(m_ui->cbGroups);
        while (m_ui->cbGroups->count() > 1)
            m_ui->cbGroups->removeItem(1);
        for (const QString &group : m_book.groups())
            m_ui->cbGroups->addItem(group, group);
        m_ui->cbGroups->setCurrentIndex(0);
    }
    showGroup();
}

void TfrmOrder::relabel()
{
    using namespace lang::order;
    setWindowTitle(text(Section, Title));
    if (m_ui->cbGroups->count() > 0)
        m_ui->cbGroups->setItemText(0, text(Section, AllGroups));
    m_ui->lbGroup->setText(text(Section, Group));
    m_ui->tvProducts->setHorizontalHeaderLabels({text(Section, ProductColumn), text(Section, PriceColumn)});
    m_ui->tvOrder->setHorizontalHeaderLabels({text(Section, LineProductColumn), text(Section, Quantity), text(Section, TotalColumn)});
    m_ui->lbQuantity->setText(text(Section, Quantity));
    m_ui->lbTotal->setText(text(Section, Total));
    m_ui->btnOrder->setText(text(Section, Order));
    m_ui->btnClose->setText(text(Section, Close));
    m_ui->gbProducts->setTitle(text(Section, ChooseProducts));
    m_ui->gbOrder->setTitle(text(Section, YourOrder));
    m_ui->btnAdd->setText(text(Section, Add));
}

void TfrmOrder::busMessage(TMessage &message)
{
    switch (message.Msg) {
    case bus::ProfileApplied:
        showGroup(); // the amounts take the profile's mask
        showLines();
        break;
    default:
        break;
    }
}

void TfrmOrder::serverStateChanged()
{
    updateButtons();
}

QString TfrmOrder::amount(Currency value) const
{
    return formatAmount(value, m_module.MervaneDocument.currencyMask());
}

void TfrmOrder::showGroup()
{
    m_shown = m_book.productsOf(m_ui->cbGroups->currentData().toString());
    m_ui->tvProducts->setRowCount(static_cast<int>(m_shown.size()));
    for (int row = 0; row < m_shown.size(); ++row) {
        const TProductRec &product = m_shown.at(row);
        m_ui->tvProducts->setItem(row, 0, cell(product.ProdName));
        m_ui->tvProducts->setItem(row, 1, cell(amount(product.Price), kNumber));
    }
    if (!m_shown.isEmpty())
        m_ui->tvProducts->selectRow(0);
    updateButtons();
}

void TfrmOrder::showLines()
{
    const auto &lines = m_book.lines();
    m_ui->tvOrder->setRowCount(static_cast<int>(lines.size()));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int row = static_cast<int>(i);
        m_ui->tvOrder->setItem(row, 0, cell(lines[i].ProdName));
        m_ui->tvOrder->setItem(row, 1, cell(QString::number(lines[i].Quantity), kNumber));
        m_ui->tvOrder->setItem(row, 2, cell(amount(lines[i].Total), kNumber));
    }
    m_ui->edTotal->setText(amount(m_book.totalSum()));
    updateButtons();
}

void TfrmOrder::updateButtons()
{
    m_ui->btnAdd->setEnabled(!m_shown.isEmpty());
    m_ui->btnDelete->setEnabled(!m_book.lines().empty());
    m_ui->btnOrder->setEnabled(!m_book.lines().empty() && serverReachable() && !m_ordered);
}

void TfrmOrder::add()
{
    const int row = m_ui->tvProducts->currentRow();
    if (row < 0 || row >= m_shown.size())
        return;
    if (m_ui->spQuantity->value() == 0)
        m_ui->spQuantity->setValue(1);
    m_book.add(m_shown.at(row), m_ui->spQuantity->value());
    showLines();
}

void TfrmOrder::removeLine()
{
    const int row = m_ui->tvOrder->currentRow();
    if (row < 0)
        return;
    m_book.remove(static_cast<std::size_t>(row));
    showLines();
}

void TfrmOrder::order()
{
    if (!m_ui->btnOrder->isEnabled())
        return;
    // Off before anything else: a double click must not send the order twice.
    m_ordered = true;
    updateButtons();
    m_module.RemoteClient.SendOrders(m_book.orders());
    close();
}

} // namespace quaylo
