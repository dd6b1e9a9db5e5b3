#pragma once

#include "core/Currency.h"
#include "core/DateTime.h"
#include "core/Enumerations.h"
#include "core/RecordIO.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

namespace quaylo {

// The fixed-layout records exchanged with the management server: each has its wire Size and its
// fields() next to it, for encodeRecord() and decodeRecord<R>() (core/RecordIO.h).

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
    friend bool operator==(const TSessionCostRec &, const TSessionCostRec &) = default;
};

template <typename Io, RecordOf<TSessionCostRec> Record>
void fields(Io &io, Record &r)
{
    io.date(0, "startTime", r.StartTime);
    io.field(8, "startCredit", r.StartCredit);
    io.field(16, "freeOfCharge", r.FreeOfCharge);
    io.duration(24, "timeSeconds", r.Time);
    io.field(32, "cost", r.Cost);
    io.field(40, "restCredit", r.RestCredit);
    io.field(48, "creditLimited", r.CreditLimited);
    io.field(56, "availableCredit", r.AvailableCredit);
}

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

    friend bool operator==(const TSessionInfoRec &, const TSessionInfoRec &) = default;
};

template <typename Io, RecordOf<TSessionInfoRec> Record>
void fields(Io &io, Record &r)
{
    io.text(0, 50, "accountName", r.AccountName);
    io.date(56, "startTime", r.StartTime);
    io.duration(64, "durationSeconds", r.Duration);
    io.field(72, "freeOfCharge", r.FreeOfCharge);
    io.duration(80, "restTimeSeconds", r.RestTime);
    io.field(88, "startCredit", r.StartCredit);
    io.field(96, "restCredit", r.RestCredit);
    io.field(120, "salesTotal", r.SalesTotal);
    io.field(128, "sessionCost", r.SessionCost);
    io.field(136, "payTotal", r.PayTotal);
}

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

    friend bool operator==(const TUserRec &, const TUserRec &) = default;
};

template <typename Io, RecordOf<TUserRec> Record>
void fields(Io &io, Record &r)
{
    io.text(0, 50, "userName", r.UserName);
    io.text(51, 50, "firstName", r.FirstName);
    io.text(102, 50, "lastName", r.LastName);
    io.date(160, "birthday", r.Birthday);
    io.text(168, 250, "adress", r.Adress);
    io.text(419, 50, "zip", r.Zip);
    io.text(470, 50, "city", r.City);
    io.text(521, 50, "phone", r.Phone);
    io.text(572, 100, "mail", r.Mail);
    io.secret(673, 50, "password", r.Password);
    io.field(724, "changePassword", r.ChangePassword);
}

struct TLoginRec
{
    static constexpr qsizetype Size = 102;
    QString UserName;
    QString Password;

    friend bool operator==(const TLoginRec &, const TLoginRec &) = default;
};

template <typename Io, RecordOf<TLoginRec> Record>
void fields(Io &io, Record &r)
{
    io.text(0, 50, "userName", r.UserName);
    io.secret(51, 50, "password", r.Password);
}

struct TMessageRec
{
    static constexpr qsizetype Size = 342;
    QString Recipient;
    QString Text;

    friend bool operator==(const TMessageRec &, const TMessageRec &) = default;
};

template <typename Io, RecordOf<TMessageRec> Record>
void fields(Io &io, Record &r)
{
    io.text(52, 38, "recipient", r.Recipient);
    io.text(91, 250, "text", r.Text);
}

struct TRegistrationRec
{
    static constexpr qsizetype Size = 141;
    QString Name;
    TRemoteTerminalType TerminalType = ttSiteTerminal;
    QString Guid;

    friend bool operator==(const TRegistrationRec &, const TRegistrationRec &) = default;
};

template <typename Io, RecordOf<TRegistrationRec> Record>
void fields(Io &io, Record &r)
{
    io.text(0, 100, "name", r.Name);
    io.field(101, "terminalType", r.TerminalType);
    io.text(102, 38, "guid", r.Guid);
}

struct TCheckUserData
{
    static constexpr qsizetype Size = 112;
    QString UserName;
    QString Password;
    Currency Credit;

    friend bool operator==(const TCheckUserData &, const TCheckUserData &) = default;
};

template <typename Io, RecordOf<TCheckUserData> Record>
void fields(Io &io, Record &r)
{
    io.text(0, 50, "userName", r.UserName);
    io.secret(51, 50, "password", r.Password);
    io.field(104, "credit", r.Credit);
}

struct TUserCodeCreditRec
{
    static constexpr qsizetype Size = 153;
    QString Code;
    QString UserName;
    QString Password;

    friend bool operator==(const TUserCodeCreditRec &, const TUserCodeCreditRec &) = default;
};

template <typename Io, RecordOf<TUserCodeCreditRec> Record>
void fields(Io &io, Record &r)
{
    io.text(0, 50, "code", r.Code);
    io.text(51, 50, "userName", r.UserName);
    io.secret(102, 50, "password", r.Password);
}

struct TAcceptCreditRec
{
    static constexpr qsizetype Size = 16;
    TPayType PayType = ptCash;
    Currency Amount;

    friend bool operator==(const TAcceptCreditRec &, const TAcceptCreditRec &) = default;
};

template <typename Io, RecordOf<TAcceptCreditRec> Record>
void fields(Io &io, Record &r)
{
    io.field(0, "payType", r.PayType);
    io.field(8, "amount", r.Amount);
}

