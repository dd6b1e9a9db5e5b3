// libFuzzer entry: cmake --preset fuzz && cmake --build --preset fuzz && build/fuzz/fuzz/protocol_fuzzer

#include "ProtocolFuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    quaylo::fuzz::fuzzProtocolInput(data, size);
    return 0;
}
