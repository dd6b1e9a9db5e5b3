// systemd's manager over the system bus (DBUS_SYSTEM_BUS_ADDRESS when set): the services and the
// Ctrl+Alt+Del target.
#include "platform/CtrlAltDelSwitch.h"
#include "platform/ServiceControl.h"

#include <systemd/sd-bus.h>

#include <chrono>
#include <cstring>
#include <optional>

namespace quaylo::platform {

namespace {

constexpr const char *kSystemd = "org.freedesktop.systemd1";
constexpr const char *kManagerPath = "/org/freedesktop/systemd1";
constexpr const char *kManager = "org.freedesktop.systemd1.Manager";
constexpr const char *kUnit = "org.freedesktop.systemd1.Unit";
// Longest wait for a start or stop job; when it runs out the job is not cancelled.
constexpr auto kJobBound = std::chrono::seconds(20);

// One connection to the system bus and the calls made on it.
class SystemdBus
{
public:
    // A failed open leaves m_bus null. Callers test the object before making a call, as the
    // methods below do not check it.
    SystemdBus()
    {
        if (sd_bus_open_system(&m_bus) < 0)
            m_bus = nullptr;
    }
    ~SystemdBus() { sd_bus_flush_close_unref(m_bus); }
    SystemdBus(const SystemdBus &) = delete;
    SystemdBus &operator=(const SystemdBus &) = delete;

    explicit operator bool() const { return m_bus != nullptr; }

    // LoadUnit also loads a unit that is not in memory, so a stopped service gets a path too. It
    // can give a path even for a name with no unit file, which is why callers go on to check
    // LoadState.
    std::optional<std::string> unitPath(const std::string &unit)
    {
        sd_bus_error error{};
        sd_bus_message *reply = nullptr;
        std::optional<std::string> path;
        if (sd_bus_call_method(m_bus, kSystemd, kManagerPath, kManager, "LoadUnit", &error, &reply, "s", unit.c_str()) >= 0) {
            const char *text = nullptr;
            // The text points into the reply, so it is copied before the reply is released.
            if (sd_bus_message_read(reply, "o", &text) >= 0 && text)
                path = text;
        }
        sd_bus_message_unref(reply);
        sd_bus_error_free(&error);
        return path;
    }

    // An empty string stands for a property that could not be read; it matches none of the states
    // compared below.
    std::string unitProperty(const std::string &path, const char *property)
    {
        sd_bus_error error{};
        char *value = nullptr;
        std::string result;
        if (sd_bus_get_property_string(m_bus, kSystemd, path.c_str(), kUnit, property, &error, &value) >= 0 && value)
            result = value;
        std::free(value);
        sd_bus_error_free(&error);
        return result;
    }

    // StartUnit or StopUnit, then the wait for its job to end; whether it ended "done".
    bool runJob(const char *method, const std::string &unit)
    {
        m_awaited.clear();
        m_jobResult.clear();
        sd_bus_slot *slot = nullptr;
        // Subscribed before the call: the job may end before the reply is read.
        if (sd_bus_match_signal(m_bus, &slot, kSystemd, kManagerPath, kManager, "JobRemoved", &SystemdBus::jobRemoved, this) < 0)
            return false;
        sd_bus_error error{};
        sd_bus_message *reply = nullptr;
        bool ok = sd_bus_call_method(m_bus, kSystemd, kManagerPath, kManager, method, &error, &reply, "ss", unit.c_str(), "replace") >= 0;
        const char *job = nullptr;
        ok = ok && sd_bus_message_read(reply, "o", &job) >= 0 && job;
        if (ok) {
            m_awaited = job;
            const auto deadline = std::chrono::steady_clock::now() + kJobBound;
            // Ends when jobRemoved() has stored a result, processing fails or the bound is
            // reached. While sd_bus_process() has work it is called again at once; with none, a
            // wait lasts at most 100000 µs, or 0.1 s, so the deadline is checked in time.
            while (m_jobResult.empty() && std::chrono::steady_clock::now() < deadline) {
                const int processed = sd_bus_process(m_bus, nullptr);
                if (processed < 0)
                    break;
                if (processed == 0)
                    sd_bus_wait(m_bus, 100000);
            }
        }
        sd_bus_message_unref(reply);
        sd_bus_error_free(&error);
        // Ends the subscription, which holds a pointer to this object.
        sd_bus_slot_unref(slot);
        // A result such as "failed", or none within the bound, counts as failure.
        return ok && m_jobResult == "done";
    }

