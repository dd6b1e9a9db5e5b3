// Receipts rendered to PDF and rasterised by poppler: the items land where the layout puts them.
// The printing test goes through the private cupsd that scripts/test starts (CUPS_SERVER).

#include "kiosk/receipt/TfrmCodeReceipt.h"

#include "platform/MemoryRegistry.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace quaylo;
namespace rl = receiptlayout;

// The printed PDF is read back with poppler's programs, which a Windows test cannot start.
#ifdef Q_OS_WIN
#define SKIP_WITHOUT_POPPLER()                                                                                         \
    GTEST_SKIP() << "reads the printed PDF back with poppler (pdftoppm, pdftotext): Linux programs"
#else
// Expands to an expression without effect, so that the semicolon after each use still ends a valid
// statement.
#define SKIP_WITHOUT_POPPLER() static_cast<void>(0)
#endif

namespace {

// The rasteriser's resolution and both conversions below come from this one value; measured
// positions match the layout only while they agree.
constexpr int kDpi = 300;

// One pixel is about 0.085 mm, well inside the 0.5 mm that the tests tolerate.
double pxToMm(double px)
{
    return px * 25.4 / kDpi;
}

// Cuts the fraction off: 12.5 mm is 147.6 px and gives 147.
int mmToPx(double mm)
{
    return static_cast<int>(mm * kDpi / 25.4);
}

// The bounding box, in millimetres, of the pixels in a region (mm) that match.
template <typename Match>
QRectF inkBox(const QImage &page, const QRectF &regionMm, Match match)
{
    // The first matching pixel replaces all four start values, so a right edge still at -1 after
    // the scan means that nothing matched.
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    // The far ends are exclusive and capped at the page size, so a region may reach past the
    // paper. The near ends are not capped and must not be negative.
    for (int y = mmToPx(regionMm.top()); y < std::min(page.height(), mmToPx(regionMm.bottom())); ++y) {
        for (int x = mmToPx(regionMm.left()); x < std::min(page.width(), mmToPx(regionMm.right())); ++x) {
            if (!match(page.pixelColor(x, y)))
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return {};
    // The right and bottom edges name the last matching pixel, hence the + 1: ink in columns 10 to
    // 12 is 3 px wide, about 0.25 mm.
    return QRectF(pxToMm(left), pxToMm(top), pxToMm(right + 1 - left), pxToMm(bottom + 1 - top));
}

// Lightness runs from 0 to 255, so the pale edge pixels of smoothed glyphs do not count as ink.
bool dark(const QColor &c)
{
    return c.lightness() < 100;
}

// Begins where dark() ends, so no pixel is both. Red and blue must nearly agree, which leaves out
// pixels that lean to either colour.
bool grey(const QColor &c)
{
    return c.lightness() >= 100 && c.lightness() < 200 && std::abs(c.red() - c.blue()) < 20;
}

// Rows (mm) of separate lines of ink in a region.
std::vector<QRectF> inkLines(const QImage &page, const QRectF &regionMm)
{
    // Moves a strip one pixel high down the region. Neighbouring strips with ink form one line,
    // whose box is then measured over the whole run. Lines of text need a blank row between them
    // to be told apart.
    std::vector<QRectF> lines;
    double start = -1;
    for (double y = regionMm.top(); y <= regionMm.bottom(); y += 25.4 / kDpi) {
        const bool ink = !inkBox(page, QRectF(regionMm.left(), y, regionMm.width(), 25.4 / kDpi), dark).isEmpty();
        if (ink && start < 0)
            start = y;
        if (!ink && start >= 0) {
            lines.push_back(inkBox(page, QRectF(regionMm.left(), start, regionMm.width(), y - start), dark));
            start = -1;
        }
    }
    // Only a blank strip closes a line, so ink that runs on through the region's last strip is not
    // reported.
    return lines;
}

// Splits a receipt into steps that a test can check one by one: content() turns settings into
// texts and a margin, render() paints those into a PDF and makes an image of it, and pdfText()
// reads the words of that same PDF. The settings come from a registry in memory that starts empty
// for each test.
class CodeReceiptTest : public testing::Test
{
protected:
    // Raw amounts carry four decimals, so 123400 stands for 12.34, and the last argument is the
    // decimal sign.
    CodeReceiptContent content(int width, const QString &header = {}, const QString &footer = {}) const
    {
        TfrmCodeReceipt::Settings settings;
        settings.header = header;
        settings.footer = footer;
        settings.width = width;
        settings.currencySymbol = QStringLiteral("\u20AC");
        return receipt.Content(settings, true, QStringLiteral("QX7K2M9P"), Currency::fromRaw(123400), u',');
    }

    // The receipt as the printer would get it, rasterised at 300 dpi (by poppler's pdftoppm).
    QImage render(const CodeReceiptContent &receiptContent)
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfPath);
        // Puts the origin at the paper's corner instead of at the printer's own margins, so that
        // distances measured in the image are distances on the paper.
        printer.setFullPage(true);
        // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(paintCodeReceipt(printer, receiptContent));
        QProcess pdftoppm;
        // With -singlefile the image gets no page number, and pdftoppm adds the extension itself,
        // so "page" becomes page.png.
        pdftoppm.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(kDpi),
                                                     QStringLiteral("-singlefile"), pdfPath, dir.filePath(QStringLiteral("page"))});
        // waitForFinished() also returns false for a program that could not be started, so a
        // missing poppler fails here with the hint.
        EXPECT_TRUE(pdftoppm.waitForFinished(30000) && pdftoppm.exitCode() == 0) << "pdftoppm (poppler-utils) is needed";
        return QImage(dir.filePath(QStringLiteral("page.png")));
    }

    // Needs a render() earlier in the same test, since it reads the PDF written there. The "-"
    // sends the text to standard output.
    QString pdfText()
    {
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"), {pdfPath, QStringLiteral("-")});
        pdftotext.waitForFinished(30000);
        return QString::fromUtf8(pdftotext.readAllStandardOutput());
    }

    // Where the ink of a label's text should be: its box's corner, then the glyphs' own offsets.
    static QRectF expectedInk(QPointF boxMm, double leftMarginMm, const QString &text)
    {
        // Has to be in the same mode as the printer in render(), because the metrics are in device
        // units and depend on its resolution.
        QPrinter printer(QPrinter::HighResolution);
        const QFontMetricsF metrics(rl::labelFont(), &printer);
        const double perMm = printer.logicalDpiY() / 25.4;
        const QRectF tight = metrics.tightBoundingRect(text);
        // tightBoundingRect() counts from the baseline, so its top is negative, and adding the
        // ascent gives the distance from the top of the box. With an ascent of 40 and a tight top
        // of -30 units, the ink starts 10 units down.
        return QRectF(leftMarginMm + boxMm.x() + tight.left() / perMm, rl::TopMargin + boxMm.y() + (metrics.ascent() + tight.top()) / perMm,
                      tight.width() / perMm, tight.height() / perMm);
    }

    // The order of these members matters: the path and the texts need the folder, and the receipt
    // needs the configuration and the texts. They are destroyed the other way round, so the folder
    // goes last.
    QTemporaryDir dir;
    const QString pdfPath = dir.filePath(QStringLiteral("receipt.pdf"));
    TvnLocalConfig config{nullptr, std::make_shared<platform::MemoryRegistry>()};
    LanguageTexts texts{dir.path()};
    TfrmCodeReceipt receipt{config, texts};
};

} // namespace

