#include "kiosk/SessionEndWatch.h"

#include "kiosk/KioskLog.h"
#include "platform/TerminationRequests.h"

namespace quaylo {

SessionEndWatch::SessionEndWatch(std::function<void()> onEnd, QObject *parent) : QObject(parent), m_onEnd(std::move(onEnd))
{
    std::string error;
    const int descriptor = platform::watchTerminationRequests(error);
    if (!error.empty())
        qCWarning(lcKiosk).noquote() << "the end of the session cannot be watched:" << QString::fromStdString(error);
    if (descriptor < 0)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] {
        if (!platform::takeTerminationRequest())
            return;
        qCInfo(lcKiosk) << "the operating system ends the session: the kiosk ends with it";
        if (m_onEnd)
            m_onEnd();
    });
}

} // namespace quaylo
