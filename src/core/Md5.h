#pragma once

#include <QString>

namespace quaylo {

// MD5 digest of the text's Windows-1252 bytes as 32 lower-case hexadecimal digits.
QString md5Hex(const QString &text);

// The administrator's password check: the digest of the entry without its surrounding blanks
// equals the stored digest without its own (exactly, so a digest stored in capitals never matches).
// An entry with characters the digest's code page cannot hold never matches: they would all hash
// as '?', and any text of the same length would pass.
bool passwordMatchesDigest(const QString &entry, const QString &storedDigest);

} // namespace quaylo
