#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quaylo::platform {

// What one clean-up step could not do, one line per problem; empty when all went well. A failed
// piece never stops the others.
using CleanProblems = std::vector<std::string>;

// The traces a customer's browsing leaves in this account: cookies, cache, history and the
// addresses typed into the address bar.
//
// A browser that still runs would write its traces back when it ends, so the profiles in use are
// put off: they are cleaned by a later finishDeferred() once their browser has ended.
class BrowserTraces
{
public:
    virtual ~BrowserTraces() = default;

    virtual CleanProblems clearCookies() = 0;
    // Cache entries whose address (UTF-8) the filter takes. Where the cache cannot be searched by
    // address (the browsers with profiles of their own), it goes whole.
    virtual CleanProblems clearCache(const std::function<bool(const std::string &address)> &takes) = 0;
    virtual CleanProblems clearHistory() = 0;
    virtual CleanProblems clearTypedUrls() = 0;

    // Cleans what was put off in every profile whose browser has ended since.
    virtual CleanProblems finishDeferred() = 0;
    // Whether some clean-up still waits for a browser to end.
    virtual bool hasDeferred() const = 0;
    // Forgets what still waits, naming each profile in the result.
    virtual CleanProblems dropDeferred() = 0;
};

// The traces of the account whose home folder (UTF-8; "" = this account's) is given. On Windows
// that is the user profile folder, whose AppData holds the browsers' profiles; WinINet's traces
// are always the current user's.
std::unique_ptr<BrowserTraces> openBrowserTraces(const std::string &homeDirectory);

} // namespace quaylo::platform
