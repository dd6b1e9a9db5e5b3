#pragma once

#include <filesystem>
#include <string>

namespace quaylo::platform::linux_files {

// Replaces a system file whole: written beside it, made readable by everyone, then renamed over
// it, so a reader never sees half a file. Its folder is made when missing. False, with the
// reason, when it could not be written.
bool replaceFile(const std::filesystem::path &file, const std::string &content, std::string &error);

} // namespace quaylo::platform::linux_files