    // The arguments are read by the signature, much as with printf: "asbb" with 1, unit, 0, 1 is
    // an array of one string followed by two booleans. Counts and types must match it exactly.
    bool call(const char *method, const char *signature, auto... arguments)
    {
        sd_bus_error error{};
        const bool ok = sd_bus_call_method(m_bus, kSystemd, kManagerPath, kManager, method, &error, nullptr, signature, arguments...) >= 0;
        sd_bus_error_free(&error);
        return ok;
    }

private:
    static int jobRemoved(sd_bus_message *message, void *self, sd_bus_error *)
    {
        auto *bus = static_cast<SystemdBus *>(self);
        std::uint32_t id = 0;
        const char *path = nullptr, *unit = nullptr, *result = nullptr;
        // Signals are read only after the call's reply, so the awaited job is known by then.
        if (sd_bus_message_read(message, "uoss", &id, &path, &unit, &result) >= 0 && path && result && bus->m_awaited == path)
            bus->m_jobResult = result;
        return 0;
    }

    sd_bus *m_bus = nullptr;
    std::string m_awaited;
    std::string m_jobResult;
};

// Opens a new bus connection for each operation and keeps nothing between them, so an answer
// reflects what systemd says at that moment.
class SystemdServiceControl : public ServiceControl
{
public:
    bool installed(const std::string &name) override
    {
        SystemdBus bus;
        const auto path = bus ? bus.unitPath(name) : std::nullopt;
        return path && bus.unitProperty(*path, "LoadState") == "loaded";
    }
    ServiceState state(const std::string &name) override
    {
        SystemdBus bus;
        const auto path = bus ? bus.unitPath(name) : std::nullopt;
        if (!path || bus.unitProperty(*path, "LoadState") != "loaded")
            return ServiceState::Unknown;
        const std::string active = bus.unitProperty(*path, "ActiveState");
        if (active == "active" || active == "reloading")
            return ServiceState::Running;
        if (active == "activating")
            return ServiceState::Starting;
        if (active == "deactivating")
            return ServiceState::Stopping;
        // Everything else, such as "inactive" or "failed", is reported as stopped.
        return ServiceState::Stopped;
    }
    bool start(const std::string &name) override
    {
        SystemdBus bus;
        return bus && bus.runJob("StartUnit", name);
    }
    bool stop(const std::string &name) override
    {
        SystemdBus bus;
        return bus && bus.runJob("StopUnit", name);
    }
    bool install(const std::string &name, const std::string &, const std::string &) override
    {
        SystemdBus bus;
        const char *unit = name.c_str();
        // Enables a unit file that systemd can already find; the other two parameters are not
        // used. The 0 makes it last beyond this boot, the 1 replaces conflicting links, and Reload
        // makes the manager read the change.
        return bus && bus.call("EnableUnitFiles", "asbb", 1, unit, 0, 1) && bus.call("Reload", "");
    }
    bool uninstall(const std::string &name) override
    {
        SystemdBus bus;
        const char *unit = name.c_str();
        // Removes the links that enable the unit; a running service is not stopped by this.
        return bus && bus.call("DisableUnitFiles", "asb", 1, unit, 0) && bus.call("Reload", "");
    }
};

// Masking the target for this boot only: it comes back with the next start.
class SystemdCtrlAltDelSwitch : public CtrlAltDelSwitch
{
public:
    bool setEnabled(bool enabled) override
    {
        if (m_enabled == enabled)
            return true;
        SystemdBus bus;
        const char *target = "ctrl-alt-del.target";
        const bool changed = bus && (enabled ? bus.call("UnmaskUnitFiles", "asb", 1, target, 1)
                                             : bus.call("MaskUnitFiles", "asbb", 1, target, 1, 1));
        // The new state is remembered only after both calls succeed, so the same request is tried
        // again after a failure.
        if (!changed || !bus.call("Reload", ""))
            return false;
        m_enabled = enabled;
        return true;
    }

private:
    // Empty until the first success, so the first call reaches for systemd whichever value it asks
    // for.
    std::optional<bool> m_enabled;
};

} // namespace

std::unique_ptr<ServiceControl> openServiceControl(std::string &error)
{
    // Only a probe: the connection closes at once, and later operations open their own and can
    // still fail.
    if (!SystemdBus()) {
        error = "cannot reach the system bus";
        return nullptr;
    }
    return std::make_unique<SystemdServiceControl>();
}

std::unique_ptr<CtrlAltDelSwitch> openCtrlAltDelSwitch(std::string &)
{
    return std::make_unique<SystemdCtrlAltDelSwitch>();
}

} // namespace quaylo::platform
