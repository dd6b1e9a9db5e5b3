// The editor's start checks, the computer's set-up, the settings file and the hot-key field.
#include "FakeEditorSystem.h"

#include "config-editor/HotKeyEdit.h"
#include "config-editor/KioskSetup.h"
#include "config-editor/SettingsTransfer.h"
#include "config-editor/StartChecks.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace quaylo;
using namespace editortest;

namespace {

// The terminal service as the system's service manager knows it.
#ifdef Q_OS_WIN
const std::string kService = "QuayloService";
#else
const std::string kService = "quaylo-service.service";
#endif

TEST(EditorStartChecks, RunInTheirOrderAndTheWriteTestLeavesNothing)
{
    FakeMachine machine;
    machine.kioskRunning = true;
    machine.administrator = false;
    EXPECT_EQ(runStartChecks(machine.system), StartCheck::KioskRunning) << "also for a user who is no administrator";
    machine.kioskRunning = false;
    EXPECT_EQ(runStartChecks(machine.system), StartCheck::NotAdministrator);
    machine.administrator = true;
    machine.registry->refused = {"{264DE6BC-D37A-4A5D-BAC1-A7513B60D0FF}"};
    EXPECT_EQ(runStartChecks(machine.system), StartCheck::NotWritable);
    machine.registry->refused.clear();
    EXPECT_EQ(runStartChecks(machine.system), StartCheck::Passed);

    std::unique_ptr<platform::RegistryKey> run;
    ASSERT_EQ(machine.registry->openKey(platform::RegistryRoot::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run",
                                        platform::RegistryAccess::Read, false, run),
              platform::RegistryStatus::Ok);
    std::vector<std::string> names;
    run->valueNames(names);
    EXPECT_TRUE(names.empty()) << "the test value is deleted again";
}

TEST(EditorKioskSetup, PreparesThePcAndStopsTheServiceWhileTheEditorIsOpen)
{
    FakeMachine machine;
    TvnLocalConfig config(nullptr, machine.registry);
    config.setTerminalType(ttPrepaidPinKiosk);
    QFile(machine.system.kioskProgram).open(QIODevice::WriteOnly);
    KioskSetup setup(machine.system, config);

    setup.PrepareForEditing();
    const QString guid = config.QuayloGuid();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\}$")).match(guid).hasMatch()) << guid.toStdString();
    EXPECT_EQ(machine.accounts->made, (std::vector<std::pair<std::string, std::string>>{{"Mervane", "qvlk"}}));
    EXPECT_EQ(machine.firewall, std::vector<QString>{machine.system.kioskProgram}) << "only programs that exist";
    EXPECT_EQ(machine.services->calls, std::vector<std::string>{"stop " + kService});

    setup.PrepareForEditing();
    EXPECT_EQ(config.QuayloGuid(), guid) << "an identity is made once";

    setup.ResumeService();
    EXPECT_EQ(machine.services->calls.back(), "start " + kService);
}

TEST(EditorKioskSetup, InstallsAMissingServiceOnlyWhenItsProgramIsThere)
{
    FakeMachine machine;
    TvnLocalConfig config(nullptr, machine.registry);
    machine.system.serviceProgram = machine.folder.filePath(QStringLiteral("QuayloSC.exe"));
    machine.services->isInstalled = false;
    KioskSetup setup(machine.system, config);
    setup.PrepareForEditing();
    setup.ResumeService();
    EXPECT_TRUE(machine.services->calls.empty());

    QFile(machine.system.serviceProgram).open(QIODevice::WriteOnly);
    setup.PrepareForEditing();
    ASSERT_FALSE(machine.services->calls.empty());
    EXPECT_EQ(machine.services->calls[0], "install " + kService + " " + machine.system.serviceProgram.toStdString());
    EXPECT_EQ(machine.services->calls.size(), 1u) << "installed but not started while the editor is open";
    setup.ResumeService();
    EXPECT_EQ(machine.services->calls.back(), "start " + kService);
}

