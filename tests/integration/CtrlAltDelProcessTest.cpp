// The kiosk and the terminal service as processes, with a stand-in systemd: Ctrl+Alt+Del is off
// while the logon screen shows and on again as soon as the kiosk has ended, however it ends.
#include "KioskDesktop.h"
#include "StandInSystemService.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>


namespace {

// Mask and unmask calls as the stand-in saw them, in order.
QStringList switches(StandInSystemd &systemd)
{
    QStringList seen;
    for (const QString &line : systemd.calls().split(u'\n')) {
        if (line.contains(u"UnmaskUnitFiles"))
            seen << QStringLiteral("on");
        else if (line.contains(u"MaskUnitFiles"))
            seen << QStringLiteral("off");
    }
    return seen;
}

} // namespace

TEST(KioskAndService, CtrlAltDelComesBackOnWithinTwoSecondsOfTheKiosksEnd)
{
    QTemporaryDir dir;
    KioskDesktop desktop{dir.path()};
    if (!desktop.available())
        GTEST_SKIP() << "no X server (scripts/test starts one)";
    StandInSystemd systemd;
    ASSERT_EQ(systemd.start({}), QString());
    for (const auto &[name, in, out, code] : std::initializer_list<std::array<const char *, 4>>{
             {"MaskUnitFiles", "asbb", "a(sss)", "ret = []"}, {"UnmaskUnitFiles", "asb", "a(sss)", "ret = []"}, {"Reload", "", "", ""}})
        ASSERT_EQ(systemd.addManagerMethod(QLatin1String(name), QLatin1String(in), QLatin1String(out), QLatin1String(code)), QString());
    desktop.settings()->setPaymentDevice(0);
    QProcessEnvironment environment = desktop.environment;
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), systemd.environment.value(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS")));
    const QString link = dir.filePath(QStringLiteral("run/service.sock"));
    environment.insert(QStringLiteral("QUAYLO_SERVICE_SOCKET"), link);

    QProcess service;
    service.setProcessEnvironment(environment);
    service.setProcessChannelMode(QProcess::ForwardedChannels);
    service.start(QStringLiteral(QUAYLO_SERVICE_PATH), {});
    ASSERT_TRUE(service.waitForStarted(5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(link); }, 10000)) << "the service did not listen";

    // The terminate dialog, SIGTERM and the session's end all leave through the same clean end;
    // SIGTERM is the one a test can give.
    QProcess kiosk;
    kiosk.setProcessEnvironment(environment);
    kiosk.start(QStringLiteral(QUAYLO_KIOSK_PATH), {});
    ASSERT_TRUE(kiosk.waitForStarted(5000));
    ASSERT_TRUE(desktop.waitForLogonScreen());
    ASSERT_TRUE(QTest::qWaitFor([&] { return switches(systemd) == QStringList{QStringLiteral("off")}; }, 10000))
        << "not switched off at the logon screen: " << systemd.calls().toStdString();

    kiosk.terminate();
    ASSERT_TRUE(kiosk.waitForFinished(10000));
    EXPECT_EQ(kiosk.exitStatus(), QProcess::NormalExit);
    EXPECT_TRUE(QTest::qWaitFor([&] { return switches(systemd).endsWith(QStringLiteral("on")); }, 2000))
        << "not switched on again within 2 s of the kiosk's end: " << systemd.calls().toStdString();

    service.terminate();
    if (!service.waitForFinished(10000))
        service.kill();
}
