#pragma once

#include "core/MessageBus.h"
#include "platform/ScreenSaverControl.h"

#include <QAbstractNativeEventFilter>

#include <memory>

namespace quaylo {

class TvnScreenSaver;

// Keeps the system's own screen saver and display blanking off while the kiosk runs, except
// while its idle screen saver runs with the option that allows them; hides the pointer for the
// idle screen saver when it asks. A system screen-saver command to any of the kiosk's windows is
// refused unless allowed.
class SystemScreenSaverGuard : public QAbstractNativeEventFilter
{
public:
    // control: null where the desktop has none (tests).
    SystemScreenSaverGuard(std::unique_ptr<platform::ScreenSaverControl> control, TvnScreenSaver &screenSaver);
    ~SystemScreenSaverGuard() override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    std::unique_ptr<platform::ScreenSaverControl> m_control;
    TvnMessageMonitor m_bus;
};

} // namespace quaylo
