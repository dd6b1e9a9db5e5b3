#include "lockdown/LeftoverProcesses.h"

#include "lockdown/LockdownLog.h"
#include "lockdown/ProcessEnder.h"

#include <algorithm>
#include <set>

namespace quaylo {

int LeftoverProcesses::EndAll()
{
    if (!m_list)
        return 0;
    const std::vector<platform::AccountProcess> processes = m_list();
    const std::uint32_t self = m_system.currentProcessId();
    std::set<std::uint32_t> line{self};
    std::uint64_t kioskStarted = 0;
    if (m_kioskStarted) {
        kioskStarted = m_kioskStarted(); // the customer's account: the kiosk's parents are not in it
    } else {
        const auto kiosk =
            std::find_if(processes.begin(), processes.end(), [self](const auto &p) { return p.pid == self; });
        if (kiosk == processes.end())
            return 0;
        kioskStarted = kiosk->started;
        // The kiosk and the programs that started it, as far as they run as this account.
        for (std::uint32_t parent = kiosk->parent; parent != 0 && line.insert(parent).second;) {
            const auto up =
                std::find_if(processes.begin(), processes.end(), [parent](const auto &p) { return p.pid == parent; });
            parent = up == processes.end() ? 0 : up->parent;
        }
    }
    int ended = 0;
    for (const platform::AccountProcess &process : processes) {
        if (line.contains(process.pid) || process.started < kioskStarted
            || ProcessEnder::isProtected(QString::fromStdString(process.name)))
            continue;
        const auto handle = m_system.openProcess(process.pid);
        if (handle && handle->terminate()) {
            ++ended;
            qCInfo(lcLockdown).noquote() << "ended" << QString::fromStdString(process.name) << "(" << process.pid
                                         << "), left running by the session";
        } else {
            qCWarning(lcLockdown).noquote() << "could not end" << QString::fromStdString(process.name) << "(" << process.pid
                                            << "), left running by the session";
        }
    }
    return ended;
}

} // namespace quaylo
