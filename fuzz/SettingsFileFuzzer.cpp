// libFuzzer entry: scripts/fuzz runs it with the saved corpus.

#include "SettingsFileFuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    quaylo::fuzz::fuzzSettingsFileInput(data, size);
    return 0;
}
