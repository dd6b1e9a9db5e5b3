#include "lockdown/WindowRules.h"

#include "core/WildcardMatch.h"
#include "lockdown/ProcessEnder.h"

#include <algorithm>

namespace quaylo {

bool Matches(const TWindowSecurityItem &rule, const TvnWindowItem &window)
{
    if (!wildcardMatch(rule.RegExprFileName, window.ExeName()) || !wildcardMatch(rule.RegExprCaption, window.Caption)
        || !wildcardMatch(rule.RegExprClassName, window.ClassName))
        return false;
    return rule.ShowingAction == waCloseOnBackground || Matches(rule.ChildItems, window);
}

bool Matches(const TChildWindowSecurityItems &children, const TvnWindowItem &window)
{
    if (children.Items.empty())
        return true;
    const auto holds = [&](const TChildWindowSecurityItem &item) {
        return std::any_of(window.ChildWindows.begin(), window.ChildWindows.end(), [&](const TvnWindowItem &child) {
            return wildcardMatch(item.RegExprCaption, child.Caption) && wildcardMatch(item.RegExprClassName, child.ClassName);
        });
    };
    return children.IdentType == wciAll ? std::all_of(children.Items.begin(), children.Items.end(), holds)
                                        : std::any_of(children.Items.begin(), children.Items.end(), holds);
}

bool MustClose(const TWindowSecurityItem &rule, const TvnWindowItem &, bool screenSaverRunning)
{
    if (rule.ShowingAction == waClose || rule.ShowingAction == waCloseOnBackground)
        return !rule.SecureShowing;
    return rule.ShowingAction == waAllow && rule.CloseOnScreensaver && screenSaverRunning;
}

void CloseWindow(const TWindowSecurityItem &rule, const TvnWindowItem &window, platform::WindowSystem &system,
                 ProcessEnder &ender)
{
    if (rule.KillProcessOnClose)
        ender.KillProcess(window);
    else if (rule.CloseType == wctWmCommand)
        system.postCommand(window.Handle, rule.WmCommandCloseId); // posted: a hung window cannot stall the kiosk
    else
        system.closeWindow(window.Handle);
}

} // namespace quaylo
