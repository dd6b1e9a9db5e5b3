#include "platform/ServiceHost.h"

#include <systemd/sd-daemon.h>

#include <atomic>
#include <csignal>
#include <pthread.h>
#include <thread>

namespace quaylo::platform {

namespace {

// systemd says stop with SIGTERM; Ctrl+C and a hang-up do the same for a service started by hand.
// The signals are blocked in every thread and taken by one waiting thread of the host's.
class SystemdServiceHost : public ServiceHost
{
public:
    SystemdServiceHost()
    {
        sigemptyset(&m_signals);
        for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGUSR2})
            sigaddset(&m_signals, signal);
        pthread_sigmask(SIG_BLOCK, &m_signals, nullptr);
    }
    ~SystemdServiceHost() override
    {
        if (!m_waiter.joinable())
            return;
        m_ending = true;
        pthread_kill(m_waiter.native_handle(), SIGUSR2);
        m_waiter.join();
    }

    void begin(std::function<void()> stop) override
    {
        m_waiter = std::thread([this, stop = std::move(stop)] {
            int signal = 0;
            while (sigwait(&m_signals, &signal) == 0 && !m_ending) {
                if (signal != SIGUSR2 && stop)
                    stop();
            }
        });
    }
    void ready() override { sd_notify(0, "READY=1"); }
    void stopping() override { sd_notify(0, "STOPPING=1"); }
    void stopped() override {}

private:
    sigset_t m_signals;
    std::thread m_waiter;
    std::atomic<bool> m_ending = false;
};

} // namespace

std::unique_ptr<ServiceHost> openServiceHost(const std::string &)
{
    return std::make_unique<SystemdServiceHost>();
}

} // namespace quaylo::platform
