#include "platform/SerialPorts.h"

#include "platform/Registry.h"

#include <windows.h>

namespace quaylo::platform {

std::vector<std::string> serialPorts(const std::string &)
{
    std::vector<std::string> ports;
    const std::unique_ptr<Registry> registry = openSystemRegistry();
    std::unique_ptr<RegistryKey> key;
    std::vector<std::string> names;
    if (registry->openKey(RegistryRoot::LocalMachine, "HARDWARE\\DEVICEMAP\\SERIALCOMM", RegistryAccess::Read, false, key) != RegistryStatus::Ok
        || key->valueNames(names) != RegistryStatus::Ok)
        return ports;
    for (const std::string &name : names) {
        RegistryValue value;
        if (key->readValue(name, value) == RegistryStatus::Ok && !value.text.empty())
            ports.push_back(value.text);
    }
    return ports;
}

std::chrono::milliseconds serialReadPollInterval()
{
    return std::chrono::milliseconds(5);
}

bool writeSerialNow(std::intptr_t port, std::string_view bytes, std::chrono::milliseconds timeout)
{
    const auto handle = reinterpret_cast<HANDLE>(port);
    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!done)
        return false;
    // The port is opened for overlapped use and tied to its owner's completion port; an event
    // with the low bit set keeps this write's completion away from it.
    OVERLAPPED overlapped{};
    overlapped.hEvent = reinterpret_cast<HANDLE>(reinterpret_cast<std::uintptr_t>(done) | 1U);
    const auto size = static_cast<DWORD>(bytes.size());
    if (!WriteFile(handle, bytes.data(), size, nullptr, &overlapped) && GetLastError() != ERROR_IO_PENDING) {
        CloseHandle(done);
        return false;
    }
    if (WaitForSingleObject(done, static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0)
        CancelIoEx(handle, &overlapped);
    DWORD written = 0;
    const bool complete = GetOverlappedResult(handle, &overlapped, &written, TRUE) && written == size;
    CloseHandle(done);
    return complete;
}

} // namespace quaylo::platform
