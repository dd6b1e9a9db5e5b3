#include "kiosk/windows/TfrmPrint.h"

#include "ui_TfrmPrint.h"

#include "kiosk/LanguageKeys.h"

#include <QHeaderView>

namespace quaylo {

TfrmPrint::TfrmPrint(TdmModule &module, LanguageTexts &texts, QWidget *parent)
    : CustomerWindow(module, texts, parent), m_ui(std::make_unique<Ui::TfrmPrint>())
{
    m_ui->setupUi(this);
    m_ui->lvJobs->setColumnCount(4);
    m_ui->lvJobs->verticalHeader()->hide();
    m_ui->lvJobs->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    connect(m_ui->btnClose, &QPushButton::clicked, this, [this] { close(); });
    connect(m_ui->lvJobs, &QTableWidget::itemSelectionChanged, this, [this] { updateButtons(); });
    relabel();
    updateButtons();
}

TfrmPrint::~TfrmPrint() = default;

void TfrmPrint::relabel()
{
    using namespace lang::printJobs;
    setWindowTitle(text(Section, Title));
    m_ui->lvJobs->setHorizontalHeaderLabels(
        {text(Section, PrinterColumn), text(Section, DocumentColumn), text(Section, PagesColumn), text(Section, PriceColumn)});
    m_ui->btnPrint->setText(text(Section, Print));
    m_ui->btnCancel->setText(text(Section, Cancel));
    m_ui->btnClose->setText(text(Section, Close));
}

void TfrmPrint::updateButtons()
{
    const bool chosen = m_ui->lvJobs->currentRow() >= 0;
    m_ui->btnPrint->setEnabled(chosen);
    m_ui->btnCancel->setEnabled(chosen);
}

} // namespace quaylo
