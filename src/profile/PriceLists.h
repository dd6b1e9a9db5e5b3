#pragma once

#include "core/Currency.h"
#include "core/DateTime.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace quaylo {

// Days of the week as a set: bit 0 Monday ... bit 6 Sunday.
enum TWeekDay : std::uint8_t { wdMonday, wdTuesday, wdWednesday, wdThursday, wdFriday, wdSaturday, wdSunday };
using TWeekDays = std::uint8_t;
inline constexpr TWeekDays AllWeekDays = 0x7F;
constexpr TWeekDays weekDaySet(TWeekDay day)
{
    return static_cast<TWeekDays>(1U << day);
}

enum TPricingType : std::uint8_t { ptBasic, ptBulk };

// What session time costs. The terminal only keeps these lists with its profile; the
// management server does all pricing.

struct TBasicPricingItem
{
    Currency HourRate;           // price of 60 minutes
    std::uint32_t RoundEvery = 0; // billing step in minutes
    friend bool operator==(const TBasicPricingItem &, const TBasicPricingItem &) = default;
};

struct TBulkPricingItem
{
    qint32 BlockTime = 0; // minutes in the block
    Currency BlockRate;   // price of the block
    friend bool operator==(const TBulkPricingItem &, const TBulkPricingItem &) = default;
};

struct TPricingItem
{
    TBasicPricingItem BasicPricingItem;
    std::vector<TBulkPricingItem> BulkPricingItems;
    TPricingType PricingType = ptBasic;
    friend bool operator==(const TPricingItem &, const TPricingItem &) = default;
};

// A zone: its own tariff at a time of day on chosen weekdays.
class TDayPricingItem : public TPricingItem
{
public:
    TTime StartTime() const { return m_startTime; }
    TTime EndTime() const { return m_endTime; }
    // Both setters drop the milliseconds.
    void setStartTime(TTime time) { m_startTime = datetime::withoutMilliseconds(time); }
    void setEndTime(TTime time) { m_endTime = datetime::withoutMilliseconds(time); }
    TWeekDays WeekDays = 0;
    friend bool operator==(const TDayPricingItem &, const TDayPricingItem &) = default;

private:
    TTime m_startTime = 0;
    TTime m_endTime = 0;
};

struct TSessionPricing
{
    bool Billable = true;
    Currency MinPrice;
    Currency BasicFee;
    TPricingItem DefaultPricing;
    std::vector<TDayPricingItem> DayPricing;
    friend bool operator==(const TSessionPricing &, const TSessionPricing &) = default;
};

struct TAppPricingItem
{
    QString FileName;
    bool Billable = false;
    Currency OncePrice; // charged once for starting the application
    friend bool operator==(const TAppPricingItem &, const TAppPricingItem &) = default;
};

struct TAppPricing
{
    std::vector<TAppPricingItem> Items;
    TAppPricingItem DefaultItem;
    bool NeedConfirmation = false;
    bool Billable = false;
    friend bool operator==(const TAppPricing &, const TAppPricing &) = default;
};

} // namespace quaylo
