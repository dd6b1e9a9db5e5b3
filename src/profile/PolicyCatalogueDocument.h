#pragma once

#include "policies/PolicyCatalogue.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace quaylo {

inline constexpr char PolicyCatalogueRootElement[] = "swconfig";

class PolicyCatalogueError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The built-in catalogue of policy checks, as stored (Windows-1252) and as lines of text.
QByteArray builtInPolicyCatalogueBytes();
QStringList builtInPolicyCatalogueLines();

// Reads a catalogue document: `swconfig` in the profile's namespace, its checks, keys and values.
// Throws PolicyCatalogueError when it is not one.
policies::PolicyCatalogue readPolicyCatalogue(const QString &text);

} // namespace quaylo
