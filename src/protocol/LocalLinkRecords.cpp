#include "protocol/LocalLinkRecords.h"

#include "core/RecordIO.h"

namespace quaylo {

template <typename Io, RecordOf<TCtrlAltDelRec> Record>
void fields(Io &io, Record &r)
{
    io.field(0, r.Sequence);
    io.field(4, r.Lock);
}

QByteArray TCtrlAltDelRec::encode() const
{
    return encodeFields(*this);
}

TCtrlAltDelRec TCtrlAltDelRec::decode(QByteArrayView bytes)
{
    return decodeFields<TCtrlAltDelRec>(bytes);
}

template <typename Io, RecordOf<TSysSecurityRec> Record>
void fields(Io &io, Record &r)
{
    io.field(0, r.Sequence);
    io.field(4, r.NoShowDrives);
    io.field(8, r.DisabledDrives);
    io.text(12, 100, r.UserSID);
    io.text(113, 255, r.SecurityIds);
    io.field(369, r.RestrictedAccount);
    io.field(372, r.ExecuteByAccountType);
}

QByteArray TSysSecurityRec::encode() const
{
    return encodeFields(*this);
}

TSysSecurityRec TSysSecurityRec::decode(QByteArrayView bytes)
{
    return decodeFields<TSysSecurityRec>(bytes);
}

template <typename Io, RecordOf<TPrintCommandRec> Record>
void fields(Io &io, Record &r)
{
    io.field(0, r.Sequence);
    io.text(4, 255, r.PrinterName);
    io.text(260, 255, r.UserFilter);
    io.field(516, r.JobId);
    io.field(520, r.Command);
}

QByteArray TPrintCommandRec::encode() const
{
    return encodeFields(*this);
}

TPrintCommandRec TPrintCommandRec::decode(QByteArrayView bytes)
{
    return decodeFields<TPrintCommandRec>(bytes);
}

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
