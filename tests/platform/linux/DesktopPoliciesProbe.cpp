// Puts the given policy checks in force below ROOT, as the service does: the real-tools test
// runs it in a mount namespace of its own.
#include "platform/DesktopPolicies.h"

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: desktop_policies_probe ROOT [CHECK...]\n");
        return 2;
    }
    std::vector<std::string> checks(argv + 2, argv + argc);
    std::string error;
    if (!quaylo::platform::openDesktopPolicies(argv[1])->enforce(checks, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
