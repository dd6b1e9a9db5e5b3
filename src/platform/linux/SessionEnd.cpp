#include "platform/SessionEnd.h"

#include <systemd/sd-bus.h>

#include <cstring>
#include <memory>

namespace quaylo::platform {

namespace {

constexpr const char *kLogin = "org.freedesktop.login1";
constexpr const char *kManagerPath = "/org/freedesktop/login1";
constexpr const char *kManager = "org.freedesktop.login1.Manager";

struct BusUnref
{
    void operator()(sd_bus *bus) const { sd_bus_flush_close_unref(bus); }
};

} // namespace

bool requestSessionEnd(SessionEnd action, std::string &error)
{
    // logind on the system bus (DBUS_SYSTEM_BUS_ADDRESS when set). Interactive false: no
    // password dialog; the kiosk account's polkit rules decide.
    sd_bus *raw = nullptr;
    if (const int r = sd_bus_open_system(&raw); r < 0) {
        error = std::string("cannot reach the system bus: ") + std::strerror(-r);
        return false;
    }
    const std::unique_ptr<sd_bus, BusUnref> bus(raw);
    sd_bus_error failure{}; // SD_BUS_ERROR_NULL, which C++ cannot spell
    int r = 0;
    switch (action) {
    case SessionEnd::ShutDown:
        r = sd_bus_call_method(bus.get(), kLogin, kManagerPath, kManager, "PowerOff", &failure, nullptr, "b", 0);
        break;
    case SessionEnd::Restart:
        r = sd_bus_call_method(bus.get(), kLogin, kManagerPath, kManager, "Reboot", &failure, nullptr, "b", 0);
        break;
    case SessionEnd::LogOff:
        // "auto": the caller's own session, or else its user's graphical one.
        r = sd_bus_call_method(bus.get(), kLogin, kManagerPath, kManager, "TerminateSession", &failure, nullptr, "s", "auto");
        break;
    }
    if (r < 0)
        error = failure.message ? failure.message : std::strerror(-r);
    sd_bus_error_free(&failure);
    return r >= 0;
}

} // namespace quaylo::platform
