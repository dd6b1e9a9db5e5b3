#include "core/TvnComponent.h"

namespace quaylo {

TvnComponent::TvnComponent(QObject *owner) : Component(owner), m_monitor(new TvnMessageMonitor(this))
{
    m_monitor->OnMessage = [this](TMessage &message) { HandleBusMessage(message); };
}

TvnComponent::~TvnComponent()
{
    // Leave the bus now: QObject would free the monitor only after this object stopped being a TvnComponent.
    delete m_monitor;
}

void TvnComponent::HandleBusMessage(TMessage &message)
{
    if (message.Msg == bus::ProfileApplied)
        ApplyProfile();
}

} // namespace quaylo
