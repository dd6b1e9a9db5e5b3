#pragma once

#include "core/Component.h"
#include "core/CoreLog.h"
#include "core/Enumerations.h"
#include "core/Events.h"
#include "platform/Registry.h"
#include "settings/LocalSettings.h"
#include "settings/LocalSettingsStore.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>

namespace quaylo {

// The terminal's per-PC settings. Every reader goes to the store on each call, so a value the
// editor changed takes effect at the next read; only the discovered server address and the user
// name captured at creation are held here.
class TvnLocalConfig : public Component
{
public:
    // Without a registry given, the machine's store.
    explicit TvnLocalConfig(QObject *owner = nullptr, std::shared_ptr<platform::Registry> registry = nullptr);

    TRemoteTerminalType TerminalType() const { return m_terminalType; }
    void setTerminalType(TRemoteTerminalType type) { m_terminalType = type; }

    Event<TvnLocalConfig & /*sender*/> OnChange{lcCore, "OnChange"};

    // One reader and one writer per stored value: FindServer(), setFindServer(bool), ...
#define QUAYLO_SETTING_ACCESSORS(Name)                                                                                 \
    std::decay_t<decltype(settings::Name)>::Value Name() const { return settings::Name.read(m_store); }              \
    bool set##Name(const std::decay_t<decltype(settings::Name)>::Value &value) const                                  \
    {                                                                                                                  \
        return settings::Name.write(m_store, value);                                                                   \
    }
    QUAYLO_LOCAL_SETTINGS(QUAYLO_SETTING_ACCESSORS)
#undef QUAYLO_SETTING_ACCESSORS

    // Any of the declared settings, for code that handles them alike (the editor's controls).
    template <class Setting>
    typename Setting::Value read(const Setting &setting) const
    {
        return setting.read(m_store);
    }
    template <class Setting>
    bool write(const Setting &setting, const typename Setting::Value &value) const
    {
        return setting.write(m_store, value);
    }

    // Every stored value by name, as read now, in declaration order.
    QList<QPair<QString, QVariant>> AllValues() const;

    // The identity sent to the server: "Guid" for a site terminal, "QuayloGuid" for a PIN kiosk;
    // in thin-client mode the MD5 digest of the user name followed by that identity.
    QString TerminalGuid() const;
    // With discovery on the learned server, or (none learned yet) the discovered address; else Server.
    QString ServerAddress() const;
    // 7469; no stored value changes it, only code (tools and tests) may.
    int ServerPort() const { return m_serverPort; }
    void setServerPort(int port) { m_serverPort = port; }
    QString DiscoveredServer() const { return m_discoveredServer; }
    void SetDiscoveredServer(const QString &address);
    // The user running this program, read once at creation.
    QString UserName() const { return m_userName; }

    // Raises OnChange once the owner has finished loading.
    void Loaded() override;

private:
    LocalSettingsStore m_store;
    TRemoteTerminalType m_terminalType = ttSiteTerminal;
    QString m_userName;
    QString m_discoveredServer;
    int m_serverPort;
};

} // namespace quaylo