TEST(EditorKioskSetup, SetsUpAKioskWithoutAWindow)
{
    FakeMachine machine;
    TvnLocalConfig config(nullptr, machine.registry);
    machine.services->current = platform::ServiceState::Stopped;
    KioskSetup setup(machine.system, config);

    EXPECT_FALSE(setup.SetUpKiosk(QStringLiteral("-rf")).isEmpty());
    EXPECT_TRUE(machine.accounts->made.empty()) << "a name like an option reaches no tool";

    EXPECT_EQ(setup.SetUpKiosk(QStringLiteral("kiosk")), QStringList());
    EXPECT_EQ(config.KioskAccount(), u"kiosk");
    EXPECT_FALSE(config.QuayloGuid().isEmpty());
    EXPECT_EQ(machine.accounts->made.back().first, "kiosk");
    EXPECT_EQ(machine.autoLogon->stored, (platform::AutoLogonSettings{true, "kiosk", "qvlk", ""}));
    EXPECT_EQ(machine.autostart->stored, machine.system.kioskProgram.toStdString());
    EXPECT_EQ(machine.services->calls.back(), "start " + kService);

    machine.autostart->fails = true;
    EXPECT_EQ(setup.SetUpKiosk(QStringLiteral("kiosk")).size(), 1) << "each failed step is named, the others still run";
}

TEST(EditorSettingsFile, ExportsAndImportsOnlyTheTerminalsSettings)
{
    FakeMachine source;
    TvnLocalConfig config(nullptr, source.registry);
    config.setServer(QStringLiteral("mgmt.local"));
    config.setReceiptHeader(QStringLiteral("Line one\nLine two"));
    config.setHotKey(0x4070);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("settings.reg"));
    QString error;
    ASSERT_TRUE(exportSettings(*source.registry, file, error)) << error.toStdString();

    FakeMachine target;
    TvnLocalConfig imported(nullptr, target.registry);
    ASSERT_TRUE(importSettings(*target.registry, file, error)) << error.toStdString();
    EXPECT_EQ(imported.AllValues(), config.AllValues());

    // A file that also names another key changes nothing at all.
    QFile foreign(dir.filePath(QStringLiteral("foreign.reg")));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write("Windows Registry Editor Version 5.00\r\n\r\n"
                  "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Mervane]\r\n\"Server\"=\"evil.example\"\r\n\r\n"
                  "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run]\r\n\"x\"=\"C:\\\\x.exe\"\r\n");
    foreign.close();
    EXPECT_FALSE(importSettings(*target.registry, foreign.fileName(), error));
    EXPECT_TRUE(error.contains(u"CurrentVersion\\Run")) << error.toStdString();
    EXPECT_EQ(imported.Server(), u"mgmt.local");
    // Nor does a key that only begins like the settings' key.
    foreign.open(QIODevice::WriteOnly | QIODevice::Truncate);
    foreign.write("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\MervaneOther]\r\n\"a\"=\"b\"\r\n");
    foreign.close();
    EXPECT_FALSE(importSettings(*target.registry, foreign.fileName(), error));
}

TEST(HotKeyField, TakesTheCombinationPressedAndClearsWithBackspace)
{
    HotKeyEdit field;
    QTest::keyClick(&field, Qt::Key_F8, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(field.shortCut(), 0xC077);
    EXPECT_EQ(field.text(), u"Ctrl+Alt+F8");
    QTest::keyClick(&field, Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_EQ(field.shortCut(), 0xC077) << "a modifier alone changes nothing";
    QTest::keyClick(&field, Qt::Key_K, Qt::ShiftModifier);
    EXPECT_EQ(field.shortCut(), 0x204B);
    QTest::keyClick(&field, Qt::Key_Backspace);
    EXPECT_EQ(field.shortCut(), 0);
    EXPECT_EQ(field.text(), QString());
}

} // namespace
