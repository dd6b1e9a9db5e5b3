#pragma once

#include "core/Component.h"
#include "core/MessageBus.h"

namespace quaylo {

// Base of the kiosk's components that listen on the application message bus.
class TvnComponent : public Component
{
public:
    explicit TvnComponent(QObject *owner = nullptr);
    ~TvnComponent() override;

protected:
    // Code 9 (a profile was applied) calls ApplyProfile; overrides call the inherited handler.
    virtual void HandleBusMessage(TMessage &message);
    // Copies this component's section of the profile.
    virtual void ApplyProfile() {}

private:
    TvnMessageMonitor *m_monitor;
};

} // namespace quaylo
