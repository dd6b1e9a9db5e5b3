#pragma once

#include "core/Currency.h"
#include "core/RegionalSettings.h"
#include "settings/LocalSettingsStore.h"

#include <QString>

#include <climits>

namespace quaylo::settings {

// The forms in which per-PC values are stored. Each kind knows its value name, how to read it
// with its default (missing, wrongly typed or invalid values give the default) and how the
// editor writes it.

using Fallback = QString (*)();

// Integer holding 0 or 1.
struct DWordBool
{
    using Value = bool;
    const char *name;
    bool fallback;

    bool read(const LocalSettingsStore &store) const
    {
        const auto value = store.readDWord(name);
        return value ? *value != 0 : fallback;
    }
    bool write(const LocalSettingsStore &store, bool value) const { return store.writeDWord(name, value ? 1 : 0); }
};

// Integer (hot keys, colours).
struct DWordInt
{
    using Value = int;
    const char *name;
    int fallback;

    int read(const LocalSettingsStore &store) const
    {
        const auto value = store.readDWord(name);
        return value ? static_cast<int>(*value) : fallback;
    }
    bool write(const LocalSettingsStore &store, int value) const
    {
        return store.writeDWord(name, static_cast<std::uint32_t>(value));
    }
};

// Text. Trimmed reads drop surrounding blanks; with blankIsMissing a blank text gives the default.
struct Text
{
    using Value = QString;
    enum Form { AsStored, Trimmed, BlankIsMissing };
    const char *name;
    Form form;
    Fallback fallback;

    QString read(const LocalSettingsStore &store) const
    {
        const auto value = store.readText(name);
        if (!value)
            return fallback();
        if (form == AsStored)
            return *value;
        const QString trimmed = value->trimmed();
        return form == BlankIsMissing && trimmed.isEmpty() ? fallback() : trimmed;
    }
    bool write(const LocalSettingsStore &store, const QString &value) const { return store.writeText(name, value); }
};

// A whole number stored as text, valid from min to max.
struct TextInt
{
    using Value = int;
    const char *name;
    int min;
    int max;
    int fallback;

    int read(const LocalSettingsStore &store) const
    {
        bool ok = false;
        const int value = store.readText(name).value_or(QString()).trimmed().toInt(&ok);
        return ok && value >= min && value <= max ? value : fallback;
    }
    bool write(const LocalSettingsStore &store, int value) const { return store.writeText(name, QString::number(value)); }
};

// A Boolean stored as text: written "-1" or "0"; "true", "false" and any number are read too.
struct TextBool
{
    using Value = bool;
    const char *name;
    bool fallback;

    bool read(const LocalSettingsStore &store) const
    {
        const QString text = store.readText(name).value_or(QString()).trimmed();
        if (text.compare(u"true", Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(u"false", Qt::CaseInsensitive) == 0)
            return false;
        bool ok = false;
        const qlonglong number = text.toLongLong(&ok);
        return ok ? number != 0 : fallback;
    }
    bool write(const LocalSettingsStore &store, bool value) const
    {
        return store.writeText(name, value ? QStringLiteral("-1") : QStringLiteral("0"));
    }
};

// An amount stored as text with the regional decimal separator; negative amounts are invalid.
struct TextAmount
{
    using Value = Currency;
    const char *name;
    std::int64_t fallbackRaw;

    Currency read(const LocalSettingsStore &store) const
    {
        const auto value = Currency::fromText(store.readText(name).value_or(QString()), decimalSeparator());
        return value && *value >= Currency() ? *value : Currency::fromRaw(fallbackRaw);
    }
    bool write(const LocalSettingsStore &store, Currency value) const
    {
        QString text = value.toString();
        text.replace(u'.', decimalSeparator());
        return store.writeText(name, text);
    }

private:
    static QChar decimalSeparator() { return RegionalSettings::current().decimalSeparator; }
};

// An acceptor switch: only the text "-1" allows.
struct AllowFlag
{
    using Value = bool;
    const char *name;

    bool read(const LocalSettingsStore &store) const { return store.readText(name) == QStringLiteral("-1"); }
    bool write(const LocalSettingsStore &store, bool value) const
    {
        return store.writeText(name, value ? QStringLiteral("-1") : QStringLiteral("0"));
    }
};

inline QString emptyText()
{
    return {};
}

} // namespace quaylo::settings
