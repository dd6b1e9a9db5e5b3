// quaylo-shutdown (Shutdown.exe): ends the operating-system session for the kiosk and the
// editor from a process of its own. Usage: quaylo-shutdown s|r|l DELAY_MS. No window, no output;
// wrong arguments end it at once. After a request it waits until the system ends it.

#include "ShutdownRequest.h"

#include <thread>

int main(int argc, char **argv)
{
    try {
        const std::vector<std::string> arguments(argv + 1, argv + argc);
        const auto sleep = [](std::chrono::milliseconds delay) { std::this_thread::sleep_for(delay); };
        if (!quaylo::shutdown::runRequest(arguments, sleep, quaylo::platform::requestSessionEnd))
            return 0;
    } catch (...) {
        return 0;
    }
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}
