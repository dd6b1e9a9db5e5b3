#pragma once

// A desktop of windows and programs that a test arranges, for the components that watch and end
// other programs' windows.
#include "platform/WindowSystem.h"

#include <map>
#include <memory>
#include <vector>

namespace quaylo::test {

struct FakeProgram
{
    bool obeysClose = true; // ends when one of its windows is asked to close
    bool running = true;
    bool openable = true;
    bool hung = false; // answers no ping
};

// A desktop of windows and programs that the test arranges; records what was asked of it.
class FakeDesktop : public platform::WindowSystem
{
public:
    std::vector<platform::WindowInfo> topLevelWindows() override
    {
        std::vector<platform::WindowInfo> open;
        for (const auto &window : windows) {
            if (programs[window.pid].running)
                open.push_back(window);
        }
        return open;
    }
    bool closeWindow(std::uintptr_t window) override
    {
        closed.push_back(window);
        for (const auto &w : windows) {
            if (w.handle == window && programs[w.pid].obeysClose)
                programs[w.pid].running = false;
        }
        return true;
    }
    bool postCommand(std::uintptr_t window, int id) override
    {
        commands.emplace_back(window, id);
        return true;
    }
    bool responds(std::uintptr_t window, int) override
    {
        for (const auto &w : windows) {
            if (w.handle == window)
                return !programs[w.pid].hung;
        }
        return true;
    }
    std::unique_ptr<platform::ProcessHandle> openProcess(std::uint32_t pid) override;
    std::uint32_t currentProcessId() override { return 1; }

    std::uintptr_t add(std::uint32_t pid, const char *exe, const char *caption, const char *className = "Window",
                       std::vector<platform::WindowInfo> children = {})
    {
        platform::WindowInfo window;
        window.handle = ++m_next;
        window.pid = pid;
        window.executable = exe;
        window.caption = caption;
        window.className = className;
        window.visible = true;
        window.children = std::move(children);
        windows.push_back(window);
        programs.try_emplace(pid);
        return window.handle;
    }

    std::vector<platform::WindowInfo> windows;
    std::map<std::uint32_t, FakeProgram> programs;
    std::vector<std::uintptr_t> closed;
    std::vector<std::pair<std::uintptr_t, int>> commands;
    std::vector<std::uint32_t> terminated;

private:
    std::uintptr_t m_next = 100;
};

class FakeProcess : public platform::ProcessHandle
{
public:
    FakeProcess(FakeDesktop &desktop, std::uint32_t pid) : m_desktop(desktop), m_pid(pid) {}
    bool ended() override { return !m_desktop.programs[m_pid].running; }
    bool terminate() override
    {
        m_desktop.programs[m_pid].running = false;
        m_desktop.terminated.push_back(m_pid);
        return true;
    }

private:
    FakeDesktop &m_desktop;
    std::uint32_t m_pid;
};

inline std::unique_ptr<platform::ProcessHandle> FakeDesktop::openProcess(std::uint32_t pid)
{
    if (!programs[pid].openable)
        return nullptr;
    return std::make_unique<FakeProcess>(*this, pid);
}

} // namespace quaylo::test
