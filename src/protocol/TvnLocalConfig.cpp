#include "protocol/TvnLocalConfig.h"

#include "core/Events.h"
#include "core/Md5.h"
#include "platform/SystemIdentity.h"
#include "protocol/ProtocolConstants.h"

namespace quaylo {

namespace {
const QString kFindServer = QStringLiteral("FindServer");
const QString kServer = QStringLiteral("Server");
const QString kThinClient = QStringLiteral("ThinClient");
const QString kGuid = QStringLiteral("Guid");
const QString kQuayloGuid = QStringLiteral("QuayloGuid");
const QString kAuthorizationPassword = QStringLiteral("AuthorizationPassword");
const QString kProfileKey = QStringLiteral("ProfileKey");
} // namespace

TvnLocalConfig::TvnLocalConfig(QObject *owner)
    : Component(owner),
      m_source(std::make_shared<MemoryConfigSource>()),
      m_userName(QString::fromStdString(platform::userName())),
      m_serverPort(ManagementServerPort)
{
}

void TvnLocalConfig::setSource(std::shared_ptr<const LocalConfigSource> source)
{
    m_source = source ? std::move(source) : std::make_shared<MemoryConfigSource>();
}

bool TvnLocalConfig::readIntegerBool(const QString &name, bool fallback) const
{
    const auto value = m_source->readInteger(name);
    return value ? *value != 0 : fallback;
}

QString TvnLocalConfig::readTrimmedText(const QString &name) const
{
    return m_source->readText(name).value_or(QString()).trimmed();
}

bool TvnLocalConfig::FindServer() const
{
    return readIntegerBool(kFindServer, true);
}

QString TvnLocalConfig::Server() const
{
    return readTrimmedText(kServer);
}

bool TvnLocalConfig::ThinClient() const
{
    return readIntegerBool(kThinClient, false);
}

QString TvnLocalConfig::Guid() const
{
    return readTrimmedText(m_terminalType == ttPrepaidPinKiosk ? kQuayloGuid : kGuid);
}

QString TvnLocalConfig::AuthorizationPassword() const
{
    return readTrimmedText(kAuthorizationPassword);
}

std::uint32_t TvnLocalConfig::ProfileKey() const
{
    const auto value = m_source->readInteger(kProfileKey);
    if (!value || *value < 0 || *value > 0xFFFFFFFFLL)
        return DefaultProfileKey;
    return static_cast<std::uint32_t>(*value);
}

QString TvnLocalConfig::TerminalGuid() const
{
    if (ThinClient())
        return md5Hex(m_userName + Guid());
    return Guid();
}

QString TvnLocalConfig::ServerAddress() const
{
    return FindServer() ? m_discoveredServer : Server();
}

void TvnLocalConfig::SetDiscoveredServer(const QString &address)
{
    if (address == m_discoveredServer)
        return;
    m_discoveredServer = address;
    raiseEvent(OnChange, *this);
}

void TvnLocalConfig::Loaded()
{
    Component::Loaded();
    raiseEvent(OnChange, *this);
}

} // namespace quaylo
