// The accounts backend for the real-tools test: "list" prints the enabled accounts, one a line;
// "make NAME" makes the kiosk account.
#include "platform/Accounts.h"

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    auto accounts = quaylo::platform::openAccounts();
    if (argc == 2 && std::strcmp(argv[1], "list") == 0) {
        for (const std::string &name : accounts->enabledAccounts())
            std::printf("%s\n", name.c_str());
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "make") == 0) {
        std::string error;
        if (accounts->makeKioskAccount(argv[2], "", error))
            return 0;
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::fprintf(stderr, "usage: accounts_probe list | make NAME\n");
    return 2;
}
