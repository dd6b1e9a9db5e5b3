#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

#include <optional>

namespace quaylo {

// Where the per-PC configuration values are stored. A missing value, a value of another type or
// any error of the store reads as nothing; the reader then uses its default.
class LocalConfigSource
{
public:
    virtual ~LocalConfigSource() = default;
    virtual std::optional<qint64> readInteger(const QString &name) const = 0;
    virtual std::optional<QString> readText(const QString &name) const = 0;
};

// Values held in memory: the store of tools and tests, and the defaults when nothing else is set.
class MemoryConfigSource : public LocalConfigSource
{
public:
    void setInteger(const QString &name, qint64 value) { m_values.insert(name, value); }
    void setText(const QString &name, const QString &value) { m_values.insert(name, value); }
    void remove(const QString &name) { m_values.remove(name); }

    std::optional<qint64> readInteger(const QString &name) const override;
    std::optional<QString> readText(const QString &name) const override;

private:
    QHash<QString, QVariant> m_values;
};

} // namespace quaylo
