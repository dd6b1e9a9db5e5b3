#include "kiosk/controls/TvnBgButton.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

using namespace quaylo;

namespace {

QPixmap solid(int width, int height, Qt::GlobalColor colour)
{
    QPixmap pixmap(width, height);
    pixmap.fill(colour);
    return pixmap;
}

} // namespace

TEST(SkinnedControls, CaptionsThatDoNotFitAreShortened)
{
    const auto tenPerCharacter = [](const QString &text) { return static_cast<int>(text.size()) * 10; };
    struct Case
    {
        const char *caption;
        int available;
        const char *shown;
    };
    const Case cases[] = {
        {"Deutsch", 70, "Deutsch"},  // fits exactly
        {"Deutsch", 69, "Deut..."},  // "Deutsch" is the shortest prefix that no longer fits
        {"Deutsch", 35, "D..."},     // "Deut" no longer fits
        {"Deutsch", 15, ".."},       // two characters
        {"Deutsch", 5, "."},         // one character
        {"", 0, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(shortenCaption(QString::fromLatin1(c.caption), c.available, tenPerCharacter), QString::fromLatin1(c.shown))
            << c.caption << " in " << c.available;
}

TEST(SkinnedControls, ABackgroundStretchesItsMiddleBetweenItsEnds)
{
    TvnBackground background;
    background.setBgLeft(solid(2, 1, Qt::red));
    background.setBgMiddle(solid(1, 1, Qt::green));
    background.setBgRight(solid(3, 1, Qt::blue));
    QImage image(20, 4, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    background.draw(painter, image.rect());
    painter.end();
    EXPECT_EQ(QColor(image.pixel(1, 3)), QColor(Qt::red));
    EXPECT_EQ(QColor(image.pixel(2, 0)), QColor(Qt::green));
    EXPECT_EQ(QColor(image.pixel(16, 2)), QColor(Qt::green));
    EXPECT_EQ(QColor(image.pixel(17, 1)), QColor(Qt::blue));

    int changes = 0;
    TvnBackgrounds states;
    states.OnChange = [&] { ++changes; };
    states.Hot.setBgMiddle(solid(1, 1, Qt::yellow));
    EXPECT_EQ(changes, 1);
}

TEST(SkinnedControls, ButtonStatesFollowTheMouse)
{
    QWidget window;
    window.resize(300, 100);
    TvnBgButton button(&window);
    button.setText(QStringLiteral("Code"));
    window.show();
    QSignalSpy clicks(&button, &QAbstractButton::clicked);

    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(&button, &enter);
    EXPECT_EQ(button.state(), TvnBgButton::bsHot);
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(button.state(), TvnBgButton::bsDown);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(button.state(), TvnBgButton::bsHot);
    EXPECT_EQ(clicks.count(), 1);

    // Released outside: back to up, no click.
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(250, 90));
    EXPECT_EQ(button.state(), TvnBgButton::bsUp);
    EXPECT_EQ(clicks.count(), 1);

    // Disabling a hot button shows the disabled state at once; enabling gives up.
    QCoreApplication::sendEvent(&button, &enter);
    button.setEnabled(false);
    EXPECT_EQ(button.state(), TvnBgButton::bsDisabled);
    QCoreApplication::sendEvent(&button, &enter);
    EXPECT_EQ(button.state(), TvnBgButton::bsDisabled);
    button.setEnabled(true);
    EXPECT_EQ(button.state(), TvnBgButton::bsUp);
}

TEST(SkinnedControls, ACentredButtonKeepsMarginsOfTwoWhenItsContentIsTooWide)
{
    TvnBgButton button;
    button.resize(40, 41);
    button.Center = true;
    button.Icon.setIcon(QIcon(solid(16, 16, Qt::red)));
    button.setText(QStringLiteral("A caption far too long for the button"));
    button.grab(); // paints
    EXPECT_EQ(button.captionLeft(), 2 + 16 + button.Spacing);
    EXPECT_LT(button.drawnCaption().size(), button.text().size());
    EXPECT_TRUE(button.drawnCaption().endsWith(u'.')) << button.drawnCaption().toStdString();

    button.Center = false;
    button.resize(300, 41);
    button.setText(QStringLiteral("Short"));
    button.grab();
    EXPECT_EQ(button.captionLeft(), button.LeftMargin + 16 + button.Spacing);
    EXPECT_EQ(button.drawnCaption(), QStringLiteral("Short"));
}
