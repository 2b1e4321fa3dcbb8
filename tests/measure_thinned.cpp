// Prints the largest deviation of a thinned Mapgen file from its input by the survey's measure,
// and whether it is a subsequence of the input with every segment's ends; for the benchmark
// script, which checks the bound on the world file.
// usage: measure_thinned INPUT THINNED
#include <cstdio>

#include "deviation_check.h"
#include "temp_dir.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: measure_thinned INPUT THINNED\n");
        return 2;
    }
    const ostrivel::testing::DeviationCheck check = ostrivel::testing::checkDeviations(
        ostrivel::testing::ReadFile(argv[1]), ostrivel::testing::ReadFile(argv[2]));
    std::printf("%.3f %s%s\n", check.largest, check.geographic ? "m" : "(file units)",
                check.subsequence ? "" : ", NOT a subsequence of the input");
    return check.subsequence ? 0 : 1;
}
