#include "lockdown/ServiceProcesses.h"

#include <QJsonArray>

#include <map>

namespace quaylo {

namespace {

constexpr char kUnreadable[] = "~";

class ProcessOfAnotherAccount : public platform::ProcessHandle
{
public:
    ProcessOfAnotherAccount(std::unique_ptr<platform::ProcessHandle> own, const ServiceProcesses &service,
                            std::uint32_t pid)
        : m_own(std::move(own)),
          m_service(service),
          m_pid(pid)
    {}
    bool ended() override { return m_own->ended(); }
    bool terminate() override { return m_own->terminate() || (!m_own->ended() && m_service.end(m_pid)); }

private:
    std::unique_ptr<platform::ProcessHandle> m_own;
    const ServiceProcesses &m_service;
    std::uint32_t m_pid;
};

class CustomerWindowSystem : public platform::WindowSystem
{
public:
    CustomerWindowSystem(std::unique_ptr<platform::WindowSystem> system, ServiceProcesses service)
        : m_system(std::move(system)),
          m_service(std::move(service))
    {}

    std::vector<platform::WindowInfo> topLevelWindows() override
    {
        std::vector<platform::WindowInfo> windows = m_system->topLevelWindows();
        // Asked once per process while it shows windows.
        std::map<std::uint32_t, std::string> known;
        for (platform::WindowInfo &window : windows)
            fill(window, known);
        m_executables = std::move(known);
        return windows;
    }
    bool closeWindow(std::uintptr_t window) override { return m_system->closeWindow(window); }
    bool postCommand(std::uintptr_t window, int id) override { return m_system->postCommand(window, id); }
    bool responds(std::uintptr_t window, int timeoutMs) override { return m_system->responds(window, timeoutMs); }
    std::unique_ptr<platform::ProcessHandle> openProcess(std::uint32_t pid) override
    {
        auto own = m_system->openProcess(pid);
        return own ? std::make_unique<ProcessOfAnotherAccount>(std::move(own), m_service, pid) : nullptr;
    }
    std::uint32_t currentProcessId() override { return m_system->currentProcessId(); }
    int changeDescriptor() override { return m_system->changeDescriptor(); }
    bool changesPending() override { return m_system->changesPending(); }
    void setChangeListener(std::function<void()> listener) override
    {
        m_system->setChangeListener(std::move(listener));
    }

private:
    void fill(platform::WindowInfo &window, std::map<std::uint32_t, std::string> &known)
    {
        if (window.pid != 0 && (window.executable.empty() || window.executable == kUnreadable)) {
            auto entry = known.find(window.pid);
            if (entry == known.end()) {
                const auto before = m_executables.find(window.pid);
                std::string file = before != m_executables.end() ? before->second : m_service.executable(window.pid);
                entry = known.emplace(window.pid, file.empty() ? std::string(kUnreadable) : std::move(file)).first;
            }
            window.executable = entry->second;
        }
        for (platform::WindowInfo &child : window.children)
            fill(child, known);
    }

    std::unique_ptr<platform::WindowSystem> m_system;
    ServiceProcesses m_service;
    std::map<std::uint32_t, std::string> m_executables; // of the last look, by process
};

} // namespace

std::vector<platform::AccountProcess> ServiceProcesses::list() const
{
    std::vector<platform::AccountProcess> processes;
    const auto answer = m_client.ask({{QStringLiteral("ask"), QStringLiteral("processes")}});
    if (!answer)
        return processes;
    for (const auto &value : answer->value(QStringLiteral("processes")).toArray()) {
        const QJsonObject entry = value.toObject();
        platform::AccountProcess process;
        process.pid = static_cast<std::uint32_t>(entry.value(QStringLiteral("pid")).toInteger());
        process.parent = static_cast<std::uint32_t>(entry.value(QStringLiteral("parent")).toInteger());
        process.name = entry.value(QStringLiteral("name")).toString().toStdString();
        process.started = static_cast<std::uint64_t>(entry.value(QStringLiteral("started")).toInteger());
        if (process.pid != 0)
            processes.push_back(std::move(process));
    }
    return processes;
}

std::string ServiceProcesses::executable(std::uint32_t pid) const
{
    const auto answer = m_client.ask(
        {{QStringLiteral("ask"), QStringLiteral("executable")}, {QStringLiteral("pid"), static_cast<qint64>(pid)}});
    return answer ? answer->value(QStringLiteral("executable")).toString().toStdString() : std::string();
}

bool ServiceProcesses::end(std::uint32_t pid) const
{
    const auto answer = m_client.ask(
        {{QStringLiteral("ask"), QStringLiteral("end")}, {QStringLiteral("pid"), static_cast<qint64>(pid)}});
    return answer && answer->value(QStringLiteral("done")).toBool();
}

std::unique_ptr<platform::WindowSystem> ServiceProcesses::wrap(std::unique_ptr<platform::WindowSystem> system) const
{
    return system ? std::make_unique<CustomerWindowSystem>(std::move(system), *this) : nullptr;
}

} // namespace quaylo
