#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quaylo {

// Enumerations shared by the exchange records, the profile and the components. Each travels as
// one byte holding its ordinal, so the order of the values is fixed.

enum TSessionType : std::uint8_t { stNone, stPostpaid, stPrepaid, stUser, stCode, stEmployee, stGuest };
enum TBreakType : std::uint8_t { btNone, btPause, btService };
enum TSystemActionType : std::uint8_t { satNone, satShutdown, satRestart, satLogOff, satCloseClient };
enum TRemoteTerminalType : std::uint8_t { ttSiteTerminal, ttPrepaidPinKiosk };
enum TWareType : std::uint8_t {
    wtProduct, wtCode, wtPrint, wtCredit, wtMinutes, wtApplication, wtUrl, wtAnother, wtCreditTransfer
};
enum TPayType : std::uint8_t { ptCash, ptCredit, ptDebit, ptMachineCash, ptCode, ptPayPal };
enum TvnError : std::uint8_t {
    errNone, errIncorrectUserName, errIncorrectPassword, errIncorrectCode, errNoMinCredit, errZeroCredit,
    errDisabledAccount, errExpiredAccount, errAccountInUse, errClientInUse, errDisabledService,
    errDataSetNotFound, errGuidInUse, errConnection, errRegistration, errNoSession, errNotAvailableSession,
    errNoMinCodeCredit, errZeroCodeCredit, errDisabledCodeAccount, errExpiredCodeAccount,
    errCodeAccountInUse, errUserNameExists
};

// The prepaid kinds consume a credit; the others accumulate an amount due.
constexpr bool isPrepaidSession(TSessionType type)
{
    return type == stPrepaid || type == stUser || type == stCode;
}

template <typename E> struct EnumNames;

#define QUAYLO_ENUM_NAMES(Type, ...)                                                                   \
    template <> struct EnumNames<Type>                                                                 \
    {                                                                                                  \
        static constexpr std::array names = {__VA_ARGS__};                                             \
    }

QUAYLO_ENUM_NAMES(TSessionType, "stNone", "stPostpaid", "stPrepaid", "stUser", "stCode", "stEmployee", "stGuest");
QUAYLO_ENUM_NAMES(TBreakType, "btNone", "btPause", "btService");
QUAYLO_ENUM_NAMES(TSystemActionType, "satNone", "satShutdown", "satRestart", "satLogOff", "satCloseClient");
QUAYLO_ENUM_NAMES(TRemoteTerminalType, "ttSiteTerminal", "ttPrepaidPinKiosk");
QUAYLO_ENUM_NAMES(TWareType, "wtProduct", "wtCode", "wtPrint", "wtCredit", "wtMinutes", "wtApplication", "wtUrl",
                  "wtAnother", "wtCreditTransfer");
QUAYLO_ENUM_NAMES(TPayType, "ptCash", "ptCredit", "ptDebit", "ptMachineCash", "ptCode", "ptPayPal");
QUAYLO_ENUM_NAMES(TvnError, "errNone", "errIncorrectUserName", "errIncorrectPassword", "errIncorrectCode",
                  "errNoMinCredit", "errZeroCredit", "errDisabledAccount", "errExpiredAccount", "errAccountInUse",
                  "errClientInUse", "errDisabledService", "errDataSetNotFound", "errGuidInUse", "errConnection",
                  "errRegistration", "errNoSession", "errNotAvailableSession", "errNoMinCodeCredit",
                  "errZeroCodeCredit", "errDisabledCodeAccount", "errExpiredCodeAccount", "errCodeAccountInUse",
                  "errUserNameExists");

#undef QUAYLO_ENUM_NAMES

template <typename E> constexpr std::size_t enumCount()
{
    return EnumNames<E>::names.size();
}

// The design name of a value ("stCode"); a byte outside the enumeration reads as its number.
template <typename E> QString enumName(E value)
{
    const auto index = static_cast<std::size_t>(value);
    if (index < EnumNames<E>::names.size())
        return QString::fromLatin1(EnumNames<E>::names[index]);
    return QString::number(index);
}

// Accepts the design name ("stCode") or the ordinal ("4").
template <typename E> std::optional<E> enumFromName(QStringView text)
{
    const auto &names = EnumNames<E>::names;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (text.compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0)
            return static_cast<E>(i);
    }
    bool ok = false;
    const uint ordinal = text.toUInt(&ok);
    if (ok && ordinal < names.size())
        return static_cast<E>(ordinal);
    return std::nullopt;
}

} // namespace quaylo
