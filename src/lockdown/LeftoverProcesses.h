#pragma once

#include "platform/ProcessList.h"
#include "platform/WindowSystem.h"

#include <functional>
#include <vector>

namespace quaylo {

// At the end of a session: every program the customer left running under the kiosk's account is
// ended, windows or not (a program without one could still read the next customer's keys). What
// ran before the kiosk started (the session's own services), the kiosk, the line of programs that
// started it and the protected programs stay. Without a list of processes (the kiosk gives none
// when an administrator runs it) nothing is ended. A kiosk that runs under an account of its own
// lists the customer's account instead, and ends what started there after the kiosk.
class LeftoverProcesses
{
public:
    using ProcessList = std::function<std::vector<platform::AccountProcess>()>;

    // `list` names the account's processes; none (the default) ends nothing.
    explicit LeftoverProcesses(platform::WindowSystem &system, ProcessList list = {}) : m_system(system), m_list(std::move(list)) {}

    void setProcessList(ProcessList list)
    {
        m_list = std::move(list);
        m_kioskStarted = nullptr;
    }
    // Another account's processes; `kioskStarted` tells the kiosk's own start mark, asked when a
    // session ends rather than at the kiosk's start.
    void setProcessList(ProcessList list, std::function<std::uint64_t()> kioskStarted)
    {
        m_list = std::move(list);
        m_kioskStarted = std::move(kioskStarted);
    }
    // Ends them at once; how many.
    int EndAll();

private:
    platform::WindowSystem &m_system;
    ProcessList m_list;
    std::function<std::uint64_t()> m_kioskStarted; // set: the list is another account's
};

} // namespace quaylo
