/*
 * Lists the instruction sets this build can run here and takes the last as the best, so a faster
 * set must be appended after the plainer ones.
 */
#include "instruction_set.h"

namespace ostrivel::scan {

std::vector<InstructionSet> UsableInstructionSets() {
#if defined(OSTRIVEL_SCAN_SSE2)
    std::vector<InstructionSet> sets{InstructionSet::Sse2};
#else
    std::vector<InstructionSet> sets{InstructionSet::Portable};
#endif
#if defined(OSTRIVEL_SCAN_AVX2)
    // Functions marked OSTRIVEL_TARGET_AVX2 may also contain BMI2 instructions, so AVX2 alone is
    // not enough.
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2")) {
        sets.push_back(InstructionSet::Avx2);
    }
#endif
    return sets;
}

InstructionSet BestInstructionSet() {
    static const InstructionSet best = UsableInstructionSets().back();
    return best;
}

const char* NameOf(InstructionSet set) {
    switch (set) {
        case InstructionSet::Portable:
            return "portable";
        case InstructionSet::Sse2:
            return "SSE2";
        case InstructionSet::Avx2:
            return "AVX2";
    }
    return "unknown";
}

}  // namespace ostrivel::scan
