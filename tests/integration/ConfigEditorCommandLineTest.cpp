// quaylo-config without its window: the set-up of a kiosk PC with the real account tools and a
// stand-in systemd, and the settings file.
#include "StandInSystemService.h"

#include "platform/linux/SqliteRegistry.h"
#include "core/Md5.h"
#include "settings/TvnLocalConfig.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

QProcess *run(QProcess &process, const QStringList &arguments, const QProcessEnvironment &environment, int timeoutMs = 30000)
{
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(QUAYLO_CONFIG_PATH), arguments);
    process.waitForFinished(timeoutMs);
    return &process;
}

TEST(ConfigEditorCommandLine, SetsUpAKioskPcWithTheRealToolsAndStartsTheService)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root for a mount namespace";
    StandInSystemd systemd;
    ASSERT_EQ(systemd.start({QStringLiteral("quaylo-service.service")}), QString());

    QTemporaryDir dir;
    const QString registry = dir.filePath(QStringLiteral("registry.db"));
    QProcess setup;
    setup.setProcessEnvironment(systemd.environment);
    // Both streams go into one text, so a failed exit code below is reported with whatever the
    // script and its tools printed.
    setup.setProcessChannelMode(QProcess::MergedChannels);
    setup.start(QStringLiteral("unshare"), {QStringLiteral("--mount"), QStringLiteral("sh"),
                                            QStringLiteral(QUAYLO_SOURCE_DIR "/tests/integration/setup-kiosk-in-namespace.sh"),
                                            QStringLiteral(QUAYLO_CONFIG_PATH), registry});
    ASSERT_TRUE(setup.waitForFinished(120000));
    const QString output = QString::fromUtf8(setup.readAll());
    EXPECT_EQ(setup.exitCode(), 0) << output.toStdString();
    // The stand-in logs each call as it comes.
    EXPECT_TRUE(QTest::qWaitFor([&] { return systemd.calls().contains(u"StartUnit"); }, 5000)) << systemd.calls().toStdString();

    quaylo::TvnLocalConfig config(nullptr, quaylo::platform::openSqliteRegistry(registry.toStdString()));
    config.setTerminalType(quaylo::ttPrepaidPinKiosk);
    EXPECT_EQ(config.KioskAccount(), QStringLiteral("kioskuser"));
    // 32 hexadecimal digits, four hyphens and two braces make 38 characters.
    EXPECT_EQ(config.QuayloGuid().size(), 38);
    // The store holds the MD5 hex digest of the password, so the expected value is hashed in the
    // same way.
    EXPECT_EQ(config.Password(), quaylo::md5Hex(QStringLiteral("Geheim-42"))) << "the password file's first line";
}

TEST(ConfigEditorCommandLine, ExportsAndImportsTheSettingsAndExplainsItself)
{
    QProcess help;
    run(help, {QStringLiteral("--help")}, QProcessEnvironment::systemEnvironment());
    EXPECT_EQ(help.exitCode(), 0);
    EXPECT_TRUE(help.readAllStandardOutput().contains("--setup-kiosk ACCOUNT"));

    QTemporaryDir dir;
    QProcessEnvironment first = QProcessEnvironment::systemEnvironment();
    first.insert(QStringLiteral("QUAYLO_REGISTRY"), dir.filePath(QStringLiteral("first.db")));
    first.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
    {
        // The inner block destroys this object before the export process opens the same registry
        // file.
        quaylo::TvnLocalConfig config(nullptr, quaylo::platform::openSqliteRegistry(dir.filePath(QStringLiteral("first.db")).toStdString()));
        config.setServer(QStringLiteral("mgmt.local"));
        // The line break checks that a value of two lines survives the settings file.
        config.setReceiptFooter(QStringLiteral("Thank you\nfor your visit"));
    }
    const QString file = dir.filePath(QStringLiteral("settings.reg"));
    QProcess exporting;
    run(exporting, {QStringLiteral("--export"), file}, first);
    ASSERT_EQ(exporting.exitCode(), 0) << exporting.readAllStandardError().toStdString();

    // A copy with just the registry path replaced: the import starts on a store of its own, so the
    // values found there can have come from the file alone.
    QProcessEnvironment second = first;
    second.insert(QStringLiteral("QUAYLO_REGISTRY"), dir.filePath(QStringLiteral("second.db")));
    QProcess importing;
    run(importing, {QStringLiteral("--import"), file}, second);
    // The import succeeds as root and otherwise ends with 3. The imported values are therefore
    // compared for root alone, while the exit code is checked in both cases.
    ASSERT_EQ(importing.exitCode(), geteuid() == 0 ? 0 : 3) << importing.readAllStandardError().toStdString();
    if (geteuid() == 0) {
        quaylo::TvnLocalConfig config(nullptr, quaylo::platform::openSqliteRegistry(dir.filePath(QStringLiteral("second.db")).toStdString()));
        EXPECT_EQ(config.Server(), QStringLiteral("mgmt.local"));
        EXPECT_EQ(config.ReceiptFooter(), QStringLiteral("Thank you\nfor your visit"));
    }

    // The option without its file name has to fail; which code it gives is left open.
    QProcess missing;
    run(missing, {QStringLiteral("--import")}, second);
    EXPECT_NE(missing.exitCode(), 0);
}

} // namespace
