#pragma once

// The part of the window-tick bench both systems share: the window manager with a handful of
// rules, looking at the desktop the system gives, once per iteration.

#include "lockdown/TvnWindowSecurity.h"
#include "platform/WindowSystem.h"

#include <benchmark/benchmark.h>

inline void measureWindowTicks(benchmark::State &state, quaylo::platform::WindowSystem &system)
{
    using namespace quaylo;
    TvnWindowSecurity security(system);
    security.Items.Enabled = true;
    security.Items.AllowDefault = true;
    for (const char *exe : {"taskmgr.exe", "regedit.exe", "cmd.exe", "xterm", "*"}) {
        TWindowSecurityItem rule;
        rule.RegExprFileName = QLatin1String(exe);
        rule.RegExprCaption = QStringLiteral("*");
        rule.RegExprClassName = QStringLiteral("*");
        rule.ShowingAction = waAllow;
        security.Items.Items.push_back(rule);
    }
    security.Windows().Update(); // the first sighting of every window
    for (auto _ : state)
        security.Windows().Update();
    state.counters["windows"] = static_cast<double>(security.Windows().Items().size());
    state.counters["goal_cpu_ms"] = 0.2;
}
