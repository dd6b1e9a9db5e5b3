#pragma once

#include "core/RegionalSettings.h"
#include "profile/ElementFinder.h"
#include "profile/PriceLists.h"

#include <QString>
#include <QStringList>

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace quaylo::profilexml {

// Access to the values of a profile document in both directions, with the same calls: the
// schema visits a section once with an XmlReader to read it and once with an XmlWriter to write
// it. Paths are elements separated by '/', optionally ending in "@attribute".

// How profile documents are parsed: a value of blanks only is kept as the value.
inline constexpr unsigned int ProfileParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;

// A path below a node, taken apart when the program is compiled: elements separated by '/',
// optionally ending in "@attribute"; "" is the node's own text, "@name" an attribute of the node
// itself. A profile has hundreds of values, each reached by its path, and each call passes its
// path as a temporary: the parts are kept as offsets into the literal, so that it stays small.
class Path
{
public:
    static constexpr std::size_t MaxElements = 4;

    // Only a literal makes a path, so the views below stay valid for the program's life.
    consteval Path(const char *text) // NOLINT(google-explicit-constructor): the schema writes paths as literals
        : m_text(text)
    {
        const std::string_view all(text);
        if (all.size() > 255)
            throw "a profile path has at most 255 characters";
        std::string_view rest = all;
        if (const auto at = rest.find('@'); at != std::string_view::npos) {
            m_attributeAt = static_cast<std::uint8_t>(at + 1);
            m_attributeSize = static_cast<std::uint8_t>(rest.size() - at - 1);
            rest = rest.substr(0, at);
        }
        if (const auto slash = rest.rfind('/'); slash != std::string_view::npos)
            m_holderSize = static_cast<std::uint8_t>(slash);
        for (std::size_t start = 0; start < rest.size();) {
            const std::size_t slash = std::min(rest.find('/', start), rest.size());
            if (slash > start) {
                if (m_count == MaxElements)
                    throw "a profile path has at most four elements";
                m_offsets[m_count] = static_cast<std::uint8_t>(start);
                m_sizes[m_count] = static_cast<std::uint8_t>(slash - start);
                m_hashes[m_count] = ElementName::hashOf(rest.substr(start, slash - start));
                ++m_count;
            }
            start = slash + 1;
        }
    }

    std::size_t size() const { return m_count; }
    ElementName element(std::size_t i) const { return {{m_text + m_offsets[i], m_sizes[i]}, m_hashes[i]}; }
    std::string_view attribute() const { return {m_text + m_attributeAt, m_attributeSize}; }
    // The elements above the last one as written ("A/B" of "A/B/C"): what holds the value.
    std::string_view holder() const { return {m_text, m_holderSize}; }

private:
    const char *m_text;
    std::array<std::uint32_t, MaxElements> m_hashes{};
    std::array<std::uint8_t, MaxElements> m_offsets{};
    std::array<std::uint8_t, MaxElements> m_sizes{};
    std::uint8_t m_count = 0;
    std::uint8_t m_holderSize = 0;
    std::uint8_t m_attributeAt = 0;
    std::uint8_t m_attributeSize = 0;
};

struct PathWalk
{
    pugi::xml_node node;
    std::string_view attribute;
};

// The node the first `count` elements of the path lead to.
template <typename Step>
pugi::xml_node walk(pugi::xml_node node, const Path &path, std::size_t count, Step step)
{
    for (std::size_t i = 0; i < count; ++i)
        node = step(node, path.element(i));
    return node;
}

template <typename Step>
PathWalk walk(pugi::xml_node node, const Path &path, Step step)
{
    return {walk(node, path, path.size(), step), path.attribute()};
}

// A name of a path as the C string pugixml wants; paths of the schema have short names.
class NameText
{
public:
    explicit NameText(std::string_view name)
    {
        const std::size_t size = std::min(name.size(), sizeof m_text - 1);
        name.copy(m_text, size);
        m_text[size] = '\0';
    }
    const char *c_str() const { return m_text; }

private:
    char m_text[128];
};

inline pugi::xml_node ensureChild(pugi::xml_node parent, const ElementName &name)
{
    const NameText text(name.text);
    pugi::xml_node node = parent.child(text.c_str());
    return node ? node : parent.append_child(text.c_str());
}

// The value forms read straight from the document's UTF-8 text; pure ASCII, which every
// written value is, needs no QString. Other text takes the same path through QString as ever, so
// both give the same answers.
std::optional<bool> parseBoolean(std::string_view text);
std::optional<qint64> parseInteger(std::string_view text);
TWeekDays parseDays(std::string_view text);

inline QString formatDays(TWeekDays days)
{
    QString text;
    for (int i = 0; i < 7; ++i)
        text += (days & weekDaySet(static_cast<TWeekDay>(i))) ? u'1' : u'0';
    return text;
}

// Reads values below one node. A missing element or attribute reads as empty text. The readers
// of one document share a finder, so values read in document order are found without a search.
class XmlReader
{
public:
    static constexpr bool Reading = true;

    XmlReader(pugi::xml_node node, const RegionalSettings &regional, ElementFinder &finder)
        : m_node(node), m_regional(regional), m_finder(finder)
    {
    }

    XmlReader section(const Path &name) const { return {element(name), m_regional, m_finder}; }

    void boolean(const Path &path, bool &value, bool fallback) const { value = parseBoolean(text(path)).value_or(fallback); }
    void integer(const Path &path, qint32 &value, qint32 fallback) const
    {
        value = static_cast<qint32>(parseInteger(text(path)).value_or(fallback));
    }
    template <typename T>
    void ranged(const Path &path, T &value, qint64 min, qint64 max, qint64 fallback) const
    {
        const auto number = parseInteger(text(path));
        value = static_cast<T>(number && *number >= min && *number <= max ? *number : fallback);
    }
    void decimal(const Path &path, Currency &value) const
    {
        value = m_regional.parseDecimal(textAsQString(path)).value_or(Currency());
    }
    void time(const Path &path, TTime &value) const { value = m_regional.parseTime(textAsQString(path)).value_or(0); }
    void days(const Path &path, TWeekDays &value) const { value = parseDays(text(path)); }
    void string(const Path &path, QString &value) const { value = textAsQString(path); }
    // SurfArea's Mode: set exactly when the number is 1.
    void modeFlag(const Path &path, bool &value) const { value = parseInteger(text(path)) == 1; }

    // Text items `item` below `container` ("" for this node).
    void strings(const Path &container, const char *item, QStringList &list) const
    {
        list.clear();
        for (const pugi::xml_node child : element(container).children(item))
            list.append(QString::fromUtf8(child.child_value()));
    }

    template <typename T, typename Visit>
    void items(const Path &container, const char *item, std::vector<T> &list, Visit visit) const
    {
        list.clear();
        for (const pugi::xml_node child : element(container).children(item)) {
            T entry{};
            XmlReader reader(child, m_regional, m_finder);
            visit(reader, entry);
            list.push_back(std::move(entry));
        }
    }

private:
    PathWalk find(const Path &path) const
    {
        const auto step = [this](pugi::xml_node node, const ElementName &name) { return m_finder.child(node, name); };
        const std::size_t count = path.size();
        if (count < 2)
            return walk(m_node, path, step);
        // Neighbouring values mostly share the element that holds them ("Desktop/IconWidth",
        // "Desktop/FontSize"): it is remembered rather than looked up again.
        if (path.holder() != m_holderPath) {
            m_holder = walk(m_node, path, count - 1, step);
            m_holderPath = path.holder();
        }
        return {step(m_holder, path.element(count - 1)), path.attribute()};
    }
    pugi::xml_node element(const Path &path) const { return find(path).node; }

    std::string_view text(const Path &path) const
    {
        const PathWalk found = find(path);
        if (found.attribute.empty())
            return found.node.child_value();
        return found.node.attribute(NameText(found.attribute).c_str()).value();
    }
    QString textAsQString(const Path &path) const
    {
        const std::string_view utf8 = text(path);
        return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    }

    pugi::xml_node m_node;
    const RegionalSettings &m_regional;
    ElementFinder &m_finder;
    mutable std::string_view m_holderPath; // a path's view: valid for the program's life
    mutable pugi::xml_node m_holder;
};

// Writes values below one node, creating each element when it is first written.
class XmlWriter
{
public:
    static constexpr bool Reading = false;

    XmlWriter(pugi::xml_node node, const RegionalSettings &regional) : m_node(node), m_regional(regional) {}

    XmlWriter section(const Path &name) const { return {element(name), m_regional}; }

    void boolean(const Path &path, const bool &value, bool) const
    {
        put(path, value ? QStringLiteral("True") : QStringLiteral("False"));
    }
    void integer(const Path &path, const qint32 &value, qint32) const { put(path, QString::number(value)); }
    template <typename T>
    void ranged(const Path &path, const T &value, qint64, qint64, qint64) const
    {
        put(path, QString::number(static_cast<qint64>(value)));
    }
    void decimal(const Path &path, const Currency &value) const { put(path, m_regional.formatDecimal(value)); }
    void time(const Path &path, const TTime &value) const { put(path, m_regional.formatTime(value)); }
    void days(const Path &path, const TWeekDays &value) const { put(path, formatDays(value)); }
    void string(const Path &path, const QString &value) const { put(path, value); }
    void modeFlag(const Path &path, const bool &value) const { put(path, value ? QStringLiteral("1") : QStringLiteral("0")); }

    void strings(const Path &container, const char *item, const QStringList &list) const
    {
        pugi::xml_node parent = element(container);
        for (const QString &text : list)
            parent.append_child(item).text().set(text.toUtf8().constData());
    }

    template <typename T, typename Visit>
    void items(const Path &container, const char *item, std::vector<T> &list, Visit visit) const
    {
        pugi::xml_node parent = element(container);
        for (T &entry : list) {
            XmlWriter writer(parent.append_child(item), m_regional);
            visit(writer, entry);
        }
    }

private:
    pugi::xml_node element(const Path &path) const { return walk(m_node, path, ensureChild).node; }

    void put(const Path &path, const QString &value) const
    {
        const PathWalk found = walk(m_node, path, ensureChild);
        pugi::xml_node node = found.node;
        const QByteArray utf8 = value.toUtf8();
        if (!found.attribute.empty()) {
            const NameText name(found.attribute);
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
