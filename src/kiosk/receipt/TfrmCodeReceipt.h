#pragma once

#include "core/Currency.h"
#include "core/MessageBus.h"
#include "kiosk/LanguageTexts.h"
#include "kiosk/receipt/CodeReceiptLayout.h"
#include "settings/TvnLocalConfig.h"

#include <QChar>
#include <QString>

class QPrinter;
class QWidget;

namespace quaylo {

// The code receipt: the kiosk prints one for every prepaid code the server creates, and the
// configuration editor prints or previews a sample from the values of its form.
class TfrmCodeReceipt
{
public:
    // The receipt's settings as the editor's form holds them.
    struct Settings
    {
        QString printer; // a name from the installed printers; otherwise the current printer
        QString header;
        QString footer;
        int width = 0;   // the roll's width in millimetres
        QString currencySymbol;
        int currencyDigits = 2;
        int currencyPlacement = 1;
    };

    TfrmCodeReceipt(TvnLocalConfig &config, LanguageTexts &texts);

    // Prints a receipt for a code on the receipt printer of the local settings. A failure is not
    // shown to the customer; the answer is for the caller's log.
    bool PrintCodeReceipt(const QString &code, Currency value);
    // The editor's sample receipt: the width as entered (no 57 mm roll minimum), a made-up code
    // and value; with preview, a preview window instead of the printer.
    bool PrintSampleReceipt(const Settings &settings, bool preview, QWidget *parent = nullptr);

    // The receipt's content for a code; decimalSeparator as the system's regional settings say.
    CodeReceiptContent Content(const Settings &settings, bool atLeastMinimumRoll, const QString &code, Currency value,
                               QChar decimalSeparator) const;
    // The kiosk's receipt settings from the local configuration.
    Settings StoredSettings() const;
    // Points the printer at the named printer when it is installed, else keeps the current one;
    // and prints on the whole sheet.
    static void SelectPrinter(QPrinter &printer, const QString &name);

    static constexpr const char *SampleCode = "ab12cd34ef";
    static constexpr Currency SampleValue = Currency::fromRaw(15000); // 1.5

    // Where the code and value labels' texts are (the editor has its own language files).
    void setCaptionKeys(int section, int codeKey, int valueKey);

private:
    bool print(const Settings &settings, const CodeReceiptContent &content);
    void relabel();

    TvnLocalConfig &m_config;
    LanguageTexts &m_texts;
    QString m_codeCaption = QStringLiteral("Code:");
    QString m_amountCaption = QStringLiteral("Wert:");
    int m_captionSection;
    int m_codeKey;
    int m_valueKey;
    TvnMessageMonitor m_bus;
};

} // namespace quaylo
