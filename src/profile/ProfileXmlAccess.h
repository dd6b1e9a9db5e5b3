#pragma once

#include "core/RegionalSettings.h"
#include "profile/PriceLists.h"

#include <QString>
#include <QStringList>

#include <pugixml.hpp>

#include <optional>
#include <string_view>
#include <vector>

namespace quaylo::profilexml {

// Access to the values of a profile document in both directions, with the same calls: the
// schema visits a section once with an XmlReader to read it and once with an XmlWriter to write
// it. Paths are elements separated by '/', optionally ending in "@attribute".

// A path below a node: elements separated by '/', optionally ending in "@attribute";
// "" is the node's own text, "@name" an attribute of the node itself. Walked without allocating:
// a profile has hundreds of values and this runs for each of them.
struct PathWalk
{
    pugi::xml_node node;
    std::string_view attribute;
};

template <typename Step>
PathWalk walk(pugi::xml_node node, std::string_view path, Step step)
{
    std::string_view attribute;
    if (const auto at = path.find('@'); at != std::string_view::npos) {
        attribute = path.substr(at + 1);
        path = path.substr(0, at);
    }
    char name[128];
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty() || part.size() >= sizeof name)
            continue;
        part.copy(name, part.size());
        name[part.size()] = '\0';
        node = step(node, name);
    }
    return {node, attribute};
}

inline pugi::xml_node findChild(pugi::xml_node parent, const char *name)
{
    return parent.child(name);
}

inline pugi::xml_node ensureChild(pugi::xml_node parent, const char *name)
{
    pugi::xml_node node = parent.child(name);
    return node ? node : parent.append_child(name);
}

inline std::optional<bool> parseBoolean(const QString &text)
{
    if (text.compare(u"true", Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(u"false", Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

inline std::optional<qint64> parseInteger(const QString &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok, 10);
    if (!ok || value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return value;
}

inline TWeekDays parseDays(const QString &text)
{
    TWeekDays days = 0;
    if (text.size() != 7)
        return days;
    for (int i = 0; i < 7; ++i) {
        if (text[i] == u'1')
            days |= weekDaySet(static_cast<TWeekDay>(i));
    }
    return days;
}

inline QString formatDays(TWeekDays days)
{
    QString text;
    for (int i = 0; i < 7; ++i)
        text += (days & weekDaySet(static_cast<TWeekDay>(i))) ? u'1' : u'0';
    return text;
}

// Reads values below one node. A missing element or attribute reads as empty text.
class XmlReader
{
public:
    static constexpr bool Reading = true;

    XmlReader(pugi::xml_node node, const RegionalSettings &regional) : m_node(node), m_regional(regional) {}

    XmlReader section(const char *name) const { return {m_node.child(name), m_regional}; }

    void boolean(const char *path, bool &value, bool fallback) const
    {
        value = parseBoolean(text(path)).value_or(fallback);
    }
    void integer(const char *path, qint32 &value, qint32 fallback) const
    {
        value = static_cast<qint32>(parseInteger(text(path)).value_or(fallback));
    }
    template <typename T>
    void ranged(const char *path, T &value, qint64 min, qint64 max, qint64 fallback) const
    {
        const auto number = parseInteger(text(path));
        value = static_cast<T>(number && *number >= min && *number <= max ? *number : fallback);
    }
    void decimal(const char *path, Currency &value) const
    {
        value = m_regional.parseDecimal(text(path)).value_or(Currency());
    }
    void time(const char *path, TTime &value) const { value = m_regional.parseTime(text(path)).value_or(0); }
    void days(const char *path, TWeekDays &value) const { value = parseDays(text(path)); }
    void string(const char *path, QString &value) const { value = text(path); }
    // SurfArea's Mode: set exactly when the number is 1.
    void modeFlag(const char *path, bool &value) const { value = parseInteger(text(path)) == 1; }

    // Text items `item` below `container` ("" for this node).
    void strings(const char *container, const char *item, QStringList &list) const
    {
        list.clear();
        for (const pugi::xml_node child : element(container).children(item))
            list.append(QString::fromUtf8(child.child_value()));
    }

    template <typename T, typename Visit>
    void items(const char *container, const char *item, std::vector<T> &list, Visit visit) const
    {
        list.clear();
        for (const pugi::xml_node child : element(container).children(item)) {
            T entry{};
            XmlReader reader(child, m_regional);
            visit(reader, entry);
            list.push_back(std::move(entry));
        }
    }

private:
    pugi::xml_node element(const char *path) const { return walk(m_node, path, findChild).node; }

    QString text(const char *path) const
    {
        const PathWalk found = walk(m_node, path, findChild);
        if (!found.attribute.empty())
            return QString::fromUtf8(found.node.attribute(std::string(found.attribute).c_str()).value());
        return QString::fromUtf8(found.node.child_value());
    }

    pugi::xml_node m_node;
    const RegionalSettings &m_regional;
};

// Writes values below one node, creating each element when it is first written.
class XmlWriter
{
public:
    static constexpr bool Reading = false;

    XmlWriter(pugi::xml_node node, const RegionalSettings &regional) : m_node(node), m_regional(regional) {}

    XmlWriter section(const char *name) const { return {ensureChild(m_node, name), m_regional}; }

    void boolean(const char *path, const bool &value, bool) const
    {
        put(path, value ? QStringLiteral("True") : QStringLiteral("False"));
    }
    void integer(const char *path, const qint32 &value, qint32) const { put(path, QString::number(value)); }
    template <typename T>
    void ranged(const char *path, const T &value, qint64, qint64, qint64) const
    {
        put(path, QString::number(static_cast<qint64>(value)));
    }
    void decimal(const char *path, const Currency &value) const { put(path, m_regional.formatDecimal(value)); }
    void time(const char *path, const TTime &value) const { put(path, m_regional.formatTime(value)); }
    void days(const char *path, const TWeekDays &value) const { put(path, formatDays(value)); }
    void string(const char *path, const QString &value) const { put(path, value); }
    void modeFlag(const char *path, const bool &value) const { put(path, value ? QStringLiteral("1") : QStringLiteral("0")); }

    void strings(const char *container, const char *item, const QStringList &list) const
    {
        pugi::xml_node parent = element(container);
        for (const QString &text : list)
            parent.append_child(item).text().set(text.toUtf8().constData());
    }

    template <typename T, typename Visit>
    void items(const char *container, const char *item, std::vector<T> &list, Visit visit) const
    {
        pugi::xml_node parent = element(container);
        for (T &entry : list) {
            XmlWriter writer(parent.append_child(item), m_regional);
            visit(writer, entry);
        }
    }

private:
    pugi::xml_node element(const char *path) const { return walk(m_node, path, ensureChild).node; }

    void put(const char *path, const QString &value) const
    {
        const PathWalk found = walk(m_node, path, ensureChild);
        pugi::xml_node node = found.node;
        const QByteArray utf8 = value.toUtf8();
        if (!found.attribute.empty()) {
            const std::string name(found.attribute);
            pugi::xml_attribute attribute = node.attribute(name.c_str());
            (attribute ? attribute : node.append_attribute(name.c_str())).set_value(utf8.constData());
        } else if (!utf8.isEmpty()) {
            node.text().set(utf8.constData());
        }
    }

    pugi::xml_node m_node;
    const RegionalSettings &m_regional;
};

} // namespace quaylo::profilexml