TEST_F(CodeReceiptTest, ItemsLandWhereTheLayoutPutsThemOnEveryRoll)
{
    SKIP_WITHOUT_POPPLER();
    // Roll widths with the left margin expected for them. The margins fit (width - 55) / 2 with a
    // floor of 1 mm: 80 gives 12.5 and 57 gives 1, while 50 and 0 would come out negative and get
    // the floor.
    const std::pair<int, double> rolls[] = {{80, 12.5}, {57, 1.0}, {50, 1.0}, {0, 1.0}};
    for (const auto &[width, margin] : rolls) {
        SCOPED_TRACE(testing::Message() << "roll " << width << " mm");
        const CodeReceiptContent c = content(width);
        ASSERT_DOUBLE_EQ(c.leftMarginMm, margin);
        const QImage page = render(c);
        ASSERT_FALSE(page.isNull());

        for (const double ruleTop : {rl::FirstRuleTop, rl::SecondRuleTop}) {
            // Looks 1.5 mm above and below the planned top, so that a misplaced rule is still
            // found and its error measured.
            const QRectF rule = inkBox(page, QRectF(0, rl::TopMargin + ruleTop - 1.5, 100, 3), grey);
            EXPECT_NEAR(rule.top(), rl::TopMargin + ruleTop, 0.5);
            EXPECT_NEAR(rule.left(), margin, 0.5);
            EXPECT_NEAR(rule.right(), margin + rl::ContentWidth, 0.5);
            EXPECT_LT(rule.height(), 0.5);
        }
        const std::pair<QPointF, QString> labels[] = {{rl::Code, c.code}, {rl::Amount, c.amount}};
        for (const auto &[box, text] : labels) {
            const QRectF expected = expectedInk(box, margin, text);
            // Opens a little to the left of and above the label's box, so that ink which starts
            // too early is seen and not cut off.
            const QRectF ink = inkBox(page, QRectF(margin + box.x() - 1, rl::TopMargin + box.y() - 0.5, 60, 5.5), dark);
            EXPECT_NEAR(ink.left(), expected.left(), 0.5) << text.toStdString();
            EXPECT_NEAR(ink.top(), expected.top(), 0.5) << text.toStdString();
            EXPECT_NEAR(ink.width(), expected.width(), 0.5) << text.toStdString();
        }
    }
}

