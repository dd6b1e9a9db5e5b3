#include "core/Md5.h"

#include "core/Windows1252.h"

#include <QCryptographicHash>

namespace quaylo {

QString md5Hex(const QString &text)
{
    const QByteArray digest = QCryptographicHash::hash(toWindows1252(text), QCryptographicHash::Md5);
    return QString::fromLatin1(digest.toHex());
}

} // namespace quaylo

namespace quaylo {

bool passwordMatchesDigest(const QString &entry, const QString &storedDigest)
{
    const QString trimmed = entry.trimmed();
    return fitsWindows1252(trimmed) && md5Hex(trimmed) == storedDigest.trimmed();
}

} // namespace quaylo
