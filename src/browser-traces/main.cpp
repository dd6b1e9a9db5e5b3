// quaylo-browser-traces: cleans the browser traces of one account, as that account. The terminal
// service starts it as root for the customer's account when the kiosk runs under an account of
// its own; it becomes that account before it touches a file, so no link a customer planted in
// the home folder leads it anywhere the account could not go itself.
//
//   quaylo-browser-traces ACCOUNT WAIT_MS STEP...   STEP: cookies, cache, history, typed-urls
//
// Prints one line per problem on standard output. A profile whose browser still runs is cleaned
// once the browser has ended, waiting WAIT_MS at most. Exit codes: 0 done (problems or not),
// 2 wrong arguments, 3 the account cannot be become.
#include "platform/BrowserTraces.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

using namespace quaylo::platform;

namespace {

constexpr auto kLookAgain = std::chrono::milliseconds(250);

void print(const CleanProblems &problems)
{
    for (const std::string &problem : problems)
        std::printf("%s\n", problem.c_str());
    std::fflush(stdout);
}

bool runStep(BrowserTraces &traces, const char *step)
{
    if (std::strcmp(step, "cookies") == 0)
        print(traces.clearCookies());
    else if (std::strcmp(step, "cache") == 0)
        print(traces.clearCache([](const std::string &) { return true; }));
    else if (std::strcmp(step, "history") == 0)
        print(traces.clearHistory());
    else if (std::strcmp(step, "typed-urls") == 0)
        print(traces.clearTypedUrls());
    else
        return false;
    return true;
}

// The account's rights and no others: its groups, its group, its user, in that order, and no way
// back to root afterwards.
bool become(const passwd &account)
{
    if (getuid() == account.pw_uid && geteuid() == account.pw_uid)
        return true;
    return initgroups(account.pw_name, account.pw_gid) == 0 && setgid(account.pw_gid) == 0
           && setuid(account.pw_uid) == 0 && setuid(0) != 0 && geteuid() == account.pw_uid;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: quaylo-browser-traces ACCOUNT WAIT_MS STEP...\n");
        return 2;
    }
    int waitMs = 0;
    const char *waitText = argv[2];
    const auto [end, parsed] = std::from_chars(waitText, waitText + std::strlen(waitText), waitMs);
    if (parsed != std::errc() || *end != '\0' || waitMs < 0) {
        std::fprintf(stderr, "quaylo-browser-traces: not a wait in milliseconds: %s\n", waitText);
        return 2;
    }
    const passwd *found = getpwnam(argv[1]);
    if (!found || found->pw_uid == 0) {
        std::fprintf(stderr, "quaylo-browser-traces: no account %s to clean for\n", argv[1]);
        return 3;
    }
    const passwd account = *found;
    const std::string home = account.pw_dir ? account.pw_dir : "";
    if (!become(account) || home.empty() || chdir(home.c_str()) != 0) {
        std::fprintf(stderr, "quaylo-browser-traces: cannot act as %s in its home folder\n", argv[1]);
        return 3;
    }
    const auto traces = openBrowserTraces(home);
    for (int i = 3; i < argc; ++i) {
        if (!runStep(*traces, argv[i])) {
            std::fprintf(stderr, "quaylo-browser-traces: no such step: %s\n", argv[i]);
            return 2;
        }
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (traces->hasDeferred() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(kLookAgain);
        print(traces->finishDeferred());
    }
    print(traces->dropDeferred());
    return 0;
}
