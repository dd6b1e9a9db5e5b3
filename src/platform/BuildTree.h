#pragma once

#include <filesystem>
#include <string>

namespace quaylo::platform {

// The file of the running program.
std::filesystem::path runningProgramFile();

// Whether a program in `programFolder` runs from a build tree: a CMakeCache.txt lies in that
// folder or up to three folders above it. Installed programs lie where only the administrator
// may put such a file.
bool isBuildTreeFolder(const std::filesystem::path &programFolder);
bool runsFromBuildTree();

// The value of an environment variable that moves a file, a socket or a program, for tests and
// developers: only a program run from a build tree takes it; an installed one always gets ""
// (whoever starts it must not swap its settings, journal or helpers).
std::string developerOverride(const char *variable);

} // namespace quaylo::platform
