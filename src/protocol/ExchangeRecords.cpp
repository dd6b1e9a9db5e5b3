#include "protocol/ExchangeRecords.h"

#include "core/RecordIO.h"

namespace quaylo {

TSessionCostRec TSessionCostRec::noSession()
{
    TSessionCostRec rec;
    rec.CreditLimited = true;
    return rec;
}

template <typename Io, RecordOf<TSessionCostRec> Record>
void fields(Io &io, Record &r)
{
    io.field(0, r.StartTime);
    io.field(8, r.StartCredit);
    io.field(16, r.FreeOfCharge);
    io.field(24, r.Time);
    io.field(32, r.Cost);
    io.field(40, r.RestCredit);
    io.field(48, r.CreditLimited);
    io.field(56, r.AvailableCredit);
}

QByteArray TSessionCostRec::encode() const
{
    return encodeFields(*this);
}

TSessionCostRec TSessionCostRec::decode(QByteArrayView bytes)
{
    return decodeFields<TSessionCostRec>(bytes);
}

template <typename Io, RecordOf<TSessionInfoRec> Record>
void fields(Io &io, Record &r)
{
    io.text(0, 50, r.AccountName);
    io.field(56, r.StartTime);
    io.field(64, r.Duration);
    io.field(72, r.FreeOfCharge);
    io.field(80, r.RestTime);
    io.field(88, r.StartCredit);
    io.field(96, r.RestCredit);
    io.field(120, r.SalesTotal);
    io.field(128, r.SessionCost);
    io.field(136, r.PayTotal);
}

QByteArray TSessionInfoRec::encode() const
{
    return encodeFields(*this);
}

TSessionInfoRec TSessionInfoRec::decode(QByteArrayView bytes)
{
    return decodeFields<TSessionInfoRec>(bytes);
}

template <typename Io, RecordOf<TUserRec> Record>
void fields(Io &io, Record &r)
{
    io.text(0, 50, r.UserName);
    io.text(51, 50, r.FirstName);
    io.text(102, 50, r.LastName);
    io.field(160, r.Birthday);
    io.text(168, 250, r.Adress);
    io.text(419, 50, r.Zip);
    io.text(470, 50, r.City);
    io.text(521, 50, r.Phone);
    io.text(572, 100, r.Mail);
    io.text(673, 50, r.Password);
    io.field(724, r.ChangePassword);
}

QByteArray TUserRec::encode() const
{
    return encodeFields(*this);
}

TUserRec TUserRec::decode(QByteArrayView bytes)
{
    return decodeFields<TUserRec>(bytes);
}

template <typename Io, RecordOf<TLoginRec> Record>
void fields(Io &io, Record &r)
{
    io.text(0, 50, r.UserName);
    io.text(51, 50, r.Password);
}

QByteArray TLoginRec::encode() const
{
    return encodeFields(*this);
}

TLoginRec TLoginRec::decode(QByteArrayView bytes)
{
    return decodeFields<TLoginRec>(bytes);
}

template <typename Io, RecordOf<TMessageRec> Record>
void fields(Io &io, Record &r)
{
    io.text(52, 38, r.Recipient);
    io.text(91, 250, r.Text);
}

QByteArray TMessageRec::encode() const
{
    return encodeFields(*this);
}

TMessageRec TMessageRec::decode(QByteArrayView bytes)
{
    return decodeFields<TMessageRec>(bytes);
}

template <typename Io, RecordOf<TRegistrationRec> Record>
void fields(Io &io, Record &r)
{
    io.text(0, 100, r.Name);
    io.field(101, r.TerminalType);
    io.text(102, 38, r.Guid);
}

QByteArray TRegistrationRec::encode() const
{
    return encodeFields(*this);
}

TRegistrationRec TRegistrationRec::decode(QByteArrayView bytes)
{
    return decodeFields<TRegistrationRec>(bytes);
}

template <typename Io, RecordOf<TCheckUserData> Record>
void fields(Io &io, Record &r)
{
    io.text(0, 50, r.UserName);
    io.text(51, 50, r.Password);
    io.field(104, r.Credit);
}

QByteArray TCheckUserData::encode() const
{
    return encodeFields(*this);
}

TCheckUserData TCheckUserData::decode(QByteArrayView bytes)
{
    return decodeFields<TCheckUserData>(bytes);
}

template <typename Io, RecordOf<TUserCodeCreditRec> Record>
void fields(Io &io, Record &r)
{
    io.text(0, 50, r.Code);
    io.text(51, 50, r.UserName);
    io.text(102, 50, r.Password);
}

QByteArray TUserCodeCreditRec::encode() const
{
    return encodeFields(*this);
}

TUserCodeCreditRec TUserCodeCreditRec::decode(QByteArrayView bytes)
{
    return decodeFields<TUserCodeCreditRec>(bytes);
}

template <typename Io, RecordOf<TAcceptCreditRec> Record>
void fields(Io &io, Record &r)
{
    io.field(0, r.PayType);
    io.field(8, r.Amount);
}

QByteArray TAcceptCreditRec::encode() const
{
    return encodeFields(*this);
}

TAcceptCreditRec TAcceptCreditRec::decode(QByteArrayView bytes)
{
    return decodeFields<TAcceptCreditRec>(bytes);
}

template <typename Io, RecordOf<TQuayloCode> Record>
void fields(Io &io, Record &r)
{
    io.text(0, 50, r.Code);
    io.field(56, r.Credit);
}

QByteArray TQuayloCode::encode() const
{
    return encodeFields(*this);
}

TQuayloCode TQuayloCode::decode(QByteArrayView bytes)
{
    return decodeFields<TQuayloCode>(bytes);
}

template <typename Io, RecordOf<TSaleRec> Record>
void fields(Io &io, Record &r)
{
    io.field(0, r.ReceiptDate);
    io.text(8, 100, r.WareName);
    io.field(109, r.WareType);
    io.field(110, r.PayType);
    io.field(112, r.WareID);
    io.field(116, r.Quantity);
    io.field(120, r.PercentVAT);
    io.field(128, r.Amount);
    io.field(136, r.PayAmount);
}

QByteArray TSaleRec::encode() const
{
    return encodeFields(*this);
}

TSaleRec TSaleRec::decode(QByteArrayView bytes)
{
    return decodeFields<TSaleRec>(bytes);
}

template <typename Io, RecordOf<TOrderRec> Record>
void fields(Io &io, Record &r)
{
    io.field(0, r.ProdID);
    io.field(4, r.Quantity);
    io.field(8, r.UnitPrice);
    io.text(16, 100, r.ProdName);
    io.field(120, r.PercentVAT);
}

QByteArray TOrderRec::encode() const
{
    return encodeFields(*this);
}

TOrderRec TOrderRec::decode(QByteArrayView bytes)
{
    return decodeFields<TOrderRec>(bytes);
}

template <typename Io, RecordOf<TProductRec> Record>
void fields(Io &io, Record &r)
{
    io.field(0, r.ProdID);
    io.text(4, 100, r.ProdName);
    io.text(105, 100, r.GrpName);
    io.field(208, r.Price);
    io.field(216, r.Cost);
    io.field(224, r.Quantity);
    io.field(228, r.WarningQuantity);
    io.field(232, r.PercentVAT);
    io.field(240, r.Show);
}

QByteArray TProductRec::encode() const
{
    return encodeFields(*this);
}

TProductRec TProductRec::decode(QByteArrayView bytes)
{
    return decodeFields<TProductRec>(bytes);
}

QByteArray TLogHistoryRec::encode() const
{
    QByteArray bytes = Raw.left(Size);
    bytes.append(Size - bytes.size(), '\0');
    return bytes;
}

TLogHistoryRec TLogHistoryRec::decode(QByteArrayView bytes)
{
    TLogHistoryRec rec;
    rec.Raw = bytes.first(std::min(bytes.size(), Size)).toByteArray();
    rec.Raw.append(Size - rec.Raw.size(), '\0');
    return rec;
}

template <typename Io, RecordOf<TClientRec> Record>
void fields(Io &io, Record &r)
{
    io.text(0, 100, r.Name);
    io.text(101, 38, r.Identity);
}

QByteArray TClientRec::encode() const
{
    return encodeFields(*this);
}

TClientRec TClientRec::decode(QByteArrayView bytes)
{
    return decodeFields<TClientRec>(bytes);
}

template <typename Io, RecordOf<TAppName> Record>
void fields(Io &io, Record &r)
{
    io.text(0, 100, r.Name);
}

QByteArray TAppName::encode() const
{
    return encodeFields(*this);
}

TAppName TAppName::decode(QByteArrayView bytes)
{
    return decodeFields<TAppName>(bytes);
}

template <typename Io, RecordOf<TFlatPricingRec> Record>
void fields(Io &io, Record &r)
{
    io.text(0, 100, r.Identifier);
    io.text(101, 255, r.Name);
    io.field(360, r.Price);
    io.field(368, r.DurationSeconds);
}

QByteArray TFlatPricingRec::encode() const
{
    return encodeFields(*this);
}

TFlatPricingRec TFlatPricingRec::decode(QByteArrayView bytes)
{
    return decodeFields<TFlatPricingRec>(bytes);
}

QByteArray encodeCode(const QString &code)
{
    RecordWriter out(CodeSize);
    out.putShortString(0, 50, code);
    return out.bytes();
}

std::optional<QString> decodeCode(QByteArrayView bytes)
{
    if (bytes.size() < CodeSize)
        return std::nullopt;
    return RecordReader(bytes).shortStringAt(0, 50);
}

QByteArray encodeAmount(Currency amount)
{
    RecordWriter out(AmountSize);
    out.putCurrency(0, amount);
    return out.bytes();
}

std::optional<Currency> decodeAmount(QByteArrayView bytes)
{
    if (bytes.size() < AmountSize)
        return std::nullopt;
    return RecordReader(bytes).currencyAt(0);
}

} // namespace quaylo
