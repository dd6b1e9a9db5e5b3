#include "kiosk/SystemScreenSaverGuard.h"

#include "core/SystemActions.h"
#include "lockdown/TvnScreenSaver.h"

#include <QCoreApplication>

namespace quaylo {

SystemScreenSaverGuard::SystemScreenSaverGuard(std::unique_ptr<platform::ScreenSaverControl> control,
                                               TvnScreenSaver &screenSaver)
    : m_control(std::move(control))
{
    if (m_control) {
        m_control->setSystemScreenSaverAllowed(false);
        screenSaver.OnPointerVisibility = [this](bool visible) { m_control->setPointerVisible(visible); };
    }
    // The idle screen saver sets the flag before it announces its start and clears it before its end.
    m_bus.OnMessage = [this](TMessage &message) {
        if (m_control && (message.Msg == bus::ScreenSaverStarted || message.Msg == bus::ScreenSaverStopped))
            m_control->setSystemScreenSaverAllowed(SystemScreensaverAllowed());
    };
    QCoreApplication::instance()->installNativeEventFilter(this);
}

SystemScreenSaverGuard::~SystemScreenSaverGuard()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool SystemScreenSaverGuard::nativeEventFilter(const QByteArray &, void *message, qintptr *result)
{
    if (SystemScreensaverAllowed() || !platform::isScreenSaverCommand(message))
        return false;
    if (result)
        *result = 0;
    return true;
}

} // namespace quaylo
