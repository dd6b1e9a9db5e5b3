// libFuzzer entry: scripts/fuzz runs it with the saved corpus.

#include "ProtocolFuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    quaylo::fuzz::fuzzProtocolInput(data, size);
    return 0;
}
