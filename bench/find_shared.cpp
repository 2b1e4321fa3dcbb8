// The shared positions of a Mapgen file as the finder makes them: how many, and what each pass
// costs in time, with the process's peak memory.
// usage: find_shared FILE [BUDGET_MB]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "measure/shared_points.h"
#include "platform/file_stream.h"
#include "thinning/position_source.h"

int main(int argc, char** argv) {
    using namespace ostrivel;
    using Clock = std::chrono::steady_clock;
    if (argc < 2) {
        std::fprintf(stderr, "usage: find_shared FILE [BUDGET_MB]\n");
        return 2;
    }
    const std::size_t budget = (argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 32) << 20;
    const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    const std::unique_ptr<FileStream> input = OpenInputFile(argv[1], InputKind::AnyReadable);
    TextReader reader(*input);
    MapgenPositions positions(reader, *input, '.');
    SharedPointFinder finder('.', argv[1], budget);
    const Clock::time_point start = Clock::now();
    const ThinSummary summary = positions.read(finder, nullptr);
    const Clock::time_point read = Clock::now();
    SharedPoints shared = finder.finish();
    const Clock::time_point sorted = Clock::now();
    std::uint64_t borders = 0;
    for (std::uint64_t index = 0; index < summary.pointsRead; ++index) {
        borders += shared.kindAt(index) == PointKind::Border ? 1 : 0;
    }
    const Clock::time_point marked = Clock::now();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("points %llu, shared %llu, junctions %llu, on borders %llu\n",
                static_cast<unsigned long long>(summary.pointsRead),
                static_cast<unsigned long long>(shared.shared()),
                static_cast<unsigned long long>(shared.junctions()),
                static_cast<unsigned long long>(borders));
    std::printf(
        "reading and recording %.2f s, sorting and judging %.2f s, marks in order %.2f s, "
        "peak %ld MB\n",
        seconds(read - start), seconds(sorted - read), seconds(marked - sorted),
        usage.ru_maxrss / 1024);
    return 0;
}
