#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// One fuzz target: each tests/fuzz/<target>_fuzz.cpp defines fuzzOneInput, which libFuzzer
// (libfuzzer_entry.cpp) and the corpus replay (corpus_replay.cpp) both call. It returns 0; a
// fault is a crash, a sanitizer report or a failed fuzzCheck.
int fuzzOneInput(const std::uint8_t* data, std::size_t size);

// Stops the run when a property of the code under test does not hold, so the fuzzer keeps the
// input that showed it.
inline void fuzzCheck(bool holds, const char* property) {
    if (!holds) {
        std::fprintf(stderr, "property violated: %s\n", property);
        std::abort();
    }
}
