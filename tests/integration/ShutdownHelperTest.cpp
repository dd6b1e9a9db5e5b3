// quaylo-shutdown against a stand-in logind (python3-dbusmock) on a private bus.

#include "JsonLineProcess.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

class ShutdownHelper : public testing::Test
{
protected:
    void SetUp() override
    {
        address = QStringLiteral("unix:path=%1/bus.sock").arg(dir.path());
        bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                  QStringLiteral("--address=") + address});
        ASSERT_TRUE(bus.waitForStarted(5000));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), address);
        logind.setProcessEnvironment(environment);
        helper.setProcessEnvironment(environment);
        // Debian's own python3: another one on the PATH does not see Debian's dbusmock.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(dir.filePath(QStringLiteral("bus.sock"))); }, 5000));
        logind.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"),
                                                          QStringLiteral("--template"), QStringLiteral("logind")});
        ASSERT_TRUE(logind.waitForStarted(5000));
        const QDBusConnection connection = QDBusConnection::connectToBus(address, QStringLiteral("shutdown-test"));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return connection.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.login1")).value(); }, 15000))
            << "the stand-in logind did not come up (python3-dbusmock)";
    }

    void TearDown() override
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("shutdown-test"));
        for (QProcess *process : {&helper, &logind, &bus}) {
            process->kill();
            process->waitForFinished(5000);
        }
    }

    // What the stand-in logind was asked, one call per line ("PowerOff False").
    QString calls()
    {
        log += QString::fromUtf8(logind.readAllStandardOutput());
        return log;
    }

    QTemporaryDir dir;
    QString address;
    QProcess bus;
    QProcess logind;
    QProcess helper;
    QString log;
};

} // namespace

TEST_F(ShutdownHelper, EachActionCallsLogindAndTheHelperWaitsForTheEnd)
{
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

TEST_F(ShutdownHelper, WrongArgumentsEndItWithoutACall)
{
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
    EXPECT_TRUE(helper.isExecutable()) << helper.filePath().toStdString();
}
