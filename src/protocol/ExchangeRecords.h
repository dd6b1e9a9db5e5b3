#pragma once

#include "core/Currency.h"
#include "core/DateTime.h"
#include "core/Enumerations.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

namespace quaylo {

// The fixed-layout records exchanged with the management server. Each has its wire Size,
// encode() (all-zero buffer, fields stored, texts cut to their capacity) and decode() (reads
// the fields of the first Size bytes; missing bytes read as zero, so any input is safe).

struct TSessionCostRec
{
    static constexpr qsizetype Size = 64;
    TDateTime StartTime = 0;
    Currency StartCredit;
    bool FreeOfCharge = false;
    TDateTime Time = 0;
    Currency Cost;
    Currency RestCredit;
    bool CreditLimited = false;
    Currency AvailableCredit;

    // The terminal's copy while no session runs: all zero, credit-limited.
    static TSessionCostRec noSession();
    QByteArray encode() const;
    static TSessionCostRec decode(QByteArrayView bytes);
    friend bool operator==(const TSessionCostRec &, const TSessionCostRec &) = default;
};

struct TSessionInfoRec
{
    static constexpr qsizetype Size = 144;
    QString AccountName;
    TDateTime StartTime = 0;
    TDateTime Duration = 0;
    bool FreeOfCharge = false;
    TDateTime RestTime = 0;
    Currency StartCredit;
    Currency RestCredit;
    Currency SalesTotal;
    Currency SessionCost;
    Currency PayTotal;

    QByteArray encode() const;
    static TSessionInfoRec decode(QByteArrayView bytes);
    friend bool operator==(const TSessionInfoRec &, const TSessionInfoRec &) = default;
};

struct TUserRec
{
    static constexpr qsizetype Size = 728;
    QString UserName;
    QString FirstName;
    QString LastName;
    TDateTime Birthday = 0;
    QString Adress;
    QString Zip;
    QString City;
    QString Phone;
    QString Mail;
    QString Password;
    bool ChangePassword = false;

    QByteArray encode() const;
    static TUserRec decode(QByteArrayView bytes);
    friend bool operator==(const TUserRec &, const TUserRec &) = default;
};

struct TLoginRec
{
    static constexpr qsizetype Size = 102;
    QString UserName;
    QString Password;

    QByteArray encode() const;
    static TLoginRec decode(QByteArrayView bytes);
    friend bool operator==(const TLoginRec &, const TLoginRec &) = default;
};

struct TMessageRec
{
    static constexpr qsizetype Size = 342;
    QString Recipient;
    QString Text;

    QByteArray encode() const;
    static TMessageRec decode(QByteArrayView bytes);
    friend bool operator==(const TMessageRec &, const TMessageRec &) = default;
};

struct TRegistrationRec
{
    static constexpr qsizetype Size = 141;
    QString Name;
    TRemoteTerminalType TerminalType = ttSiteTerminal;
    QString Guid;

    QByteArray encode() const;
    static TRegistrationRec decode(QByteArrayView bytes);
    friend bool operator==(const TRegistrationRec &, const TRegistrationRec &) = default;
};

struct TCheckUserData
{
    static constexpr qsizetype Size = 112;
    QString UserName;
    QString Password;
    Currency Credit;

    QByteArray encode() const;
    static TCheckUserData decode(QByteArrayView bytes);
    friend bool operator==(const TCheckUserData &, const TCheckUserData &) = default;
};

struct TUserCodeCreditRec
{
    static constexpr qsizetype Size = 153;
    QString Code;
    QString UserName;
    QString Password;

    QByteArray encode() const;
    static TUserCodeCreditRec decode(QByteArrayView bytes);
    friend bool operator==(const TUserCodeCreditRec &, const TUserCodeCreditRec &) = default;
};

struct TAcceptCreditRec
{
    static constexpr qsizetype Size = 16;
    TPayType PayType = ptCash;
    Currency Amount;

    QByteArray encode() const;
    static TAcceptCreditRec decode(QByteArrayView bytes);
    friend bool operator==(const TAcceptCreditRec &, const TAcceptCreditRec &) = default;
};

struct TQuayloCode
{
    static constexpr qsizetype Size = 64;
    QString Code;
    Currency Credit;

