#include "settings/AcceptorChannels.h"

#include "core/RegionalSettings.h"

#include <QStringList>

namespace quaylo::settings {

ChannelFlags readChannelFlags(const QString &text)
{
    ChannelFlags flags{};
    const QStringList items = text.split(u'|');
    for (int i = 0; i < ChannelCount && i < items.size(); ++i)
        flags[static_cast<std::size_t>(i)] = items[i].trimmed() == u"-1";
    return flags;
}

QString channelFlagsText(const ChannelFlags &flags)
{
    QStringList items;
    for (const bool on : flags)
        items << (on ? QStringLiteral("-1") : QStringLiteral("0"));
    return items.join(u'|');
}

ChannelValues readChannelValues(const QString &text)
{
    const QChar separator = RegionalSettings::current().decimalSeparator;
    ChannelValues values{};
    const QStringList items = text.split(u'|');
    for (int i = 0; i < ChannelCount && i < items.size(); ++i)
        values[static_cast<std::size_t>(i)] = Currency::fromText(items[i].trimmed(), separator).value_or(Currency());
    return values;
}

QString channelValuesText(const ChannelValues &values)
{
    const QChar separator = RegionalSettings::current().decimalSeparator;
    QStringList items;
    for (const Currency value : values)
        items << value.toString().replace(u'.', separator);
    return items.join(u'|');
}

} // namespace quaylo::settings
