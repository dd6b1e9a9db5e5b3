#pragma once

#include "core/RegionalSettings.h"
#include "profile/ProfileSections.h"

#include <QString>

namespace quaylo {

// The profile before the first one arrives: every reader default, and the default search address.
TMervane startupProfile();
// The profile that replaces one that cannot be read.
TMervane defaultProfile();

// The two as documents, in the given regional forms.
QString startupProfileText(const RegionalSettings &regional);
QString defaultProfileText(const RegionalSettings &regional);

} // namespace quaylo
