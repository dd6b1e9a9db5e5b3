#pragma once

#include "platform/WindowSystem.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace quaylo {

// One foreign window the tracker follows.
struct TvnWindowItem
{
    std::uint32_t ProcessId = 0;
    std::uintptr_t Handle = 0;
    QString Caption;
    QString ClassName;
    QString FileName; // the executable's full path; "~" when unknown
    bool Foreground = false;
    std::vector<TvnWindowItem> ChildWindows;

    static TvnWindowItem from(const platform::WindowInfo &window);
    // The executable's name without its folder.
    QString ExeName() const;
};

} // namespace quaylo
