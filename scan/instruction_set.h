#pragma once

// The choice of instruction set for the scanners, made once at run time among those the build
// has (simd_build.h) and the processor runs.

#include <vector>

#include "simd_build.h"

namespace ostrivel::scan {

enum class InstructionSet {
    Portable,  // plain C++, a word of 8 bytes at a time
    Sse2,      // 16 bytes at a time
    Avx2,      // 32 bytes at a time
};

// Every set this build has scanners for and this processor runs, plainest first: the tests run
// the engine on each. A build has either the portable path or SSE2 and what lies above it.
std::vector<InstructionSet> UsableInstructionSets();

// The fastest usable set, looked up once.
InstructionSet BestInstructionSet();

const char* NameOf(InstructionSet set);

}  // namespace ostrivel::scan
