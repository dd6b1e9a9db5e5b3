// A service for the life-cycle test: it runs until the service manager stops it.
#include "platform/ServiceHost.h"

#include <condition_variable>
#include <mutex>

int main()
{
    auto host = quaylo::platform::openServiceHost("QuayloTestService");
    std::mutex mutex;
    std::condition_variable stopRequested;
    bool stop = false;
    host->begin([&] {
        const std::lock_guard lock(mutex);
        stop = true;
        stopRequested.notify_all();
    });
    host->ready();
    {
        std::unique_lock lock(mutex);
        stopRequested.wait(lock, [&] { return stop; });
    }
    host->stopping();
    host->stopped();
    return 0;
}
