#pragma once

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

    QByteArray encode() const;
    static TCtrlAltDelRec decode(QByteArrayView bytes);
    friend bool operator==(const TCtrlAltDelRec &, const TCtrlAltDelRec &) = default;
};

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

    QByteArray encode() const;
    static TSysSecurityRec decode(QByteArrayView bytes);
    friend bool operator==(const TSysSecurityRec &, const TSysSecurityRec &) = default;
};

enum TPrintCommand : qint32 { pcPause = 1, pcResume = 2, pcDelete = 3, pcRestart = 4 };

struct TPrintCommandRec
{
    static constexpr qsizetype Size = 524;
    qint32 Sequence = 0;
    QString PrinterName;
    QString UserFilter;
    qint32 JobId = 0;
    qint32 Command = 0;

    QByteArray encode() const;
    static TPrintCommandRec decode(QByteArrayView bytes);
    friend bool operator==(const TPrintCommandRec &, const TPrintCommandRec &) = default;
};

// The discovered server address, ShortString[255].
inline constexpr qsizetype ServerAddressSize = 256;
QByteArray encodeServerAddress(const QString &address);
QString decodeServerAddress(QByteArrayView bytes);

// What the service could not do for a kiosk (cmdError, service to kiosk), ShortString[255] as well.
inline constexpr qsizetype ServiceErrorSize = 256;
QByteArray encodeServiceError(const QString &text);
QString decodeServiceError(QByteArrayView bytes);

} // namespace quaylo
