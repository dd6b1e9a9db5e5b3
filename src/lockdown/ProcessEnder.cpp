#include "lockdown/ProcessEnder.h"

#include "lockdown/LockdownLog.h"

#include <algorithm>

namespace quaylo {

namespace {

constexpr int kCheckMs = 50;

// The Windows names of this system's programs and of a PDF printer it works with, the development
// environment it is built with, and the Linux names of its own programs; the companion the kiosk
// keeps running is among them.
const char *const kProtected[] = {"Palmora.exe", "Mervane.exe", "Quaylo.exe", "PDFCreator.exe", "qtcreator.exe",
                                  "qtcreator",   "quaylo",      "quaylo-service", "quaylo-config", "quaylo-shutdown",
                                  "QuayloSC.exe", "QuayloConfig.exe", "Shutdown.exe", "QYControl.exe", "qycontrol"};

void report(const ProcessEnder::Done &done, int result)
{
    if (done)
        done(result);
}

} // namespace

ProcessEnder::ProcessEnder(platform::WindowSystem &system, QObject *parent) : QObject(parent), m_system(system)
{
    m_check.setInterval(kCheckMs);
    connect(&m_check, &QTimer::timeout, this, [this] { check(); });
}

bool ProcessEnder::isProtected(const QString &exeName)
{
    return std::any_of(std::begin(kProtected), std::end(kProtected),
                       [&](const char *name) { return exeName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; });
}

bool ProcessEnder::ending(std::uint32_t pid) const
{
    return std::any_of(m_endings.begin(), m_endings.end(), [pid](const Ending &e) { return e.pid == pid; });
}

void ProcessEnder::KillProcess(const TvnWindowItem &item, Done done)
{
    const QString exe = item.ExeName();
    if (isProtected(exe))
        return report(done, 1);
    if (item.ProcessId == m_system.currentProcessId() || exe.compare(u"Explorer.EXE", Qt::CaseInsensitive) == 0
        || exe.isEmpty() || exe == u"~") {
        m_system.closeWindow(item.Handle);
        return report(done, 1);
    }
    if (ending(item.ProcessId))
        return report(done, 1); // already on its way out
    auto process = m_system.openProcess(item.ProcessId);
    // Every window of the program is asked to close, also when the program cannot be opened
    // (another account): then that is all that can be done.
    for (const platform::WindowInfo &window : m_system.topLevelWindows()) {
        if (window.pid == item.ProcessId)
            m_system.closeWindow(window.handle);
    }
    m_system.closeWindow(item.Handle);
    if (!process) {
        qCInfo(lcLockdown).noquote() << "a window's program cannot be opened, it was only asked to close:" << exe;
        return report(done, 0);
    }
    m_endings.push_back({item.ProcessId, std::move(process), QDeadlineTimer(WaitMs), std::move(done)});
    if (!m_check.isActive())
        m_check.start();
}

void ProcessEnder::check()
{
    std::vector<std::pair<Done, int>> results;
    for (auto it = m_endings.begin(); it != m_endings.end();) {
        int result = -1;
        if (it->process->ended())
            result = 1;
        else if (it->deadline.hasExpired())
            result = it->process->terminate() ? 2 : 0;
        if (result < 0) {
            ++it;
            continue;
        }
        if (result != 1)
            qCInfo(lcLockdown) << "a program that did not close was" << (result == 2 ? "ended" : "not ended, it resists");
        results.emplace_back(std::move(it->done), result);
        it = m_endings.erase(it);
    }
    if (m_endings.empty())
        m_check.stop();
    for (auto &[done, result] : results)
        report(done, result);
}

} // namespace quaylo
