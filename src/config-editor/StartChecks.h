#pragma once

#include "config-editor/EditorSystem.h"

namespace quaylo {

// The checks before the editor's window opens, in their order; each failing one names the
// message the editor shows before it ends.
enum class StartCheck { Passed = 0, KioskRunning = 19, NotAdministrator = 16, NotWritable = 42 };

StartCheck runStartChecks(EditorSystem &system);

// Whether the settings store takes a value: a test value written into the Run key and deleted again.
bool settingsStoreWritable(platform::Registry &registry);

} // namespace quaylo
