/*
 * Gathers settings, captions and an amount into a receipt's content and sends it to a printer or a
 * preview window. A live receipt takes its settings from the local configuration, a sample takes
 * those passed in, and both build their content through Content(). The captions are shared state:
 * they start with built-in texts and are read from the language texts only when a language-changed
 * message arrives, so a receipt shows whatever the last such message left.
 */
#include "kiosk/receipt/TfrmCodeReceipt.h"

#include "core/CurrencyFormat.h"
#include "core/RegionalSettings.h"
#include "kiosk/LanguageKeys.h"

#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace quaylo {

TfrmCodeReceipt::TfrmCodeReceipt(TvnLocalConfig &config, LanguageTexts &texts)
    : m_config(config),
      m_texts(texts),
      m_captionSection(lang::logon::Section),
      m_codeKey(lang::logon::ReceiptCode),
      m_valueKey(lang::logon::ReceiptValue)
{
    // The handler uses this object's captions and keys. m_bus is the last member declared and so
    // the first destroyed, before the strings the handler writes to.
    m_bus.OnMessage = [this](TMessage &message) {
        if (message.Msg == bus::LanguageChanged)
            relabel();
    };
}

void TfrmCodeReceipt::setCaptionKeys(int section, int codeKey, int valueKey)
{
    // Only the keys change here. The captions keep their old text until the next language-changed
    // message runs relabel(), so new keys show on receipts only after that.
    m_captionSection = section;
    m_codeKey = codeKey;
    m_valueKey = valueKey;
}

void TfrmCodeReceipt::relabel()
{
    m_codeCaption = m_texts.GetLanguageText(m_captionSection, m_codeKey);
    m_amountCaption = m_texts.GetLanguageText(m_captionSection, m_valueKey);
}

TfrmCodeReceipt::Settings TfrmCodeReceipt::StoredSettings() const
{
    Settings settings;
    // The setting may hold the system's description of its default printer, "Name,driver,port".
    settings.printer = m_config.TicketDefaultPrinter().section(u',', 0, 0);
    settings.header = m_config.ReceiptHeader();
    settings.footer = m_config.ReceiptFooter();
    settings.width = m_config.ReceiptWidth();
    settings.currencySymbol = m_config.CurrSymbol();
    settings.currencyDigits = m_config.CurrDigits();
    settings.currencyPlacement = m_config.CurrPlacement();
    return settings;
}

CodeReceiptContent TfrmCodeReceipt::Content(const Settings &settings, bool atLeastMinimumRoll, const QString &code,
                                            Currency value, QChar decimalSeparator) const
{
    CodeReceiptContent content;
    content.header = settings.header;
    content.footer = settings.footer;
    content.codeCaption = m_codeCaption;
    content.amountCaption = m_amountCaption;
    content.code = code;
    // The separator comes in as an argument instead of being read here, so the amount depends on
    // nothing but what the caller passes.
    content.amount = formatAmount(value, BuildCurrencyMask(settings.currencySymbol, settings.currencyDigits, settings.currencyPlacement),
                                  decimalSeparator);
    content.leftMarginMm = receiptlayout::leftMargin(settings.width, atLeastMinimumRoll);
    return content;
}

void TfrmCodeReceipt::SelectPrinter(QPrinter &printer, const QString &name)
{
    if (!name.isEmpty() && QPrinterInfo::availablePrinterNames().contains(name))
        printer.setPrinterName(name);
    // The whole sheet is the receipt's: its margins are drawn as offsets.
    printer.setFullPage(true);
}

bool TfrmCodeReceipt::PrintCodeReceipt(const QString &code, Currency value)
{
    const Settings settings = StoredSettings();
    return print(settings, Content(settings, true, code, value, RegionalSettings::system().decimalSeparator));
}

bool TfrmCodeReceipt::PrintSampleReceipt(const Settings &settings, bool preview, QWidget *parent)
{
    const CodeReceiptContent content = Content(settings, false, QString::fromLatin1(SampleCode), SampleValue,
                                               RegionalSettings::system().decimalSeparator);
    if (!preview)
        return print(settings, content);
    QPrinter printer(QPrinter::HighResolution);
    SelectPrinter(printer, settings.printer);
    QPrintPreviewDialog dialog(&printer, parent);
    // The dialog can ask for painting more than once, for instance after a change of page setup,
    // and each time the same content is drawn on the printer it hands over. Capturing by reference
    // works because exec() blocks until the dialog closes, while the content still lives in this
    // frame.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&content](QPrinter *target) { paintCodeReceipt(*target, content); });
    dialog.exec();
    // True means here that the preview was opened, not that anything was printed; the painting
    // result inside the slot is not passed on.
    return true;
}

bool TfrmCodeReceipt::print(const Settings &settings, const CodeReceiptContent &content)
{
    // A printer of our own for each receipt: the system's current printer stays as it was.
    QPrinter printer(QPrinter::HighResolution);
    // The printer's name and the document name are set before painting, since QPrinter expects
    // such settings before a painter begins on it.
    SelectPrinter(printer, settings.printer);
    printer.setDocName(QStringLiteral("Prepaid-Code"));
    return paintCodeReceipt(printer, content);
}

} // namespace quaylo
