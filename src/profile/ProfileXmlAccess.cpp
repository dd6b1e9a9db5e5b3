#include "profile/ProfileXmlAccess.h"

#include <algorithm>
#include <charconv>

namespace quaylo::profilexml {

namespace {

bool isAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

QString toQString(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The word is in lower-case letters: an ASCII byte is that letter in either case exactly when it
// equals it with the case bit set.
bool equalsIgnoringCase(std::string_view text, std::string_view lowerWord)
{
    if (text.size() != lowerWord.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((text[i] | 0x20) != lowerWord[i])
            return false;
    }
    return true;
}

// The blanks QString::trimmed() takes off, as far as ASCII goes.
bool isBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

} // namespace

std::optional<bool> parseBoolean(std::string_view text)
{
    if (equalsIgnoringCase(text, "true"))
        return true;
    if (equalsIgnoringCase(text, "false"))
        return false;
    if (isAscii(text))
        return std::nullopt;
    const QString wide = toQString(text);
    if (wide.compare(u"true", Qt::CaseInsensitive) == 0)
        return true;
    if (wide.compare(u"false", Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

std::optional<qint64> parseInteger(std::string_view text)
{
    qint64 value = 0;
    if (isAscii(text)) {
        while (!text.empty() && isBlank(text.front()))
            text.remove_prefix(1);
        while (!text.empty() && isBlank(text.back()))
            text.remove_suffix(1);
        if (text.size() > 1 && text.front() == '+' && text[1] >= '0' && text[1] <= '9')
            text.remove_prefix(1);
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
        if (error != std::errc() || end != text.data() + text.size() || text.empty())
            return std::nullopt;
    } else {
        bool ok = false;
        value = toQString(text).trimmed().toLongLong(&ok, 10);
        if (!ok)
            return std::nullopt;
    }
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return value;
}

TWeekDays parseDays(std::string_view text)
{
    TWeekDays days = 0;
    if (!isAscii(text)) {
        // Counted in characters, not bytes.
        const QString wide = toQString(text);
        if (wide.size() != 7)
            return days;
        for (int i = 0; i < 7; ++i) {
            if (wide[i] == u'1')
                days |= weekDaySet(static_cast<TWeekDay>(i));
        }
        return days;
    }
    if (text.size() != 7)
        return days;
    for (int i = 0; i < 7; ++i) {
        if (text[static_cast<std::size_t>(i)] == '1')
            days |= weekDaySet(static_cast<TWeekDay>(i));
    }
    return days;
}

} // namespace quaylo::profilexml
