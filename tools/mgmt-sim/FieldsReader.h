#pragma once

#include "core/Enumerations.h"
#include "core/RecordIO.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <stdexcept>
#include <type_traits>

namespace quaylo::sim {

// What is wrong with a staff command line.
struct BadCommand : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// "key=value" words as a table; words without '=' are ignored.
using Fields = QHash<QString, QString>;
Fields fieldsOf(const QStringList &words);

// An enumeration value by its name, with or without the prefix its names share ("pause" stands
// for "btPause"), in any case.
template <typename E>
E enumWord(const QString &word, const char *what)
{
    if (const auto value = enumFromName<E>(word))
        return *value;
    const QString first = enumName(E{});
    const auto prefixLength =
        std::find_if(first.begin(), first.end(), [](QChar c) { return !c.isLower(); }) - first.begin();
    if (const auto value = enumFromName<E>(first.left(prefixLength) + word))
        return *value;
    throw BadCommand(std::string("unknown ") + what + ": " + word.toStdString());
}

// Walks a record's fields() and sets each field the command names by its key (the name in the
// record's JSON view); the others keep the values the record had. Amounts are written with a
// decimal point, durations as seconds or "hh:mm:ss", dates as ISO texts or "now".
class FieldsReader
{
public:
    explicit FieldsReader(const Fields &given) : m_given(given) {}

    void field(qsizetype, const char *name, Currency &value) const;
    void field(qsizetype, const char *name, bool &value) const;
    void field(qsizetype, const char *name, std::int32_t &value) const;
    template <Enumeration Enum>
    void field(qsizetype, const char *name, Enum &value) const
    {
        if (const QString text = given(name); !text.isEmpty())
            value = enumWord<Enum>(text, name);
    }
    void date(qsizetype, const char *name, TDateTime &value) const;
    void duration(qsizetype, const char *name, TDateTime &value) const;
    void text(qsizetype, int, const char *name, QString &value) const;
    void secret(qsizetype offset, int capacity, const char *name, QString &value) const
    {
        text(offset, capacity, name, value);
    }

private:
    QString given(const char *name) const { return m_given.value(QLatin1StringView(name)); }

    const Fields &m_given;
};

// A record from a command's fields, starting from `record`.
template <WireRecord Record>
Record recordFrom(const Fields &given, Record record = {})
{
    FieldsReader io(given);
    fields(io, record);
    return record;
}

// Walks a record's fields() for their keys: "name= name= ...", for the help text.
class FieldKeys
{
public:
    void field(qsizetype, const char *name, const auto &) { add(name); }
    void date(qsizetype, const char *name, const auto &) { add(name); }
    void duration(qsizetype, const char *name, const auto &) { add(name); }
    void text(qsizetype, int, const char *name, const auto &) { add(name); }
    void secret(qsizetype, int, const char *name, const auto &) { add(name); }

    QString joined() const { return m_keys.join(u' '); }

private:
    void add(const char *name) { m_keys.append(QLatin1StringView(name) + u'='); }
    QStringList m_keys;
};

template <WireRecord Record>
QString fieldKeys()
{
    FieldKeys io;
    const Record none{};
    fields(io, none);
    return io.joined();
}

} // namespace quaylo::sim
