#pragma once

#include <QString>
#include <QStringList>

namespace quaylo {

// Whether a job was submitted from this computer, by the machine name the spooler gives it: with
// any leading path part removed, a dotted IPv4 address equal to one of this computer's addresses,
// or a name equal to the computer's name (letter case aside); "localhost" and "::1" always are.
// Only parts of one to three digits up to 255 make an address; anything else is compared as a
// name, so no text from the spooler can fail the test.
bool submittedFromThisComputer(const QString &machine, const QStringList &localAddresses, const QString &computerName);

} // namespace quaylo
