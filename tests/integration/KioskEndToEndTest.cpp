// The kiosk under a real X server against the simulator: from the first connection to a code
// bought with the virtual payment device. scripts/test starts the X server (QUAYLO_TEST_DISPLAY).

#include "JsonLineProcess.h"

#include "platform/linux/SqliteRegistry.h"
#include "protocol/TvnLocalConfig.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace {

// xdotool takes the name as a pattern, so the braces stay out.
const QString kWindowTitle = QStringLiteral("C56A08C9-6AD1-49C2-BBCE-838333873DAE");

QString run(const QString &program, const QStringList &args, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, args);
    process.waitForFinished(15000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

class KioskEndToEnd : public testing::Test
{
protected:
    void SetUp() override
    {
        display = qEnvironmentVariable("QUAYLO_TEST_DISPLAY");
        if (display.isEmpty())
            GTEST_SKIP() << "no X server (scripts/test starts one)";
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=%1/no-bus").arg(dir.path()));
        environment.insert(QStringLiteral("QUAYLO_REGISTRY"), dir.filePath(QStringLiteral("registry.db")));

        quaylo::TvnLocalConfig config(nullptr, quaylo::platform::openSqliteRegistry(dir.filePath(QStringLiteral("registry.db")).toStdString()));
        config.setFindServer(false);
        config.setServer(QStringLiteral("127.0.0.1"));
        config.setPaymentDevice(0);
        QFile profile(dir.filePath(QStringLiteral("profile.xml")));
        ASSERT_TRUE(profile.open(QIODevice::WriteOnly));
        profile.write("<MervaneConfiguration xmlns=\"urn:quaylo:terminal-profile\"><Active>True</Active></MervaneConfiguration>");
        profile.close();
    }

    void TearDown() override
    {
        if (kiosk.state() != QProcess::NotRunning) {
            kiosk.kill();
            kiosk.waitForFinished(5000);
        }
    }

    // Saves the screen and returns it.
    QImage screenshot(const char *name)
    {
        const QString file = QStringLiteral(QUAYLO_SCREENSHOT_DIR "/") + QLatin1String(name);
        run(QStringLiteral("/usr/bin/import"), {QStringLiteral("-window"), QStringLiteral("root"), file}, environment);
        return QImage(file);
    }

    // Whether the main page's green create button is on the screen at its place.
    static bool showsCreateButton(const QImage &screen, int x, int y)
    {
        const QColor colour = screen.pixelColor(x, y);
        return colour.green() > 120 && colour.red() < 80 && colour.blue() < 120;
    }

    void click(int x, int y)
    {
        run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(x), QString::number(y),
                                        QStringLiteral("click"), QStringLiteral("1")},
            environment);
    }

    QTemporaryDir dir;
    QString display;
    QProcessEnvironment environment;
    QProcess kiosk;
};

} // namespace

TEST_F(KioskEndToEnd, FromTheDisconnectedPageToABoughtCode)
{
    // No server yet: the kiosk shows its disconnected page.
    environment.insert(QStringLiteral("QUAYLO_RECONNECT_MS"), QStringLiteral("200"));
    kiosk.setProcessEnvironment(environment);
    kiosk.start(QStringLiteral(QUAYLO_KIOSK_PATH), {});
    ASSERT_TRUE(kiosk.waitForStarted(5000));
    ASSERT_FALSE(run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--name"),
                                                 kWindowTitle},
                     environment)
                     .isEmpty());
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
    const QString window = run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--sync"),
                                                           QStringLiteral("--name"), kWindowTitle},
                               environment);
    ASSERT_FALSE(window.isEmpty()) << "the logon screen is not on the display";
    QTest::qWait(300);

    const QStringList size = run(QStringLiteral("xdotool"), {QStringLiteral("getdisplaygeometry")}, environment)
                                 .split(u' ');
    ASSERT_EQ(size.size(), 2);
    const int width = size[0].toInt();
    const int height = size[1].toInt();
    // Where the code sale panel lies on the main page.
    const int panelLeft = (width - 393) / 2;
    const int panelTop = 73 + (height - 73 - 337) / 2;
    const QPoint buttonFace(panelLeft + 157 + 15, panelTop + 256 + 28); // left of its caption
    EXPECT_FALSE(showsCreateButton(disconnected, buttonFace.x(), buttonFace.y())); // the disconnected page
    EXPECT_TRUE(showsCreateButton(screenshot("kiosk-main.png"), buttonFace.x(), buttonFace.y())); // the main page

    click(panelLeft + 490 + 45, panelTop + 140 + 21); // + : 1.00 -> 1.50
    click(panelLeft + 490 + 45, panelTop + 140 + 21); // + : 1.50 -> 2.00
    QTest::qWait(200);
    screenshot("kiosk-amount.png");
    click(panelLeft + 157 + 150, panelTop + 256 + 28); // Code erstellen
    const auto request = sim.waitFor(command("cmdCreateCodeFromCredit"), 10000);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->value(QStringLiteral("amount")).toString(), QStringLiteral("2.00"));
    ASSERT_TRUE(sim.waitFor(event("codeCreated"), 10000));
    QTest::qWait(300);
    screenshot("kiosk-after-code.png");

    // The amount is back at the minimum: the next code would be worth 1.00.
    const std::size_t before = sim.lines.size();
    click(panelLeft + 157 + 150, panelTop + 256 + 28);
    const auto next = sim.waitFor(command("cmdCreateCodeFromCredit"), 10000, before);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->value(QStringLiteral("amount")).toString(), QStringLiteral("1.00"));
}
