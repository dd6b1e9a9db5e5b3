#pragma once

#include <QString>

namespace quaylo {

// MD5 digest of the text's Windows-1252 bytes as 32 lower-case hexadecimal digits.
QString md5Hex(const QString &text);

// The administrator's password check: the digest of the entry without its surrounding blanks
// equals the stored digest without its own (exactly, so a digest stored in capitals never matches).
bool passwordMatchesDigest(const QString &entry, const QString &storedDigest);

} // namespace quaylo
