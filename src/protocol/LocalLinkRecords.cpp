#include "protocol/LocalLinkRecords.h"

#include "core/RecordIO.h"

namespace quaylo {

QByteArray TCtrlAltDelRec::encode() const
{
    RecordWriter out(Size);
    out.putInt32(0, Sequence);
    out.putBool(4, Lock);
    return out.bytes();
}

TCtrlAltDelRec TCtrlAltDelRec::decode(QByteArrayView bytes)
{
    const RecordReader in(bytes);
    return {in.int32At(0), in.boolAt(4)};
}

QByteArray TSysSecurityRec::encode() const
{
    RecordWriter out(Size);
    out.putInt32(0, Sequence);
    out.putInt32(4, NoShowDrives);
    out.putInt32(8, DisabledDrives);
    out.putShortString(12, 100, UserSID);
    out.putShortString(113, 255, SecurityIds);
    out.putBool(369, RestrictedAccount);
    out.putInt32(372, ExecuteByAccountType);
    return out.bytes();
}

TSysSecurityRec TSysSecurityRec::decode(QByteArrayView bytes)
{
    const RecordReader in(bytes);
    return {in.int32At(0),         in.int32At(4),   in.int32At(8), in.shortStringAt(12, 100), in.shortStringAt(113, 255),
            in.boolAt(369),        in.int32At(372)};
}

QByteArray TPrintCommandRec::encode() const
{
    RecordWriter out(Size);
    out.putInt32(0, Sequence);
    out.putShortString(4, 255, PrinterName);
    out.putShortString(260, 255, UserFilter);
    out.putInt32(516, JobId);
    out.putInt32(520, Command);
    return out.bytes();
}

TPrintCommandRec TPrintCommandRec::decode(QByteArrayView bytes)
{
    const RecordReader in(bytes);
    return {in.int32At(0), in.shortStringAt(4, 255), in.shortStringAt(260, 255), in.int32At(516), in.int32At(520)};
}

QByteArray encodeServerAddress(const QString &address)
{
    RecordWriter out(ServerAddressSize);
    out.putShortString(0, 255, address);
    return out.bytes();
}

QString decodeServerAddress(QByteArrayView bytes)
{
    return RecordReader(bytes).shortStringAt(0, 255);
}

} // namespace quaylo
