#include "protocol/LocalLinkRecords.h"

namespace quaylo {

namespace {

// A record that is one ShortString[255].
QByteArray encodeShortText(const QString &text)
{
    RecordWriter out(ServerAddressSize);
    out.putShortString(0, 255, text);
    return out.bytes();
}

QString decodeShortText(QByteArrayView bytes)
{
    return RecordReader(bytes).shortStringAt(0, 255);
}

static_assert(ServerAddressSize == ServiceErrorSize);

} // namespace

QByteArray encodeServerAddress(const QString &address)
{
    return encodeShortText(address);
}

QString decodeServerAddress(QByteArrayView bytes)
{
    return decodeShortText(bytes);
}

QByteArray encodeServiceError(const QString &text)
{
    return encodeShortText(text);
}

QString decodeServiceError(QByteArrayView bytes)
{
    return decodeShortText(bytes);
}

} // namespace quaylo
