#pragma once

#include "core/Currency.h"

#include <QString>

#include <array>

namespace quaylo::settings {

// The stored per-channel lists of an acceptor (AllowCoins, ValueCoins, ...): one item per
// channel, channel 1 first, separated by '|'.
inline constexpr int ChannelCount = 16;
using ChannelFlags = std::array<bool, ChannelCount>;
using ChannelValues = std::array<Currency, ChannelCount>;

// "-1" allows a channel, anything else does not; missing items are off.
ChannelFlags readChannelFlags(const QString &text);
QString channelFlagsText(const ChannelFlags &flags);
// Amounts with the regional decimal separator; missing items and ones that are no amount are 0.
ChannelValues readChannelValues(const QString &text);
QString channelValuesText(const ChannelValues &values);

} // namespace quaylo::settings
