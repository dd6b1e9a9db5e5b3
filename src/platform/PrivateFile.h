#pragma once

#include <string>

namespace quaylo::platform {

// Writes a file that only this account may read or change (Linux: mode 0600; Windows: a
// protected access list naming this account alone), private from its creation on, for content
// such as exported passwords. An existing file is replaced and made private. Path in UTF-8.
// False, with the reason, when it could not be written whole.
bool writePrivateFile(const std::string &path, const std::string &content, std::string &error);

// Whether no account but this one has access to the file.
bool isPrivateFile(const std::string &path);

} // namespace quaylo::platform