TEST_F(CodeReceiptTest, HeaderLinesAreCentredAndEmptyMemosLeaveTheFrame)
{
    SKIP_WITHOUT_POPPLER();
    // The header mixes both kinds of line break, and each must start a new line.
    const QImage withHeader = render(content(80, QStringLiteral("Internet Caf\u00E9\r\nBahnhofstrasse 1\nZ\u00FCrich"),
                                             QStringLiteral("Thank you")));
    // The layout's areas are relative to the receipt, so they are moved by the 12.5 mm margin of
    // an 80 mm roll and by the top margin.
    const std::vector<QRectF> lines = inkLines(withHeader, rl::Header.translated(12.5, rl::TopMargin));
    ASSERT_EQ(lines.size(), 3U);
    for (const QRectF &line : lines)
        EXPECT_NEAR(line.center().x(), 12.5 + rl::ContentWidth / 2, 0.5);
    EXPECT_EQ(inkLines(withHeader, rl::Footer.translated(12.5, rl::TopMargin)).size(), 1U);

    // Empty memos must leave their areas blank without shifting the rest: code, amount and rule
    // are sought at their usual places.
    const QImage bare = render(content(80));
    EXPECT_TRUE(inkBox(bare, rl::Header.translated(12.5, rl::TopMargin), dark).isEmpty());
    EXPECT_TRUE(inkBox(bare, rl::Footer.translated(12.5, rl::TopMargin), dark).isEmpty());
    EXPECT_FALSE(inkBox(bare, QRectF(12.5 + rl::Code.x(), rl::TopMargin + rl::Code.y(), 30, 5), dark).isEmpty());
    EXPECT_FALSE(inkBox(bare, QRectF(12.5 + rl::Amount.x(), rl::TopMargin + rl::Amount.y(), 30, 5), dark).isEmpty());
    EXPECT_FALSE(inkBox(bare, QRectF(12.5, rl::TopMargin + rl::FirstRuleTop - 1, 55, 2), grey).isEmpty());
}

TEST_F(CodeReceiptTest, ValueAndCaptionsFollowTheSettingsAndTheLanguage)
{
    SKIP_WITHOUT_POPPLER();
    // The defaults: euro sign after the number, two decimals.
    TfrmCodeReceipt::Settings defaults = receipt.StoredSettings();
    EXPECT_EQ(defaults.width, 57);
    const CodeReceiptContent c = receipt.Content(defaults, true, QStringLiteral("QX7K2M9P"), Currency::fromUnits(5), u',');
    EXPECT_EQ(c.amount, QStringLiteral("5,00 \u20AC"));
    EXPECT_EQ(c.codeCaption, QStringLiteral("Code:"));
    // Called for the PDF it leaves behind, which pdfText() reads next; the image is not used.
    render(c);
    EXPECT_TRUE(pdfText().contains(QStringLiteral("5,00 \u20AC")));

    // The editor's sample takes the width as entered.
    defaults.width = 50;
    EXPECT_DOUBLE_EQ(receipt.Content(defaults, false, {}, {}, u'.').leftMarginMm, 1.0);
    defaults.width = 61;
    // 61 mm leaves 6 mm beside the content, 3 on each side.
    EXPECT_DOUBLE_EQ(receipt.Content(defaults, false, {}, {}, u'.').leftMarginMm, 3.0);

    // A language is a text file in INI form, named after the language, in the folder that was
    // given to texts. It must be closed, and so fully written, before the language is switched to
    // it.
    QFile english(QDir(dir.path()).filePath(QStringLiteral("English")));
    ASSERT_TRUE(english.open(QIODevice::WriteOnly));
    english.write("[3]\r\n26=Code:\r\n27=Value:\r\n");
    english.close();
    texts.SetLanguage(QStringLiteral("English"));
    BroadcastBusMessage(bus::LanguageChanged);
    EXPECT_EQ(receipt.Content(defaults, true, {}, {}, u'.').amountCaption, QStringLiteral("Value:"));
}

