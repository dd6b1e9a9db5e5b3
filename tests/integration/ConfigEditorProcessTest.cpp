// The configuration editor started on the display of a running kiosk: it says that the kiosk
// runs and ends once its message is answered; a second editor meanwhile ends at once, silently.
#include "KioskDesktop.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Starts the editor as a process on an X display and judges it by exit code, error output and the
// windows xdotool finds. In the first test the kiosk's logon screen must be up before the editor
// starts, and the first editor's message stays unanswered while a second editor comes and goes.
// The other test runs without a kiosk and works out from the window's geometry whether it is
// centred. Both are skipped when there is no display.
TEST(ConfigEditorProcess, NextToARunningKioskShowsMessage19AndEnds)
{
    QTemporaryDir dir;
    KioskDesktop desktop(dir.path());
    if (!desktop.available())
        GTEST_SKIP() << "no X server (scripts/test starts one)";
    desktop.settings()->setPaymentDevice(0);
    QProcess kiosk;
    kiosk.setProcessEnvironment(desktop.environment);
    kiosk.start(QStringLiteral(QUAYLO_KIOSK_PATH), {});
    ASSERT_TRUE(kiosk.waitForStarted(5000));
    ASSERT_TRUE(desktop.waitForLogonScreen());

    QProcess editor;
    editor.setProcessEnvironment(desktop.environment);
    editor.start(QStringLiteral(QUAYLO_CONFIG_PATH), {});
    ASSERT_TRUE(editor.waitForStarted(5000));
    QString log;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        // Reading empties the process's buffer, so the pieces are gathered in log; otherwise a
        // message split over two polls would not be found.
        log += QString::fromUtf8(editor.readAllStandardError());
        return log.contains(u"message 19");
    }, 15000)) << log.toStdString();
    // The multiline option lets ^ match at the start of a line inside the log, so other output may
    // precede the message.
    EXPECT_TRUE(log.contains(QRegularExpression(QStringLiteral("^quaylo-config: \\S"), QRegularExpression::MultilineOption)))
        << "the message is not printed as well: " << log.toStdString();

    QProcess second;
    second.setProcessEnvironment(desktop.environment);
    second.start(QStringLiteral(QUAYLO_CONFIG_PATH), {});
    // This runs before the box is answered: the first editor has to be still open for the second
    // to meet it.
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(second.readAll(), QByteArray()) << "a second editor says nothing";

    // The box's title is the kind's ("Information"); OK answers it.
    const QString box = desktop.run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--name"),
                                                               QStringLiteral("^Information$")})
                            .section(u'\n', 0, 0);
    ASSERT_FALSE(box.isEmpty());
    // One xdotool call does both, so Return is sent after the focus has reached the box.
    desktop.run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), box, QStringLiteral("key"), QStringLiteral("Return")});
    ASSERT_TRUE(editor.waitForFinished(10000)) << "the editor stayed after its message";
    // The 3 tells this end from the silent second editor's 0.
    EXPECT_EQ(editor.exitCode(), 3);
    EXPECT_TRUE(kiosk.state() == QProcess::Running) << "the kiosk is left alone";

    kiosk.terminate();
    if (!kiosk.waitForFinished(10000))
        kiosk.kill();
}

// Without a window manager on the display, the editor still opens in the middle of the screen.
TEST(ConfigEditorProcess, OpensInTheMiddleOfTheScreen)
{
    QTemporaryDir dir;
    KioskDesktop desktop(dir.path());
    if (!desktop.available())
        GTEST_SKIP() << "no X server (scripts/test starts one)";
    QProcessEnvironment environment = desktop.environment;
    // No socket exists at this path in the fresh folder, so the editor cannot reach the machine's
    // own system bus.
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), QStringLiteral("unix:path=%1/no-bus").arg(dir.path()));
    QProcess editor;
    editor.setProcessEnvironment(environment);
    editor.start(QStringLiteral(QUAYLO_CONFIG_PATH), {});
    ASSERT_TRUE(editor.waitForStarted(5000));
    const QString window = desktop.run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                                                                  QStringLiteral("--name"), QStringLiteral("^Quaylo configuration$")})
                               .section(u'\n', 0, 0);
    ASSERT_FALSE(window.isEmpty()) << QString::fromUtf8(editor.readAllStandardError()).toStdString();
    // "Window 123\n  Position: 336,122 (screen: 0)\n  Geometry: 608x557"
    const QString geometry = desktop.run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), window});
    // Position and geometry stand on separate lines, so the dot has to match a line break too.
    const QRegularExpressionMatch at = QRegularExpression(QStringLiteral("Position: (\\d+),(\\d+).*Geometry: (\\d+)x(\\d+)"),
                                                          QRegularExpression::DotMatchesEverythingOption)
                                           .match(geometry);
    ASSERT_TRUE(at.hasMatch()) << geometry.toStdString();
    const QStringList screen = desktop.run(QStringLiteral("xdotool"), {QStringLiteral("getdisplaygeometry")}).split(u' ');
    ASSERT_EQ(screen.size(), 2);
    // Centred means left + width / 2 = screen / 2; doubling both sides avoids fractions. With the
    // sample above on a 1280x800 screen, 2 * 336 + 608 = 1280 fits exactly, and 2 * 122 + 557 =
    // 801 is off by the one pixel that an odd height cannot avoid.
    EXPECT_LE(std::abs(2 * at.captured(1).toInt() + at.captured(3).toInt() - screen[0].toInt()), 1) << geometry.toStdString();
    EXPECT_LE(std::abs(2 * at.captured(2).toInt() + at.captured(4).toInt() - screen[1].toInt()), 1) << geometry.toStdString();
    // Nothing about the editor's own end is checked here, so it is killed outright.
    editor.kill();
    editor.waitForFinished(5000);
}

} // namespace
