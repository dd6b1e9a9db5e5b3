#pragma once

#include "RegFile.h"

#include "platform/Registry.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace quaylo::regtool {

enum ExitCode { ExitOk = 0, ExitNotFound = 1, ExitUsage = 2, ExitStoreError = 3 };

// Everything under a key (values, then subkeys, depth first) as a .reg document.
platform::RegistryStatus exportKey(platform::Registry &registry, const KeyName &key, RegDocument &document);
// Applies a .reg document: keys created or deleted, values set or deleted, in file order.
// Stops at the first failure and says where.
platform::RegistryStatus importDocument(platform::Registry &registry, const RegDocument &document, std::string &failedAt);

// Runs one command line ("list KEY", "get KEY VALUE", ...), writing results to out and messages
// to err; returns the exit code.
int runCommand(platform::Registry &registry, const std::vector<std::string> &arguments, std::ostream &out,
               std::ostream &err);

std::string usage();

} // namespace quaylo::regtool
