#include "platform/TerminationRequests.h"

#include <cerrno>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace quaylo::platform {

namespace {

int g_pipe[2] = {-1, -1};

void onSignal(int signal)
{
    const int saved = errno;
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const auto written = write(g_pipe[1], &byte, 1); // a full pipe already says it
    errno = saved;
}

} // namespace

int watchTerminationRequests(std::string &error)
{
    if (g_pipe[0] >= 0)
        return g_pipe[0];
    if (pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        error = std::string("cannot make the signal pipe: ") + std::strerror(errno);
        return -1;
    }
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGHUP}) {
        if (sigaction(signal, &action, nullptr) != 0) {
            error = std::string("cannot catch a signal: ") + std::strerror(errno);
            return -1;
        }
    }
    return g_pipe[0];
}

bool takeTerminationRequest()
{
    bool requested = false;
    char bytes[16];
    while (g_pipe[0] >= 0 && read(g_pipe[0], bytes, sizeof bytes) > 0)
        requested = true;
    return requested;
}

} // namespace quaylo::platform
