#pragma once

#include <QString>

namespace quaylo {

// The window rules' pattern match, for file names, captions and class names. Both sides are
// trimmed and compared without letter case; '*' stands for any run of characters, every other
// character for itself. The value matches when taking out every occurrence of the pattern (leftmost
// first, longest) leaves nothing, so "AB" also matches "ABAB". An empty pattern matches only an
// empty value.
bool wildcardMatch(const QString &pattern, const QString &value);

} // namespace quaylo
