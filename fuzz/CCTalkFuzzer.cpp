// libFuzzer entry: scripts/fuzz runs it with the saved corpus.

#include "CCTalkFuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    quaylo::fuzz::fuzzCCTalkLine(data, size);
    return 0;
}
