#pragma once

#include <QString>

namespace quaylo {

// MD5 digest of the text's Windows-1252 bytes as 32 lower-case hexadecimal digits.
QString md5Hex(const QString &text);

} // namespace quaylo
