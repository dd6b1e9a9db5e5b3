#pragma once

#include "config-editor/EditorSystem.h"
#include "platform/MemoryRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <set>

// The editor's view of a computer, all in memory: what it was told to do is kept for the test.
namespace editortest {

using namespace quaylo;

// A registry whose writes of the named values fail, counting the writes of each value.
class RefusingRegistry : public platform::Registry
{
public:
    std::set<std::string> refused;
    std::map<std::string, int> writes;

    platform::RegistryStatus openKey(platform::RegistryRoot root, const std::string &path, platform::RegistryAccess access, bool view64,
                                     std::unique_ptr<platform::RegistryKey> &key) override
    {
        std::unique_ptr<platform::RegistryKey> inner;
        const auto status = m_store.openKey(root, path, access, view64, inner);
        if (status == platform::RegistryStatus::Ok)
            key = std::make_unique<Key>(*this, std::move(inner));
        return status;
    }
    platform::RegistryStatus deleteKey(platform::RegistryRoot root, const std::string &path, bool view64) override
    {
        return m_store.deleteKey(root, path, view64);
    }

private:
    class Key : public platform::RegistryKey
    {
    public:
        Key(RefusingRegistry &owner, std::unique_ptr<platform::RegistryKey> inner) : m_owner(owner), m_inner(std::move(inner)) {}
        platform::RegistryStatus readValue(const std::string &name, platform::RegistryValue &value) const override
        {
            return m_inner->readValue(name, value);
        }
        platform::RegistryStatus writeValue(const std::string &name, const platform::RegistryValue &value) override
        {
            ++m_owner.writes[name];
            if (m_owner.refused.count(name))
                return platform::RegistryStatus::AccessDenied;
            return m_inner->writeValue(name, value);
        }
        platform::RegistryStatus deleteValue(const std::string &name) override { return m_inner->deleteValue(name); }
        platform::RegistryStatus valueNames(std::vector<std::string> &names) const override { return m_inner->valueNames(names); }
        platform::RegistryStatus subKeyNames(std::vector<std::string> &names) const override { return m_inner->subKeyNames(names); }

    private:
        RefusingRegistry &m_owner;
        std::unique_ptr<platform::RegistryKey> m_inner;
    };

    platform::MemoryRegistry m_store;
};

struct FakeAutostart : platform::Autostart
{
    std::string stored;
    bool fails = false;
    std::string program() override { return stored; }
    bool setProgram(const std::string &program) override
    {
        if (fails)
            return false;
        stored = program;
        return true;
    }
};

struct FakeAutoLogon : platform::AutoLogon
{
    platform::AutoLogonSettings stored;
    int writes = 0;
    platform::AutoLogonSettings read() override { return stored; }
    bool write(const platform::AutoLogonSettings &settings) override
    {
        ++writes;
        stored = settings;
        return true;
    }
};

struct FakeAccounts : platform::Accounts
{
    std::vector<std::string> enabled{"clerk", "admin"};
    std::vector<std::pair<std::string, std::string>> made;
    std::vector<std::string> enabledAccounts() override { return enabled; }
    bool makeKioskAccount(const std::string &name, const std::string &password, std::string &) override
    {
        made.emplace_back(name, password);
        return true;
    }
};

struct FakeServices : platform::ServiceControl
{
    bool isInstalled = true;
    platform::ServiceState current = platform::ServiceState::Running;
    std::vector<std::string> calls;
    bool installed(const std::string &) override { return isInstalled; }
    platform::ServiceState state(const std::string &) override
    {
        return isInstalled ? current : platform::ServiceState::Unknown;
    }
    bool start(const std::string &name) override
    {
        calls.push_back("start " + name);
        current = platform::ServiceState::Running;
        return true;
    }
    bool stop(const std::string &name) override
    {
        calls.push_back("stop " + name);
        current = platform::ServiceState::Stopped;
        return true;
    }
    bool install(const std::string &name, const std::string &, const std::string &program) override
    {
        calls.push_back("install " + name + " " + program);
        isInstalled = true;
        current = platform::ServiceState::Stopped;
        return true;
    }
    bool uninstall(const std::string &) override { return false; }
};

// The files of one folder (no subfolders), copied into a new one.
inline void copyFiles(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (const QString &name : QDir(from).entryList(QDir::Files))
        QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name));
}

// The editor's folder with its language files and the kiosk's, and the stand-ins above.
struct FakeMachine
{
    QTemporaryDir folder;
    std::shared_ptr<RefusingRegistry> registry = std::make_shared<RefusingRegistry>();
    FakeAutostart *autostart;
    FakeAutoLogon *autoLogon;
    FakeAccounts *accounts;
    FakeServices *services;
    bool kioskRunning = false;
    bool administrator = true;
    std::vector<QString> firewall;
    std::vector<QUrl> opened;
    EditorSystem system;

    FakeMachine()
    {
        // Copies, not links: a link on Windows is a shortcut file, not a folder.
        copyFiles(QStringLiteral(QUAYLO_CONFIG_LANGUAGES_DIR), folder.filePath(QStringLiteral("ConfigLanguages")));
        copyFiles(QStringLiteral(QUAYLO_LANGUAGES_DIR), folder.filePath(QStringLiteral("Languages")));
        system.programFolder = folder.path();
        system.kioskProgram = folder.filePath(QStringLiteral("quaylo"));
        system.registry = registry;
        auto a = std::make_unique<FakeAutostart>();
        autostart = a.get();
        system.autostart = std::move(a);
        auto l = std::make_unique<FakeAutoLogon>();
        autoLogon = l.get();
        system.autoLogon = std::move(l);
        auto c = std::make_unique<FakeAccounts>();
        accounts = c.get();
        system.accounts = std::move(c);
        auto s = std::make_unique<FakeServices>();
        services = s.get();
        system.services = std::move(s);
        system.serialPorts = [] { return std::vector<std::string>{"/dev/serial/by-id/usb-coins", "/dev/ttyUSB1"}; };
        system.printers = [] { return QStringList{QStringLiteral("Office"), QStringLiteral("Receipts")}; };
        system.kioskRunning = [this] { return kioskRunning; };
        system.administrator = [this] { return administrator; };
        system.addFirewallException = [this](const QString &program, const QString &) {
            firewall.push_back(program);
            return true;
        };
        system.openUrl = [this](const QUrl &url) { opened.push_back(url); };
    }
};

} // namespace editortest
