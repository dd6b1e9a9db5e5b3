#include "protocol/ExchangeRecords.h"

#include "core/RecordIO.h"

namespace quaylo {

namespace {

template <typename E>
E enumAt(const RecordReader &in, qsizetype offset)
{
    return static_cast<E>(in.byteAt(offset));
}

} // namespace

TSessionCostRec TSessionCostRec::noSession()
{
    TSessionCostRec rec;
    rec.CreditLimited = true;
    return rec;
}

QByteArray TSessionCostRec::encode() const
{
    RecordWriter out(Size);
    out.putDouble(0, StartTime);
    out.putCurrency(8, StartCredit);
    out.putBool(16, FreeOfCharge);
    out.putDouble(24, Time);
    out.putCurrency(32, Cost);
    out.putCurrency(40, RestCredit);
    out.putBool(48, CreditLimited);
    out.putCurrency(56, AvailableCredit);
    return out.bytes();
}

TSessionCostRec TSessionCostRec::decode(QByteArrayView bytes)
{
    const RecordReader in(bytes);
    TSessionCostRec rec;
    rec.StartTime = in.doubleAt(0);
    rec.StartCredit = in.currencyAt(8);
    rec.FreeOfCharge = in.boolAt(16);
    rec.Time = in.doubleAt(24);
    rec.Cost = in.currencyAt(32);
    rec.RestCredit = in.currencyAt(40);
    rec.CreditLimited = in.boolAt(48);
    rec.AvailableCredit = in.currencyAt(56);
    return rec;
}

QByteArray TSessionInfoRec::encode() const
{
    RecordWriter out(Size);
    out.putShortString(0, 50, AccountName);
    out.putDouble(56, StartTime);
    out.putDouble(64, Duration);
    out.putBool(72, FreeOfCharge);
    out.putDouble(80, RestTime);
    out.putCurrency(88, StartCredit);
    out.putCurrency(96, RestCredit);
    out.putCurrency(120, SalesTotal);
    out.putCurrency(128, SessionCost);
    out.putCurrency(136, PayTotal);
    return out.bytes();
}

TSessionInfoRec TSessionInfoRec::decode(QByteArrayView bytes)
{
    const RecordReader in(bytes);
    TSessionInfoRec rec;
    rec.AccountName = in.shortStringAt(0, 50);
    rec.StartTime = in.doubleAt(56);
    rec.Duration = in.doubleAt(64);
    rec.FreeOfCharge = in.boolAt(72);
    rec.RestTime = in.doubleAt(80);
    rec.StartCredit = in.currencyAt(88);
    rec.RestCredit = in.currencyAt(96);
    rec.SalesTotal = in.currencyAt(120);
    rec.SessionCost = in.currencyAt(128);
    rec.PayTotal = in.currencyAt(136);
    return rec;
}

QByteArray TUserRec::encode() const
{
    RecordWriter out(Size);
    out.putShortString(0, 50, UserName);
    out.putShortString(51, 50, FirstName);
    out.putShortString(102, 50, LastName);
    out.putDouble(160, Birthday);
    out.putShortString(168, 250, Adress);
    out.putShortString(419, 50, Zip);
    out.putShortString(470, 50, City);
    out.putShortString(521, 50, Phone);
    out.putShortString(572, 100, Mail);
    out.putShortString(673, 50, Password);
    out.putBool(724, ChangePassword);
    return out.bytes();
}

TUserRec TUserRec::decode(QByteArrayView bytes)
{
    const RecordReader in(bytes);
    TUserRec rec;
    rec.UserName = in.shortStringAt(0, 50);
    rec.FirstName = in.shortStringAt(51, 50);
    rec.LastName = in.shortStringAt(102, 50);
    rec.Birthday = in.doubleAt(160);
    rec.Adress = in.shortStringAt(168, 250);
    rec.Zip = in.shortStringAt(419, 50);
    rec.City = in.shortStringAt(470, 50);
    rec.Phone = in.shortStringAt(521, 50);
    rec.Mail = in.shortStringAt(572, 100);
    rec.Password = in.shortStringAt(673, 50);
    rec.ChangePassword = in.boolAt(724);
    return rec;
}

QByteArray TLoginRec::encode() const
{
    RecordWriter out(Size);
    out.putShortString(0, 50, UserName);
    out.putShortString(51, 50, Password);
    return out.bytes();
}

TLoginRec TLoginRec::decode(QByteArrayView bytes)
{
    const RecordReader in(bytes);
    return {in.shortStringAt(0, 50), in.shortStringAt(51, 50)};
}

QByteArray TMessageRec::encode() const
{
    RecordWriter out(Size);
    out.putShortString(52, 38, Recipient);
    out.putShortString(91, 250, Text);
    return out.bytes();
}

TMessageRec TMessageRec::decode(QByteArrayView bytes)
{
    const RecordReader in(bytes);
    return {in.shortStringAt(52, 38), in.shortStringAt(91, 250)};
}

QByteArray TRegistrationRec::encode() const
{
    RecordWriter out(Size);
    out.putShortString(0, 100, Name);
    out.putByte(101, TerminalType);
    out.putShortString(102, 38, Guid);
    return out.bytes();
}

TRegistrationRec TRegistrationRec::decode(QByteArrayView bytes)
{
    const RecordReader in(bytes);
    return {in.shortStringAt(0, 100), enumAt<TRemoteTerminalType>(in, 101), in.shortStringAt(102, 38)};
}

QByteArray TCheckUserData::encode() const
{
    RecordWriter out(Size);
    out.putShortString(0, 50, UserName);
    out.putShortString(51, 50, Password);
    out.putCurrency(104, Credit);
    return out.bytes();
}

TCheckUserData TCheckUserData::decode(QByteArrayView bytes)
{
    const RecordReader in(bytes);
    return {in.shortStringAt(0, 50), in.shortStringAt(51, 50), in.currencyAt(104)};
}

QByteArray TUserCodeCreditRec::encode() const
{
    RecordWriter out(Size);
    out.putShortString(0, 50, Code);
    out.putShortString(51, 50, UserName);
    out.putShortString(102, 50, Password);
    return out.bytes();
}

TUserCodeCreditRec TUserCodeCreditRec::decode(QByteArrayView bytes)
{
    const RecordReader in(bytes);
    return {in.shortStringAt(0, 50), in.shortStringAt(51, 50), in.shortStringAt(102, 50)};
}

QByteArray TAcceptCreditRec::encode() const
{
    RecordWriter out(Size);
    out.putByte(0, PayType);
    out.putCurrency(8, Amount);
    return out.bytes();
}

TAcceptCreditRec TAcceptCreditRec::decode(QByteArrayView bytes)
{
    const RecordReader in(bytes);
    return {enumAt<TPayType>(in, 0), in.currencyAt(8)};
}

QByteArray TQuayloCode::encode() const
{
    RecordWriter out(Size);
    out.putShortString(0, 50, Code);
    out.putCurrency(56, Credit);
    return out.bytes();
}

TQuayloCode TQuayloCode::decode(QByteArrayView bytes)
{
    const RecordReader in(bytes);
    return {in.shortStringAt(0, 50), in.currencyAt(56)};
}

QByteArray TSaleRec::encode() const
{
    RecordWriter out(Size);
    out.putDouble(0, ReceiptDate);
    out.putShortString(8, 100, WareName);
    out.putByte(109, WareType);
    out.putByte(110, PayType);
    out.putInt32(112, WareID);
    out.putInt32(116, Quantity);
    out.putCurrency(120, PercentVAT);
    out.putCurrency(128, Amount);
    out.putCurrency(136, PayAmount);
    return out.bytes();
}

TSaleRec TSaleRec::decode(QByteArrayView bytes)
{
    const RecordReader in(bytes);
    TSaleRec rec;
    rec.ReceiptDate = in.doubleAt(0);
    rec.WareName = in.shortStringAt(8, 100);
    rec.WareType = enumAt<TWareType>(in, 109);
    rec.PayType = enumAt<TPayType>(in, 110);
    rec.WareID = in.int32At(112);
    rec.Quantity = in.int32At(116);
    rec.PercentVAT = in.currencyAt(120);
    rec.Amount = in.currencyAt(128);
    rec.PayAmount = in.currencyAt(136);
    return rec;
}

QByteArray TOrderRec::encode() const
{
    RecordWriter out(Size);
    out.putInt32(0, ProdID);
    out.putInt32(4, Quantity);
    out.putCurrency(8, UnitPrice);
    out.putShortString(16, 100, ProdName);
    out.putCurrency(120, PercentVAT);
    return out.bytes();
}

TOrderRec TOrderRec::decode(QByteArrayView bytes)
{
    const RecordReader in(bytes);
    return {in.int32At(0), in.int32At(4), in.currencyAt(8), in.shortStringAt(16, 100), in.currencyAt(120)};
}

QByteArray TProductRec::encode() const
{
    RecordWriter out(Size);
    out.putInt32(0, ProdID);
    out.putShortString(4, 100, ProdName);
    out.putShortString(105, 100, GrpName);
    out.putCurrency(208, Price);
    out.putCurrency(216, Cost);
    out.putInt32(224, Quantity);
    out.putInt32(228, WarningQuantity);
    out.putCurrency(232, PercentVAT);
    out.putBool(240, Show);
    return out.bytes();
}

TProductRec TProductRec::decode(QByteArrayView bytes)
{
    const RecordReader in(bytes);
    TProductRec rec;
    rec.ProdID = in.int32At(0);
    rec.ProdName = in.shortStringAt(4, 100);
    rec.GrpName = in.shortStringAt(105, 100);
    rec.Price = in.currencyAt(208);
    rec.Cost = in.currencyAt(216);
    rec.Quantity = in.int32At(224);
    rec.WarningQuantity = in.int32At(228);
    rec.PercentVAT = in.currencyAt(232);
    rec.Show = in.boolAt(240);
    return rec;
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

QByteArray TClientRec::encode() const
{
    RecordWriter out(Size);
    out.putShortString(0, 100, Name);
    out.putShortString(101, 38, Identity);
    return out.bytes();
}

TClientRec TClientRec::decode(QByteArrayView bytes)
{
    const RecordReader in(bytes);
    return {in.shortStringAt(0, 100), in.shortStringAt(101, 38)};
}

QByteArray TAppName::encode() const
{
    RecordWriter out(Size);
    out.putShortString(0, 100, Name);
    return out.bytes();
}

TAppName TAppName::decode(QByteArrayView bytes)
{
    return {RecordReader(bytes).shortStringAt(0, 100)};
}

QByteArray TFlatPricingRec::encode() const
{
    RecordWriter out(Size);
    out.putShortString(0, 100, Identifier);
    out.putShortString(101, 255, Name);
    out.putCurrency(360, Price);
    out.putInt32(368, DurationSeconds);
    return out.bytes();
}

TFlatPricingRec TFlatPricingRec::decode(QByteArrayView bytes)
{
    const RecordReader in(bytes);
    return {in.shortStringAt(0, 100), in.shortStringAt(101, 255), in.currencyAt(360), in.int32At(368)};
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
