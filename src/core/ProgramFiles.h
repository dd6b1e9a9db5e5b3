#pragma once

#include <QString>

namespace quaylo {

// Where a program's companion files lie. A build tree and Windows keep them beside the program;
// an installed Linux tree keeps the programs in <prefix>/bin, the helpers in
// <prefix>/libexec/quaylo and the data in <prefix>/share/quaylo. What lies beside the program wins.

// A data folder ("Languages", "ConfigLanguages", "Terms").
QString ProgramDataFolder(const QString &name);
// A helper program (the shutdown helper).
QString ProgramHelperFile(const QString &fileName);

// The same for a program in `programFolder` (tests).
QString ProgramDataFolder(const QString &programFolder, const QString &name);
QString ProgramHelperFile(const QString &programFolder, const QString &fileName);

} // namespace quaylo
