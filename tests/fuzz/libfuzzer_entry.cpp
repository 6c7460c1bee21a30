// The libFuzzer entry point of one fuzz target.
#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzzOneInput(data, size);
}
