// The configuration editor started on the display of a running kiosk: it says that the kiosk
// runs and ends once its message is answered; a second editor meanwhile ends at once, silently.
#include "KioskDesktop.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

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
        log += QString::fromUtf8(editor.readAllStandardError());
        return log.contains(u"message 19");
    }, 15000)) << log.toStdString();
    EXPECT_TRUE(log.contains(QRegularExpression(QStringLiteral("^quaylo-config: \\S"), QRegularExpression::MultilineOption)))
        << "the message is not printed as well: " << log.toStdString();

    QProcess second;
    second.setProcessEnvironment(desktop.environment);
    second.start(QStringLiteral(QUAYLO_CONFIG_PATH), {});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(second.readAll(), QByteArray()) << "a second editor says nothing";

    // The box's title is the kind's ("Information"); OK answers it.
    const QString box = desktop.run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--name"),
                                                               QStringLiteral("^Information$")})
                            .section(u'\n', 0, 0);
    ASSERT_FALSE(box.isEmpty());
    desktop.run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), box, QStringLiteral("key"), QStringLiteral("Return")});
    ASSERT_TRUE(editor.waitForFinished(10000)) << "the editor stayed after its message";
    EXPECT_EQ(editor.exitCode(), 3);
    EXPECT_TRUE(kiosk.state() == QProcess::Running) << "the kiosk is left alone";

    kiosk.terminate();
    if (!kiosk.waitForFinished(10000))
        kiosk.kill();
}

} // namespace
