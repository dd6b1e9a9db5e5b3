#include "protocol/LocalConfigSource.h"

namespace quaylo {

std::optional<qint64> MemoryConfigSource::readInteger(const QString &name) const
{
    const auto it = m_values.constFind(name);
    if (it == m_values.constEnd() || it->typeId() != QMetaType::LongLong)
        return std::nullopt;
    return it->toLongLong();
}

std::optional<QString> MemoryConfigSource::readText(const QString &name) const
{
    const auto it = m_values.constFind(name);
    if (it == m_values.constEnd() || it->typeId() != QMetaType::QString)
        return std::nullopt;
    return it->toString();
}

} // namespace quaylo
