/*
 * Declares the logging category that the editor's sources write warnings to.
 */
#pragma once

#include <QLoggingCategory>

namespace quaylo {

Q_DECLARE_LOGGING_CATEGORY(lcConfigEditor)

} // namespace quaylo
