#pragma once

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;
class QPagedPaintDevice;

namespace quaylo {

// What one code receipt shows.
struct CodeReceiptContent
{
    QString header;        // its line breaks start new lines
    QString footer;
    QString codeCaption;   // "Code:"
    QString amountCaption; // "Wert:"
    QString code;
    QString amount;        // formatted with the currency mask
    double leftMarginMm = 1.0;
};

// The receipt's geometry in millimetres: the page margins and the items of its one band, placed
// from the band's top left. The 55 mm content is centred on the roll by the left margin.
namespace receiptlayout {
inline constexpr double TopMargin = 5.0;
inline constexpr double BottomMargin = 12.0;
inline constexpr double MinimumLeftMargin = 1.0;
inline constexpr double ContentWidth = 55.0;
inline constexpr double BandHeight = 63.2;
inline constexpr double MinimumRollWidth = 57.0;
inline constexpr QRectF Header{0.0, 2.4, ContentWidth, 17.7};
inline constexpr QRectF Footer{0.0, 40.0, ContentWidth, 18.5};
inline constexpr double FirstRuleTop = 21.7;
inline constexpr double SecondRuleTop = 37.8;
inline constexpr double RuleThickness = 0.26;
inline constexpr QPointF CodeCaption{10.8, 24.3};
inline constexpr QPointF Code{28.8, 24.3};
inline constexpr QPointF AmountCaption{10.8, 30.7};
inline constexpr QPointF Amount{28.8, 30.7};
inline constexpr double MemoPoints = 8.0;
inline constexpr double LabelPoints = 10.0;

// The left margin that centres the content on a roll `rollWidthMm` wide; the roll is taken as
// at least 57 mm unless the caller wants the width as entered. Never below 1 mm.
double leftMargin(double rollWidthMm, bool atLeastMinimumRoll = true);
QFont memoFont();
QFont labelFont();
} // namespace receiptlayout

// Draws the receipt on a page: Letter, portrait, the band below the top margin. Returns false
// when the device cannot be painted on.
bool paintCodeReceipt(QPagedPaintDevice &device, const CodeReceiptContent &content);
// The same on a painter already open on a page device with `dotsPerMm`.
void paintCodeReceipt(QPainter &painter, const CodeReceiptContent &content, double dotsPerMm);

} // namespace quaylo
