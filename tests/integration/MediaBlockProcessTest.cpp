// The kiosk with a stand-in UDisks2 as its system's drive service: a stick plugged in while the
// profile blocks removable media shows the blocked-medium page, and its removal takes it away.
#include "KioskDesktop.h"
#include "StandInSystemService.h"
#include "support/JsonLineProcess.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

const QString kUDisks = QStringLiteral("/org/freedesktop/UDisks2");

bool isEvent(const QJsonObject &line, const char *name)
{
    return line[QStringLiteral("event")].toString() == QLatin1String(name)
           || line[QStringLiteral("command")].toString() == QLatin1String(name);
}

class MediaBlockProcess : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!desktop.available())
            GTEST_SKIP() << "no X server (scripts/test starts one)";
        ASSERT_TRUE(udisks.start());
        auto settings = desktop.settings();
        settings->setPaymentDevice(0);
        const QString profile = desktop.writeProfile("<Security><BlockRemovableStorage>True</BlockRemovableStorage></Security>");
        QProcessEnvironment environment = desktop.environment;
        environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), udisks.address());
        environment.insert(QStringLiteral("QUAYLO_RECONNECT_MS"), QStringLiteral("200"));
        kiosk.setProcessEnvironment(environment);
        kiosk.start(QStringLiteral(QUAYLO_KIOSK_PATH), {});
        ASSERT_TRUE(kiosk.waitForStarted(5000));
        ASSERT_TRUE(desktop.waitForLogonScreen());
        ASSERT_TRUE(sim.start({QStringLiteral("--listen"), QStringLiteral("127.0.0.1:7469"), QStringLiteral("--profile"), profile}));
        ASSERT_TRUE(sim.waitFor([](const QJsonObject &line) { return isEvent(line, "listening"); })) << "port 7469 is taken";
        ASSERT_TRUE(sim.waitFor([](const QJsonObject &line) { return isEvent(line, "cmdMervaneXML"); }, 15000));
    }

    void TearDown() override
    {
        if (kiosk.state() != QProcess::NotRunning) {
            kiosk.terminate();
            if (!kiosk.waitForFinished(10000))
                kiosk.kill();
        }
    }

    QTemporaryDir dir;
    KioskDesktop desktop{dir.path()};
    StandInSystemService udisks{QStringLiteral(QUAYLO_SOURCE_DIR "/tests/integration/udisks2_standin.py"), QStringLiteral("org.freedesktop.UDisks2")};
    JsonLineProcess sim{QStringLiteral(QUAYLO_SIM_PATH)};
    QProcess kiosk;
};

} // namespace

TEST_F(MediaBlockProcess, AStickShowsTheBlockedMediumPageUntilItIsRemoved)
{
    // A round trip: the kiosk answers the ping only once it has handled the profile sent before it.
    const std::size_t before = sim.lines.size();
    sim.write("ping");
    ASSERT_TRUE(sim.waitFor([](const QJsonObject &line) { return isEvent(line, "cmdPing"); }, 5000, before));
    EXPECT_FALSE(desktop.shows(QStringLiteral("lbDisabledUSB")));
    ASSERT_EQ(udisks.mock(kUDisks, QStringLiteral("AddDrive"), {QStringLiteral("stick"), true, false, QStringList()}), QString());
    ASSERT_EQ(udisks.mock(kUDisks, QStringLiteral("AddBlock"), {QStringLiteral("sdb1"), QStringLiteral("stick"), false}), QString());
    EXPECT_TRUE(desktop.control(QStringLiteral("lbDisabledUSB"))) << "the blocked-medium page did not show";

    ASSERT_EQ(udisks.mock(kUDisks, QStringLiteral("RemoveBlock"), {QStringLiteral("sdb1")}), QString());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !desktop.shows(QStringLiteral("lbDisabledUSB")); }, 5000))
        << "the page stayed after the stick was removed";
}