TEST_F(CodeReceiptTest, PrintsThroughCupsToTheChosenPrinterOrTheCurrentOne)
{
    SKIP_WITHOUT_POPPLER(); // and CUPS's lpstat
    // The folder in which finished jobs turn up as .prn files. Unless both it and the server are
    // set, nothing is printed.
    const QString out = qEnvironmentVariable("QUAYLO_TEST_PRINT_OUT");
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER") || out.isEmpty())
        GTEST_SKIP() << "no private cupsd (scripts/test starts one)";
    // Other tests print receipts to the same printer at the same time: look for ours among the
    // jobs that arrive.
    const auto jobs = [&out] { return QDir(out).entryList({QStringLiteral("*.prn")}, QDir::Files); };
    const auto printed = [&](const QStringList &before, const QString &text) {
        return QTest::qWaitFor(
            [&] {
                // New files are read again at each poll, so one that was first seen half written
                // gets another chance. The caller must list the old jobs before it prints, or its
                // own job would be passed over.
                for (const QString &job : jobs()) {
                    if (before.contains(job))
                        continue;
                    QProcess pdftotext;
                    pdftotext.start(QStringLiteral("pdftotext"), {QDir(out).filePath(job), QStringLiteral("-")});
                    pdftotext.waitForFinished(30000);
                    if (QString::fromUtf8(pdftotext.readAllStandardOutput()).contains(text))
                        return true;
                }
                return false;
            },
            20000);
    };
    // lpstat prints one line for each completed job, so the line ends give the queue's job count.
    const auto completedOn = [](const char *queue) {
        QProcess lpstat;
        lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("completed"), QStringLiteral("-o"),
                                                QString::fromLatin1(queue)});
        lpstat.waitForFinished(10000);
        return lpstat.readAllStandardOutput().count('\n');
    };
    // The queues may hold earlier jobs, so only the increase over these counts says something.
    const qsizetype officeBefore = completedOn("Office");
    const qsizetype receiptsBefore = completedOn("Receipts");

    // The named printer ("Receipts" is the default; "Office" is not).
    config.setTicketDefaultPrinter(QStringLiteral("Office"));
    QStringList before = jobs();
    ASSERT_TRUE(receipt.PrintCodeReceipt(QStringLiteral("QX7K2M9P"), Currency::fromUnits(5)));
    EXPECT_TRUE(printed(before, QStringLiteral("QX7K2M9P")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return completedOn("Office") == officeBefore + 1; }, 10000));

    // A printer that is not installed: the current (default) one prints it.
    config.setTicketDefaultPrinter(QStringLiteral("Gone,winspool,USB001"));
    before = jobs();
    ASSERT_TRUE(receipt.PrintCodeReceipt(QStringLiteral("ZZ99YY88"), Currency::fromUnits(2)));
    EXPECT_TRUE(printed(before, QStringLiteral("ZZ99YY88")));
    // At least one more, because other tests may print to the default queue as well. Office must
    // stay at exactly one more, which shows that the second receipt did not go there.
    EXPECT_TRUE(QTest::qWaitFor([&] { return completedOn("Receipts") >= receiptsBefore + 1; }, 10000));
    EXPECT_EQ(completedOn("Office"), officeBefore + 1);

    // The editor's sample, from its form's values.
    TfrmCodeReceipt::Settings form;
    form.printer = QStringLiteral("Receipts");
    form.width = 50;
    form.currencySymbol = QStringLiteral("CHF");
    // Placement 0 puts the symbol before the number, so the sample's amount begins with "CHF 1".
    form.currencyPlacement = 0;
    before = jobs();
    ASSERT_TRUE(receipt.PrintSampleReceipt(form, false));
    EXPECT_TRUE(printed(before, QStringLiteral("CHF 1")));
    EXPECT_TRUE(printed(before, QLatin1String(TfrmCodeReceipt::SampleCode)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return completedOn("Receipts") >= receiptsBefore + 2; }, 10000));
}

TEST_F(CodeReceiptTest, TheEditorsPreviewShowsTheSampleInAPreviewWindow)
{
    QString shown;
    // The preview runs a modal loop and returns only when its window closes. This timer is queued
    // beforehand and fires inside that loop, where it notes the window's class and closes it;
    // otherwise the test would wait there for a user.
    QTimer::singleShot(0, [&shown] {
        if (QWidget *window = QApplication::activeModalWidget()) {
            shown = QString::fromLatin1(window->metaObject()->className());
            window->close();
        }
    });
    TfrmCodeReceipt::Settings form;
    form.width = 80;
    EXPECT_TRUE(receipt.PrintSampleReceipt(form, true));
    EXPECT_EQ(shown, QStringLiteral("QPrintPreviewDialog"));
}
