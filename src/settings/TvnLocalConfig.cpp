#include "settings/TvnLocalConfig.h"

#include "core/Events.h"
#include "core/Md5.h"
#include "platform/SystemIdentity.h"
#include "settings/SettingDefaults.h"

namespace quaylo {

namespace {

QVariant variantOf(bool value)
{
    return value;
}
QVariant variantOf(int value)
{
    return value;
}
QVariant variantOf(const QString &value)
{
    return value;
}
QVariant variantOf(Currency value)
{
    return value.toString();
}

} // namespace

TvnLocalConfig::TvnLocalConfig(QObject *owner, std::shared_ptr<platform::Registry> registry)
    : Component(owner),
      m_store(registry ? std::move(registry) : std::shared_ptr<platform::Registry>(platform::openSystemRegistry())),
      m_userName(QString::fromStdString(platform::userName())),
      m_serverPort(ManagementServerPort)
{
}

QList<QPair<QString, QVariant>> TvnLocalConfig::AllValues() const
{
    QList<QPair<QString, QVariant>> values;
#define QUAYLO_SETTING_VALUE(Name) values.append({QStringLiteral(#Name), variantOf(Name())});
    QUAYLO_LOCAL_SETTINGS(QUAYLO_SETTING_VALUE)
#undef QUAYLO_SETTING_VALUE
    return values;
}

QString TvnLocalConfig::TerminalGuid() const
{
    const QString stored = m_terminalType == ttPrepaidPinKiosk ? QuayloGuid() : Guid();
    return ThinClient() ? md5Hex(m_userName + stored) : stored;
}

QString TvnLocalConfig::ServerAddress() const
{
    if (!FindServer())
        return Server();
    const QString learned = LearnedServer();
    return learned.isEmpty() ? m_discoveredServer : learned;
}

void TvnLocalConfig::SetDiscoveredServer(const QString &address)
{
    if (address == m_discoveredServer)
        return;
    // Once a server is learned, no other address is taken.
    if (const QString learned = LearnedServer(); !learned.isEmpty() && address != learned)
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
