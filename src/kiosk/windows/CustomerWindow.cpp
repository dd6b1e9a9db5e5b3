/*
 * Turns bus messages into virtual calls for the windows derived from this class, so that they
 * react to language, server and session changes without a monitor of their own.
 */
#include "kiosk/windows/CustomerWindow.h"

#include "kiosk/LanguageTexts.h"
#include "kiosk/TdmModule.h"

namespace quaylo {

CustomerWindow::CustomerWindow(TdmModule &module, LanguageTexts &texts, QWidget *parent)
    : QDialog(parent, KioskDialogFlags | Qt::WindowCloseButtonHint), m_module(module), m_texts(texts)
{
    setModal(false);
    // relabel() is pure virtual and cannot be called from this constructor, so a derived window
    // sets its first texts itself.
    m_bus.OnMessage = [this](TMessage &message) {
        switch (message.Msg) {
        case bus::LanguageChanged:
            relabel();
            break;
        case bus::ServerConnected:
        case bus::ServerDisconnected:
        case bus::RegistrationChanged:
            serverStateChanged();
            break;
        case bus::SessionEnded:
        case bus::BillableSessionEnded:
            // The derived window hears of the session's end before it is closed.
            busMessage(message);
            close();
            break;
        default:
            busMessage(message);
            break;
        }
    };
}

bool CustomerWindow::serverReachable() const
{
    return m_module.RemoteClient.Online() && m_module.RemoteClient.Registered();
}

QString CustomerWindow::text(int section, int key) const
{
    return m_texts.GetLanguageText(section, key);
}

} // namespace quaylo
