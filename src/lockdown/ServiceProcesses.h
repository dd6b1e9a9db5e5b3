#pragma once

#include "platform/ProcessList.h"
#include "platform/WindowSystem.h"
#include "protocol/AccountRequestClient.h"

#include <memory>
#include <vector>

namespace quaylo {

// The customer's programs as a kiosk that runs under an account of its own sees them: the system
// shows it their windows but not their program files, and lets it end none of them; the service
// tells and ends them, for the customer's account only.
class ServiceProcesses
{
public:
    explicit ServiceProcesses(AccountRequestClient client) : m_client(std::move(client)) {}

    // Empty when the service does not answer.
    std::vector<platform::AccountProcess> list() const;
    // "" when the process is not the customer's or the service does not answer.
    std::string executable(std::uint32_t pid) const;
    bool end(std::uint32_t pid) const;

    // `system` with the program files of the customer's windows filled in and their processes
    // ended through the service when the kiosk may not end them itself.
    std::unique_ptr<platform::WindowSystem> wrap(std::unique_ptr<platform::WindowSystem> system) const;

private:
    AccountRequestClient m_client;
};

} // namespace quaylo
