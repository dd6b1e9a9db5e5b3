#pragma once

#include "platform/Registry.h"

#include <QByteArrayView>
#include <QString>

namespace quaylo {

// The terminal's settings as a .reg file, the form regedit and quaylo-registry read and write.
// The file holds the password digests, so it is readable by its owner only.
bool exportSettings(platform::Registry &registry, const QString &file, QString &error);
// Applies such a file. Only the terminal's own key is touched: a file naming any other key is
// refused whole before anything is written.
bool importSettings(platform::Registry &registry, const QString &file, QString &error);
// The same for the file's bytes; `file` names it in the error.
bool importSettingsText(platform::Registry &registry, QByteArrayView bytes, const QString &file, QString &error);

} // namespace quaylo
