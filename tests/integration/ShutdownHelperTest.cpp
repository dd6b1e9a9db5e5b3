// quaylo-shutdown against a stand-in logind (python3-dbusmock) on a private bus.

#include "StandInSystemService.h"
#include "support/JsonLineProcess.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

namespace {

class ShutdownHelper : public testing::Test
{
protected:
    void SetUp() override
    {
        // A failed ASSERT here skips the test body, so no helper is started without the private
        // bus in its environment.
        ASSERT_TRUE(logind.start());
        helper.setProcessEnvironment(logind.environment);
    }

    void TearDown() override
    {
        helper.kill();
        helper.waitForFinished(5000);
    }

    QString calls() { return logind.calls(); }

    StandInLogind logind;
    QProcess helper;
};

} // namespace

TEST_F(ShutdownHelper, EachActionCallsLogindAndTheHelperWaitsForTheEnd)
{
    // The log keeps earlier rows, so each row needs a text of its own: "PowerOff False" from the
    // first row cannot satisfy the wait for "Reboot False" in the second.
    const std::pair<const char *, const char *> actions[] = {
        {"s", "PowerOff False"}, {"r", "Reboot False"}, {"l", "TerminateSession \"auto\""}};
    for (const auto &[letter, call] : actions) {
        SCOPED_TRACE(letter);
        helper.start(QStringLiteral(QUAYLO_SHUTDOWN_PATH), {QString::fromLatin1(letter), QStringLiteral("0")});
        ASSERT_TRUE(helper.waitForStarted(5000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return calls().contains(QLatin1String(call)); }, 10000)) << calls().toStdString();
        // The stand-in ends nothing: the helper keeps waiting for the system.
        EXPECT_FALSE(helper.waitForFinished(300));
        helper.kill();
        helper.waitForFinished(5000);
    }
}

// Run as the kiosk's system unit, the helper has no session of its own: it logs off the one
// shown on its display.
TEST_F(ShutdownHelper, LogsOffTheSessionOnItsDisplayWhenItHasNoneOfItsOwn)
{
    const QString login = QStringLiteral("/org/freedesktop/login1");
    // Replaces the template's method with Python code that refuses "auto" and accepts every other
    // id. The empty string expected is mock()'s sign of success.
    ASSERT_EQ(
        logind.mock(
            login, QStringLiteral("AddMethod"),
            {QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("TerminateSession"), QStringLiteral("s"),
             QString(),
             QStringLiteral("if args[0] == 'auto': raise dbus.exceptions.DBusException('Caller does not belong to any "
                            "known session', name='org.freedesktop.login1.NoSessionForPID')")}),
        QString());
    // Two sessions make the choice visible: a helper that simply took the first would end c1.
    for (const auto &[id, display] : {std::pair{"c1", ":3"}, std::pair{"c2", ":7"}}) {
        // The user id is passed as unsigned because D-Bus tells signed from unsigned integers.
        ASSERT_EQ(logind.mock(login, QStringLiteral("AddSession"),
                              {QString::fromLatin1(id), QStringLiteral("seat0"), QVariant::fromValue(1001u),
                               QStringLiteral("kiosk"), true}),
                  QString());
        ASSERT_EQ(logind.mock(login + QStringLiteral("/session/") + QLatin1String(id),
                              QStringLiteral("UpdateProperties"),
                              {QStringLiteral("org.freedesktop.login1.Session"),
                               QVariantMap{{QStringLiteral("Display"), QString::fromLatin1(display)}}}),
                  QString());
    }
    QProcessEnvironment environment = logind.environment;
    // Matches c2, whose Display is ":7"; c1 has ":3".
    environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":7"));
    helper.setProcessEnvironment(environment);
    helper.start(QStringLiteral(QUAYLO_SHUTDOWN_PATH), {QStringLiteral("l"), QStringLiteral("0")});
    ASSERT_TRUE(helper.waitForStarted(5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls().contains(QLatin1String("TerminateSession \"c2\"")); }, 10000))
        << calls().toStdString();
    EXPECT_FALSE(calls().contains(QLatin1String("TerminateSession \"c1\"")));
}

TEST_F(ShutdownHelper, WrongArgumentsEndItWithoutACall)
{
    // An unknown letter (upper case), a missing second argument, and a second argument that is no
    // number.
    const QStringList wrong[] = {{QStringLiteral("S"), QStringLiteral("0")}, {QStringLiteral("s")},
                                 {QStringLiteral("s"), QStringLiteral("soon")}};
    for (const QStringList &arguments : wrong) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        helper.start(QStringLiteral(QUAYLO_SHUTDOWN_PATH), arguments);
        ASSERT_TRUE(helper.waitForFinished(5000));
        EXPECT_EQ(helper.exitCode(), 0);
    }
    QTest::qWait(200);
    EXPECT_FALSE(calls().contains(QLatin1String("PowerOff")));
}

TEST(ShutdownHelperInstall, TheHelperLiesBesideTheKiosk)
{
    // The kiosk starts the helper from its own folder.
    const QFileInfo helper(QFileInfo(QStringLiteral(QUAYLO_KIOSK_PATH)).dir().filePath(QStringLiteral("quaylo-shutdown")));
    // False for a missing file too, so one check covers both presence and permission.
    EXPECT_TRUE(helper.isExecutable()) << helper.filePath().toStdString();
}