struct TQuayloCode
{
    static constexpr qsizetype Size = 64;
    QString Code;
    Currency Credit;

    friend bool operator==(const TQuayloCode &, const TQuayloCode &) = default;
};

template <typename Io, RecordOf<TQuayloCode> Record>
void fields(Io &io, Record &r)
{
    io.text(0, 50, "code", r.Code);
    io.field(56, "credit", r.Credit);
}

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

    friend bool operator==(const TSaleRec &, const TSaleRec &) = default;
};

template <typename Io, RecordOf<TSaleRec> Record>
void fields(Io &io, Record &r)
{
    io.date(0, "receiptDate", r.ReceiptDate);
    io.text(8, 100, "wareName", r.WareName);
    io.field(109, "wareType", r.WareType);
    io.field(110, "payType", r.PayType);
    io.field(112, "wareId", r.WareID);
    io.field(116, "quantity", r.Quantity);
    io.field(120, "percentVat", r.PercentVAT);
    io.field(128, "amount", r.Amount);
    io.field(136, "payAmount", r.PayAmount);
}

struct TOrderRec
{
    static constexpr qsizetype Size = 128;
    qint32 ProdID = 0;
    qint32 Quantity = 0;
    Currency UnitPrice;
    QString ProdName;
    Currency PercentVAT;

    friend bool operator==(const TOrderRec &, const TOrderRec &) = default;
};

template <typename Io, RecordOf<TOrderRec> Record>
void fields(Io &io, Record &r)
{
    io.field(0, "prodId", r.ProdID);
    io.field(4, "quantity", r.Quantity);
    io.field(8, "unitPrice", r.UnitPrice);
    io.text(16, 100, "prodName", r.ProdName);
    io.field(120, "percentVat", r.PercentVAT);
}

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

    friend bool operator==(const TProductRec &, const TProductRec &) = default;
};

template <typename Io, RecordOf<TProductRec> Record>
void fields(Io &io, Record &r)
{
    io.field(0, "prodId", r.ProdID);
    io.text(4, 100, "prodName", r.ProdName);
    io.text(105, 100, "grpName", r.GrpName);
    io.field(208, "price", r.Price);
    io.field(216, "cost", r.Cost);
    io.field(224, "quantity", r.Quantity);
    io.field(228, "warningQuantity", r.WarningQuantity);
    io.field(232, "percentVat", r.PercentVAT);
    io.field(240, "show", r.Show);
}

// A past session of an account; the terminal only splits the list, so the bytes are kept as they came.
struct TLogHistoryRec
{
    static constexpr qsizetype Size = 56;
    QByteArray Raw;

    friend bool operator==(const TLogHistoryRec &, const TLogHistoryRec &) = default;
};

template <typename Io, RecordOf<TLogHistoryRec> Record>
void fields(Io &io, Record &r)
{
    io.raw(0, TLogHistoryRec::Size, "raw", r.Raw);
}

struct TClientRec
{
    static constexpr qsizetype Size = 140;
    QString Name;
    QString Identity;

    friend bool operator==(const TClientRec &, const TClientRec &) = default;
};

template <typename Io, RecordOf<TClientRec> Record>
void fields(Io &io, Record &r)
{
    io.text(0, 100, "name", r.Name);
    io.text(101, 38, "identity", r.Identity);
}

struct TAppName
{
    static constexpr qsizetype Size = 101;
    QString Name;

    friend bool operator==(const TAppName &, const TAppName &) = default;
};

template <typename Io, RecordOf<TAppName> Record>
void fields(Io &io, Record &r)
{
    io.text(0, 100, "name", r.Name);
}

struct TFlatPricingRec
{
    static constexpr qsizetype Size = 376;
    QString Identifier;
    QString Name;
    Currency Price;
    qint32 DurationSeconds = 0;

    friend bool operator==(const TFlatPricingRec &, const TFlatPricingRec &) = default;
};

template <typename Io, RecordOf<TFlatPricingRec> Record>
void fields(Io &io, Record &r)
{
    io.text(0, 100, "identifier", r.Identifier);
    io.text(101, 255, "name", r.Name);
    io.field(360, "price", r.Price);
    io.field(368, "durationSeconds", r.DurationSeconds);
}

using TSaleList = QList<TSaleRec>;
using TOrderList = QList<TOrderRec>;
using TProductList = QList<TProductRec>;
using TLogHistoryList = QList<TLogHistoryRec>;
using TClientList = QList<TClientRec>;
using TAppNameList = QList<TAppName>;
using TFlatPricingList = QList<TFlatPricingRec>;

// A record from a payload; nothing when the payload is shorter than the record. Bytes after the
// record are ignored.
template <WireRecord Record>
std::optional<Record> decodePayload(QByteArrayView bytes)
{
    if (bytes.size() < Record::Size)
        return std::nullopt;
    return decodeRecord<Record>(bytes);
}

// A list payload: as many whole elements as fit; bytes that make no whole element are ignored.
template <WireRecord Record>
QList<Record> decodeList(QByteArrayView bytes)
{
    QList<Record> list;
    const qsizetype count = bytes.size() / Record::Size;
    list.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        list.append(decodeRecord<Record>(bytes.sliced(i * Record::Size, Record::Size)));
    return list;
}

template <WireRecord Record>
QByteArray encodeList(const QList<Record> &list)
{
    QByteArray bytes;
    bytes.reserve(list.size() * Record::Size);
    for (const Record &element : list)
        bytes.append(encodeRecord(element));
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
