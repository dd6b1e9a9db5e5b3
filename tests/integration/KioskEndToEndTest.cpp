// The kiosk under a real X server against the simulator: from the first connection to a code
// bought with the virtual payment device. scripts/test starts the X server (QUAYLO_TEST_DISPLAY).

#include "KioskDesktop.h"
#include "support/JsonLineProcess.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace {

class KioskEndToEnd : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!desktop.available())
            GTEST_SKIP() << "no X server (scripts/test starts one)";
        desktop.settings()->setPaymentDevice(0);
        ASSERT_TRUE(QFile::exists(desktop.writeProfile()));
    }

    void TearDown() override
    {
        if (kiosk.state() != QProcess::NotRunning) {
            kiosk.kill();
            kiosk.waitForFinished(5000);
        }
    }

    // Saves the screen and returns it.
    QImage screenshot(const char *name) const
    {
        return desktop.screenshot(QStringLiteral(QUAYLO_SCREENSHOT_DIR "/") + QLatin1String(name));
    }

    // Whether the main page's green create button is on the screen at its place.
    static bool showsCreateButton(const QImage &screen, QPoint at)
    {
        const QColor colour = screen.pixelColor(at);
        return colour.green() > 120 && colour.red() < 80 && colour.blue() < 120;
    }

    QTemporaryDir dir;
    KioskDesktop desktop{dir.path()};
    QProcess kiosk;
};

} // namespace

TEST_F(KioskEndToEnd, FromTheDisconnectedPageToABoughtCode)
{
    // No server yet: the kiosk shows its disconnected page.
    desktop.environment.insert(QStringLiteral("QUAYLO_RECONNECT_MS"), QStringLiteral("200"));
    kiosk.setProcessEnvironment(desktop.environment);
    kiosk.start(QStringLiteral(QUAYLO_KIOSK_PATH), {});
    ASSERT_TRUE(kiosk.waitForStarted(5000));
    ASSERT_TRUE(desktop.waitForLogonScreen());
    QTest::qWait(300);
    const QImage disconnected = screenshot("kiosk-disconnected.png");
    ASSERT_FALSE(disconnected.isNull());

    // The kiosk's server port is fixed; the simulator takes it on loopback.
    JsonLineProcess sim{QStringLiteral(QUAYLO_SIM_PATH)};
    ASSERT_TRUE(sim.start({QStringLiteral("--listen"), QStringLiteral("127.0.0.1:7469"), QStringLiteral("--ping-interval"),
                           QStringLiteral("300"), QStringLiteral("--profile"), dir.filePath(QStringLiteral("profile.xml"))}));
    ASSERT_TRUE(sim.waitFor(event("listening"))) << "port 7469 is taken";
    ASSERT_TRUE(sim.waitFor(command("cmdRegistration"), 15000));
    ASSERT_TRUE(sim.waitFor(command("cmdMervaneXML"), 15000)); // asked for the profile, and got it
    ASSERT_TRUE(desktop.waitForLogonScreen()) << "the logon screen is not on the display";

    const QPoint buttonFace = desktop.createButtonFace();
    EXPECT_FALSE(showsCreateButton(disconnected, buttonFace)); // the disconnected page
    EXPECT_TRUE(QTest::qWaitFor([&] { return showsCreateButton(screenshot("kiosk-main.png"), buttonFace); }, 5000))
        << "the main page did not show";

    desktop.click(desktop.plusButton()); // + : 1.00 -> 1.50
    desktop.click(desktop.plusButton()); // + : 1.50 -> 2.00
    QTest::qWait(200);
    screenshot("kiosk-amount.png");
    desktop.click(desktop.createButton()); // Code erstellen
    const auto request = sim.waitFor(command("cmdCreateCodeFromCredit"), 10000);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->value(QStringLiteral("amount")).toString(), QStringLiteral("2.00"));
    ASSERT_TRUE(sim.waitFor(event("codeCreated"), 10000));
    QTest::qWait(300);
    screenshot("kiosk-after-code.png");

    // The amount is back at the minimum: the next code would be worth 1.00.
    const std::size_t before = sim.lines.size();
    desktop.click(desktop.createButton());
    const auto next = sim.waitFor(command("cmdCreateCodeFromCredit"), 10000, before);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->value(QStringLiteral("amount")).toString(), QStringLiteral("1.00"));
}
