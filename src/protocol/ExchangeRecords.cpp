#include "protocol/ExchangeRecords.h"

namespace quaylo {

TSessionCostRec TSessionCostRec::noSession()
{
    TSessionCostRec rec;
    rec.CreditLimited = true;
    return rec;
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
