#pragma once

#include "core/RecordIO.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>

namespace quaylo {

// Records of the local link between the kiosk and the terminal service. Each carries a sequence
// number; 0 means "not filled since the link last went down" and the service ignores it.

struct TCtrlAltDelRec
{
    static constexpr qsizetype Size = 8;
    qint32 Sequence = 0;
    bool Lock = false; // switch Ctrl+Alt+Del off

    friend bool operator==(const TCtrlAltDelRec &, const TCtrlAltDelRec &) = default;
};

template <typename Io, RecordOf<TCtrlAltDelRec> Record>
void fields(Io &io, Record &r)
{
    io.field(0, "sequence", r.Sequence);
    io.field(4, "lock", r.Lock);
}

struct TSysSecurityRec
{
    static constexpr qsizetype Size = 376;
    qint32 Sequence = 0;
    qint32 NoShowDrives = 0;
    qint32 DisabledDrives = 0;
    QString UserSID;
    QString SecurityIds;
    bool RestrictedAccount = false;
    qint32 ExecuteByAccountType = 0;

    friend bool operator==(const TSysSecurityRec &, const TSysSecurityRec &) = default;
};

template <typename Io, RecordOf<TSysSecurityRec> Record>
void fields(Io &io, Record &r)
{
    io.field(0, "sequence", r.Sequence);
    io.field(4, "noShowDrives", r.NoShowDrives);
    io.field(8, "disabledDrives", r.DisabledDrives);
    io.text(12, 100, "userSid", r.UserSID);
    io.text(113, 255, "securityIds", r.SecurityIds);
    io.field(369, "restrictedAccount", r.RestrictedAccount);
    io.field(372, "executeByAccountType", r.ExecuteByAccountType);
}

enum TPrintCommand : qint32 { pcPause = 1, pcResume = 2, pcDelete = 3, pcRestart = 4 };

struct TPrintCommandRec
{
    static constexpr qsizetype Size = 524;
    qint32 Sequence = 0;
    QString PrinterName;
    QString UserFilter;
    qint32 JobId = 0;
    qint32 Command = 0;

    friend bool operator==(const TPrintCommandRec &, const TPrintCommandRec &) = default;
};

template <typename Io, RecordOf<TPrintCommandRec> Record>
void fields(Io &io, Record &r)
{
    io.field(0, "sequence", r.Sequence);
    io.text(4, 255, "printerName", r.PrinterName);
    io.text(260, 255, "userFilter", r.UserFilter);
    io.field(516, "jobId", r.JobId);
    io.field(520, "printCommand", r.Command);
}

// The discovered server address, ShortString[255].
inline constexpr qsizetype ServerAddressSize = 256;
QByteArray encodeServerAddress(const QString &address);
QString decodeServerAddress(QByteArrayView bytes);

// What the service could not do for a kiosk (cmdError, service to kiosk), ShortString[255] as well.
inline constexpr qsizetype ServiceErrorSize = 256;
QByteArray encodeServiceError(const QString &text);
QString decodeServiceError(QByteArrayView bytes);

} // namespace quaylo
