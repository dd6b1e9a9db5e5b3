/*
 * Defines the editor's logging category, which filter rules for quaylo.* also cover.
 */
#include "config-editor/ConfigEditorLog.h"

namespace quaylo {

Q_LOGGING_CATEGORY(lcConfigEditor, "quaylo.config")

} // namespace quaylo
