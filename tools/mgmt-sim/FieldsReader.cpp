#include "FieldsReader.h"

#include <QDateTime>
#include <QTime>

namespace quaylo::sim {

namespace {

[[noreturn]] void badField(const char *what, const char *key, const QString &text)
{
    throw BadCommand(std::string("not ") + what + ": " + key + "=" + text.toStdString());
}

} // namespace

Fields fieldsOf(const QStringList &words)
{
    Fields fields;
    for (const QString &word : words) {
        if (const qsizetype at = word.indexOf(u'='); at > 0)
            fields.insert(word.left(at), word.mid(at + 1));
    }
    return fields;
}

void FieldsReader::field(qsizetype, const char *name, Currency &value) const
{
    const QString text = given(name);
    if (text.isEmpty())
        return;
    const std::optional<Currency> amount = Currency::fromText(text, u'.');
    if (!amount)
        badField("an amount", name, text);
    value = *amount;
}

void FieldsReader::field(qsizetype, const char *name, bool &value) const
{
    const QString text = given(name);
    if (!text.isEmpty())
        value = text == u"1" || text.compare(u"true", Qt::CaseInsensitive) == 0;
}

void FieldsReader::field(qsizetype, const char *name, std::int32_t &value) const
{
    const QString text = given(name);
    if (text.isEmpty())
        return;
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok)
        badField("a number", name, text);
    value = number;
}

void FieldsReader::date(qsizetype, const char *name, TDateTime &value) const
{
    const QString text = given(name);
    if (text.isEmpty())
        return;
    const QDateTime moment = text == u"now" ? QDateTime::currentDateTime() : QDateTime::fromString(text, Qt::ISODate);
    if (!moment.isValid())
        badField("a date", name, text);
    value = datetime::fromQDateTime(moment);
}

void FieldsReader::duration(qsizetype, const char *name, TDateTime &value) const
{
    const QString text = given(name);
    if (text.isEmpty())
        return;
    bool ok = false;
    const double seconds = text.toDouble(&ok);
    if (ok) {
        value = seconds / datetime::SecondsPerDay;
        return;
    }
    const QTime clock = QTime::fromString(text, QStringLiteral("hh:mm:ss"));
    if (!clock.isValid())
        badField("a duration", name, text);
    value = clock.msecsSinceStartOfDay() / 1000.0 / datetime::SecondsPerDay;
}

void FieldsReader::text(qsizetype, int, const char *name, QString &value) const
{
    if (const auto found = m_given.constFind(QLatin1StringView(name)); found != m_given.cend())
        value = *found;
}

} // namespace quaylo::sim
