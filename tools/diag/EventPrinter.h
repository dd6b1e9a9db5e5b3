#pragma once

#include "core/MessageBus.h"
#include "protocol/TRemoteClient.h"

#include <QJsonObject>

#include <functional>

namespace quaylo::diag {

// Reports every event of a remote client, and every bus message, as one JSON object each:
// {"event": "OnRegister", "registered": true}, {"event": "bus", "code": 45}.
class EventPrinter
{
public:
    using Output = std::function<void(const QJsonObject &line)>;

    EventPrinter(TRemoteClient &client, Output output);

private:
    void print(const char *event, QJsonObject fields = {});

    Output m_output;
    TvnMessageMonitor m_busMonitor;
};

} // namespace quaylo::diag
