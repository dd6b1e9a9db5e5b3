#pragma once

#include "core/MessageBus.h"

#include <vector>

// Records every bus code broadcast while it exists.
class BusRecorder
{
public:
    BusRecorder()
    {
        m_monitor.OnMessage = [this](quaylo::TMessage &message) { codes.push_back(message.Msg); };
    }

    std::size_t count(std::uint32_t code) const
    {
        return static_cast<std::size_t>(std::count(codes.begin(), codes.end(), code));
    }

    std::vector<std::uint32_t> codes;

private:
    quaylo::TvnMessageMonitor m_monitor;
};
