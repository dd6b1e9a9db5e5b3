#pragma once

#include "core/RegionalSettings.h"
#include "profile/ProfileSections.h"

#include <QString>

#include <stdexcept>

namespace quaylo {

// The text is not a profile document: not well-formed, or another root element or namespace.
struct ProfileReadError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Reads a profile document into a new tree. Every value is assigned: missing or unreadable values
// take their reader defaults, lists hold exactly the document's items.
TMervane readProfile(const QString &text, const RegionalSettings &regional);

// Writes a tree as a profile document: declaration, root with both namespaces and the version,
// every value in document order, one tab per level, CR LF line ends.
QString writeProfile(const TMervane &tree, const RegionalSettings &regional);

} // namespace quaylo
