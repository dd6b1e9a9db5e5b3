#pragma once

#include "core/Currency.h"
#include "core/DateTime.h"

#include <QChar>
#include <QString>

#include <optional>

namespace quaylo {

// The machine's regional forms of decimals and times of day, as stored documents use them.
struct RegionalSettings
{
    QChar decimalSeparator = u'.';
    QString longTimeFormat = QStringLiteral("HH:mm:ss");

    // From the environment (LC_NUMERIC for decimals, LC_TIME for times); the long time format
    // without a time-zone field.
    static RegionalSettings system();
    // The settings every amount and stored decimal of this program uses: the system's, read
    // once, unless others were set (a test's, for instance).
    static const RegionalSettings &current();
    static void setCurrent(const RegionalSettings &settings);

    // The shortest decimal text of an amount: "1", "0,5", "-12,3456".
    QString formatDecimal(Currency amount) const;
    std::optional<Currency> parseDecimal(const QString &text) const;
    QString formatTime(TTime time) const;
    // Also accepts the short forms "H:mm:ss" and "H:mm".
    std::optional<TTime> parseTime(const QString &text) const;
};

} // namespace quaylo
