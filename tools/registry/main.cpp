// quaylo-registry: the administrator's command-line view of the settings store.

#include "RegistryCommands.h"

#include <iostream>

int main(int argc, char **argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const auto registry = quaylo::platform::openSystemRegistry();
    return quaylo::regtool::runCommand(*registry, arguments, std::cout, std::cerr);
}