    QByteArray encode() const;
    static TQuayloCode decode(QByteArrayView bytes);
    friend bool operator==(const TQuayloCode &, const TQuayloCode &) = default;
};

struct TSaleRec
{
    static constexpr qsizetype Size = 144;
    TDateTime ReceiptDate = 0;
    QString WareName;
    TWareType WareType = wtProduct;
    TPayType PayType = ptCash;
    qint32 WareID = 0;
    qint32 Quantity = 0;
    Currency PercentVAT;
    Currency Amount;
    Currency PayAmount;

    QByteArray encode() const;
    static TSaleRec decode(QByteArrayView bytes);
    friend bool operator==(const TSaleRec &, const TSaleRec &) = default;
};

struct TOrderRec
{
    static constexpr qsizetype Size = 128;
    qint32 ProdID = 0;
    qint32 Quantity = 0;
    Currency UnitPrice;
    QString ProdName;
    Currency PercentVAT;

    QByteArray encode() const;
    static TOrderRec decode(QByteArrayView bytes);
    friend bool operator==(const TOrderRec &, const TOrderRec &) = default;
};

struct TProductRec
{
    static constexpr qsizetype Size = 248;
    qint32 ProdID = 0;
    QString ProdName;
    QString GrpName;
    Currency Price;
    Currency Cost;
    qint32 Quantity = 0;
    qint32 WarningQuantity = 0;
    Currency PercentVAT;
    bool Show = false;

    QByteArray encode() const;
    static TProductRec decode(QByteArrayView bytes);
    friend bool operator==(const TProductRec &, const TProductRec &) = default;
};

// A past session of an account; the terminal only splits the list, so the bytes are kept as they came.
struct TLogHistoryRec
{
    static constexpr qsizetype Size = 56;
    QByteArray Raw;

    QByteArray encode() const;
    static TLogHistoryRec decode(QByteArrayView bytes);
    friend bool operator==(const TLogHistoryRec &, const TLogHistoryRec &) = default;
};

struct TClientRec
{
    static constexpr qsizetype Size = 140;
    QString Name;
    QString Identity;

    QByteArray encode() const;
    static TClientRec decode(QByteArrayView bytes);
    friend bool operator==(const TClientRec &, const TClientRec &) = default;
};

struct TAppName
{
    static constexpr qsizetype Size = 101;
    QString Name;

    QByteArray encode() const;
    static TAppName decode(QByteArrayView bytes);
    friend bool operator==(const TAppName &, const TAppName &) = default;
};

struct TFlatPricingRec
{
    static constexpr qsizetype Size = 376;
    QString Identifier;
    QString Name;
    Currency Price;
    qint32 DurationSeconds = 0;

    QByteArray encode() const;
    static TFlatPricingRec decode(QByteArrayView bytes);
    friend bool operator==(const TFlatPricingRec &, const TFlatPricingRec &) = default;
};

using TSaleList = QList<TSaleRec>;
using TOrderList = QList<TOrderRec>;
using TProductList = QList<TProductRec>;
using TLogHistoryList = QList<TLogHistoryRec>;
using TClientList = QList<TClientRec>;
using TAppNameList = QList<TAppName>;
using TFlatPricingList = QList<TFlatPricingRec>;

// A record from a payload; nothing when the payload is shorter than the record. Bytes after the
// record are ignored.
template <typename Record>
std::optional<Record> decodeRecord(QByteArrayView bytes)
{
    if (bytes.size() < Record::Size)
        return std::nullopt;
    return Record::decode(bytes.first(Record::Size));
}

// A list payload: as many whole elements as fit; bytes that make no whole element are ignored.
template <typename Record>
QList<Record> decodeList(QByteArrayView bytes)
{
    QList<Record> list;
    const qsizetype count = bytes.size() / Record::Size;
    list.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        list.append(Record::decode(bytes.sliced(i * Record::Size, Record::Size)));
    return list;
}

template <typename Record>
QByteArray encodeList(const QList<Record> &list)
{
    QByteArray bytes;
    bytes.reserve(list.size() * Record::Size);
    for (const Record &element : list)
        bytes.append(element.encode());
    return bytes;
}

// Plain values: a prepaid code as ShortString[50], an amount as one Currency.
inline constexpr qsizetype CodeSize = 51;
inline constexpr qsizetype AmountSize = 8;
QByteArray encodeCode(const QString &code);
std::optional<QString> decodeCode(QByteArrayView bytes);
QByteArray encodeAmount(Currency amount);
std::optional<Currency> decodeAmount(QByteArrayView bytes);

} // namespace quaylo
