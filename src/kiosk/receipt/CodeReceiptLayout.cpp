/*
 * Puts a receipt's texts on a printed page. The device overload sets the page, opens a painter and
 * moves its origin to the band's top left, then hands over to the painter overload, which scales
 * the layout's millimetre boxes to dots and draws the memos, rules and labels. The left margin is
 * not worked out while drawing: it arrives in the content, computed beforehand with leftMargin().
 */
#include "kiosk/receipt/CodeReceiptLayout.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace quaylo {

namespace receiptlayout {

double leftMargin(double rollWidthMm, bool atLeastMinimumRoll)
{
    const double roll = atLeastMinimumRoll ? std::max(rollWidthMm, MinimumRollWidth) : rollWidthMm;
    // An 80 mm roll gives (80 - 55) / 2 = 12.5 mm. A 50 mm roll gives 1 mm either way: (57 - 55) /
    // 2 = 1 with the minimum roll, or (50 - 55) / 2 = -2.5 raised to the floor without it.
    return std::max((roll - ContentWidth) / 2, MinimumLeftMargin);
}

namespace {
QFont receiptFont(double points, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}
} // namespace

QFont memoFont()
{
    return receiptFont(MemoPoints, false);
}

QFont labelFont()
{
    return receiptFont(LabelPoints, true);
}

} // namespace receiptlayout

namespace {

QString memoLines(const QString &text)
{
    QString lines = text;
    // The pair has to go first: replacing a lone \r before it would turn one \r\n into two line
    // breaks and add a blank line.
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    return lines;
}

} // namespace

bool paintCodeReceipt(QPagedPaintDevice &device, const CodeReceiptContent &content)
{
    using namespace receiptlayout;
    // The whole sheet is ours: the margins are drawn as offsets, so a printer's own minimum
    // margins cannot move the content.
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // An inch is 25.4 mm, so 600 dpi gives about 23.6 dots per mm. The horizontal resolution
    // serves both axes.
    const double dotsPerMm = device.logicalDpiX() / 25.4;
    painter.translate(content.leftMarginMm * dotsPerMm, TopMargin * dotsPerMm);
    paintCodeReceipt(painter, content, dotsPerMm);
    return painter.end();
}

void paintCodeReceipt(QPainter &painter, const CodeReceiptContent &content, double dotsPerMm)
{
    using namespace receiptlayout;
    const auto mm = [dotsPerMm](const QRectF &r) {
        return QRectF(r.x() * dotsPerMm, r.y() * dotsPerMm, r.width() * dotsPerMm, r.height() * dotsPerMm);
    };
    // Texts are drawn in device units with their point sizes, so fonts keep their size.
    painter.save();
    painter.fillRect(mm({0, 0, ContentWidth, BandHeight}), Qt::white);
    painter.setPen(Qt::black);

    painter.setFont(memoFont());
    for (const auto &[box, text] : {std::pair{Header, content.header}, std::pair{Footer, content.footer}}) {
        painter.save();
        // A memo too long for its box is cut off here instead of running over the rules; the
        // restore below drops the clip before the next box.
        painter.setClipRect(mm(box));
        painter.drawText(mm(box), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, memoLines(text));
        painter.restore();
    }

    for (const double top : {FirstRuleTop, SecondRuleTop})
        painter.fillRect(mm({0, top, ContentWidth, RuleThickness}), QColor(128, 128, 128));

    painter.setFont(labelFont());
    const double labelHeight = 6.0; // room for one 10-point line
    const std::pair<QPointF, QString> labels[] = {{CodeCaption, content.codeCaption}, {Code, content.code},
                                                   {AmountCaption, content.amountCaption}, {Amount, content.amount}};
    for (const auto &[at, text] : labels)
        painter.drawText(mm({at.x(), at.y(), ContentWidth, labelHeight}), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    painter.restore();
}

} // namespace quaylo
