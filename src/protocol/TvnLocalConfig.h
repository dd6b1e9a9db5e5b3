#pragma once

#include "core/Component.h"
#include "core/Enumerations.h"
#include "protocol/LocalConfigSource.h"

#include <QString>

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
    explicit TvnLocalConfig(QObject *owner = nullptr);

    TRemoteTerminalType TerminalType() const { return m_terminalType; }
    void setTerminalType(TRemoteTerminalType type) { m_terminalType = type; }
    // Replaces the store; without one every reader gives its default.
    void setSource(std::shared_ptr<const LocalConfigSource> source);

    std::function<void(TvnLocalConfig &sender)> OnChange;

    bool FindServer() const;
    QString Server() const;
    bool ThinClient() const;
    // The stored identity for the current terminal type ("Guid" or "QuayloGuid").
    QString Guid() const;
    QString AuthorizationPassword() const;
    // Key of the profile-text scrambler on the server link.
    std::uint32_t ProfileKey() const;

    // The identity sent to the server; in thin-client mode the MD5 digest of the user name
    // followed by the stored identity.
    QString TerminalGuid() const;
    // The discovered address when discovery is on, else Server.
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
    bool readIntegerBool(const QString &name, bool fallback) const;
    QString readTrimmedText(const QString &name) const;

    std::shared_ptr<const LocalConfigSource> m_source;
    TRemoteTerminalType m_terminalType = ttSiteTerminal;
    QString m_userName;
    QString m_discoveredServer;
    int m_serverPort;
};

} // namespace quaylo
