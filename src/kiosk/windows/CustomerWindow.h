#pragma once

#include "core/MessageBus.h"
#include "kiosk/DialogTypes.h"

#include <QDialog>

namespace quaylo {

class LanguageTexts;
class TdmModule;

// What the customer windows of the session bar's menu share: opened without being modal, above
// the kiosk's other windows, relabelled from the language file on bus 48, and closed when the
// session ends (bus 10, 31).
class CustomerWindow : public QDialog
{
protected:
    CustomerWindow(TdmModule &module, LanguageTexts &texts, QWidget *parent);

    // Connected to the server and registered there: the buttons that talk to it need both.
    bool serverReachable() const;
    QString text(int section, int key) const;

    virtual void relabel() = 0;
    // The server link came or went, or the registration changed (bus 39, 40, 45).
    virtual void serverStateChanged() {}
    // Any other bus message; the session ends close the window after this.
    virtual void busMessage(TMessage &) {}

    TdmModule &m_module;
    LanguageTexts &m_texts;

private:
    TvnMessageMonitor m_bus;
};

} // namespace quaylo
