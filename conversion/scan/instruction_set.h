#pragma once

// The one place where the scanners' instruction sets are chosen.
//
// At build time: SSE2 where the compiler targets it (every x86-64, Windows too), unless
// OSTRIVEL_PORTABLE_SCAN asks for the plain C++ path that other processors take; CI builds and
// tests that path once, so it stays right. AVX2 is compiled beside SSE2 with GCC's target
// attribute, and taken at run time only where the processor has it.

#include <vector>

#if defined(__SSE2__) && !defined(OSTRIVEL_PORTABLE_SCAN)
#define OSTRIVEL_SCAN_SSE2 1
#if defined(__GNUC__) && defined(__x86_64__)
#define OSTRIVEL_SCAN_AVX2 1
#define OSTRIVEL_TARGET_AVX2 __attribute__((target("avx2,bmi,bmi2")))
#endif
#endif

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
