#pragma once

#include <QString>

#include <optional>

namespace quaylo {

// One value of a Windows initialisation file, read by that format's rules: section and key
// names match without regard to letter case, the first match counts, blanks around the value
// and one pair of enclosing quotation marks are removed, lines starting with ';' are comments.
// The file is Windows-1252 unless it starts with a UTF-8 or UTF-16 byte-order mark. Nothing when
// the file, the section or the key does not exist.
std::optional<QString> readIniValue(const QString &path, const QString &section, const QString &key);

} // namespace quaylo
