#include "platform/SessionEnd.h"

#include <systemd/sd-bus.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace quaylo::platform {

namespace {

constexpr const char *kLogin = "org.freedesktop.login1";
constexpr const char *kManagerPath = "/org/freedesktop/login1";
constexpr const char *kManager = "org.freedesktop.login1.Manager";

struct BusUnref
{
    void operator()(sd_bus *bus) const { sd_bus_flush_close_unref(bus); }
};

struct MessageUnref
{
    void operator()(sd_bus_message *message) const { sd_bus_message_unref(message); }
};

// The logind session whose X display is `display`, "" when none is: a kiosk run as a system unit
// has no session of its own, and logs off the one it shows on.
std::string sessionOnDisplay(sd_bus *bus, const char *display)
{
    if (!display || !*display)
        return {};
    sd_bus_message *raw = nullptr;
    if (sd_bus_call_method(bus, kLogin, kManagerPath, kManager, "ListSessions", nullptr, &raw, "") < 0)
        return {};
    const std::unique_ptr<sd_bus_message, MessageUnref> reply(raw);
    if (sd_bus_message_enter_container(reply.get(), SD_BUS_TYPE_ARRAY, "(susso)") < 0)
        return {};
    const char *id = nullptr, *user = nullptr, *seat = nullptr, *path = nullptr;
    std::uint32_t uid = 0;
    while (sd_bus_message_read(reply.get(), "(susso)", &id, &uid, &user, &seat, &path) > 0) {
        char *shown = nullptr;
        if (sd_bus_get_property_string(bus, kLogin, path, "org.freedesktop.login1.Session", "Display", nullptr, &shown)
            < 0)
            continue;
        const bool match = std::strcmp(shown, display) == 0;
        std::free(shown);
        if (match)
            return id;
    }
    return {};
}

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
        if (r < 0) {
            if (const std::string session = sessionOnDisplay(bus.get(), std::getenv("DISPLAY")); !session.empty()) {
                sd_bus_error_free(&failure);
                r = sd_bus_call_method(bus.get(), kLogin, kManagerPath, kManager, "TerminateSession", &failure, nullptr,
                                       "s", session.c_str());
            }
        }
        break;
    }
    if (r < 0)
        error = failure.message ? failure.message : std::strerror(-r);
    sd_bus_error_free(&failure);
    return r >= 0;
}

} // namespace quaylo::platform
