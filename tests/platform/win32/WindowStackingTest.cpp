#include "platform/WindowStacking.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

HWND window(const wchar_t *title)
{
    return CreateWindowExW(0, L"Static", title, WS_POPUP | WS_VISIBLE, 10, 10, 200, 100, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

// Top-level windows, top first.
std::vector<HWND> zOrder()
{
    std::vector<HWND> order;
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT))
        order.push_back(w);
    return order;
}

std::ptrdiff_t depth(HWND w)
{
    const auto order = zOrder();
    return std::find(order.begin(), order.end(), w) - order.begin();
}

bool topmost(HWND w)
{
    return (GetWindowLongW(w, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

} // namespace

TEST(Win32Stacking, PutsTheKiosksWindowsInTheTopmostBandInTheirOrder)
{
    std::string error;
    const auto stacking = quaylo::platform::openWindowStacking("", error);
    ASSERT_TRUE(stacking);
    EXPECT_EQ(stacking->eventDescriptor(), -1);
    HWND logon = window(L"logon");
    HWND bar = window(L"bar");
    ASSERT_TRUE(logon && bar);
    stacking->setStack({reinterpret_cast<std::uintptr_t>(logon), reinterpret_cast<std::uintptr_t>(bar)});
    EXPECT_TRUE(topmost(logon));
    EXPECT_TRUE(topmost(bar));
    EXPECT_LT(depth(bar), depth(logon)); // the bar above the logon screen

    HWND browser = window(L"browser"); // an ordinary window made later stays below the band
    ASSERT_TRUE(browser);
    SetWindowPos(browser, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_FALSE(topmost(browser));
    EXPECT_LT(depth(logon), depth(browser));
    EXPECT_EQ(stacking->processEvents(), 0);

    stacking->setStack({reinterpret_cast<std::uintptr_t>(bar), reinterpret_cast<std::uintptr_t>(logon)});
    EXPECT_LT(depth(logon), depth(bar));
    for (HWND w : {logon, bar, browser})
        DestroyWindow(w);
}
