// The shared positions of a Mapgen file as a finder makes them: how many, and what each pass
// costs in time, with the process's peak memory. By default the exact finder that --check uses
// after a ratio; with --digests the one a run to a distance uses.
// usage: find_shared [--digests] FILE [BUDGET_MB]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "measure/coordinate_value.h"
#include "measure/shared_point_digests.h"
#include "measure/shared_points.h"
#include "platform/file_stream.h"
#include "thinning/closed_ring.h"
#include "thinning/position_source.h"

namespace {

using namespace ostrivel;

// Tells the finder by digests each point's coordinates and each segment's ring, as the
// distance run's lines do.
class DigestsSink : public PointSink {
public:
    explicit DigestsSink(SharedPointDigests& digests) : digests_(digests) {}
    void readPoint(std::string_view line, std::size_t tab, bool plain, std::uint64_t /*textOffset*/,
                   std::uint64_t lineNumber) override {
        const measure::Coordinates at =
            measure::MeasurableCoordinates(line, tab, '.', plain, lineNumber);
        digests_.add({at.x, at.y});
        if (count_++ == 0) {
            first_.assign(line);
        }
        last_.assign(line);
    }
    void wrotePoint() override {}
    void startedSegment() override {
        end();
        afterHeader_ = true;
    }
    void ended() override { end(); }

private:
    void end() {
        digests_.endSegment(count_ > 1 && IsClosedRing(afterHeader_, count_, first_, last_));
        count_ = 0;
    }
    SharedPointDigests& digests_;
    std::uint64_t count_ = 0;
    bool afterHeader_ = false;
    std::string first_;
    std::string last_;
};

}  // namespace

int main(int argc, char** argv) {
    using Clock = std::chrono::steady_clock;
    const bool byDigests = argc > 1 && std::strcmp(argv[1], "--digests") == 0;
    const int file = byDigests ? 2 : 1;
    if (argc <= file) {
        std::fprintf(stderr, "usage: find_shared [--digests] FILE [BUDGET_MB]\n");
        return 2;
    }
    const std::size_t budget = (argc > file + 1 ? std::strtoull(argv[file + 1], nullptr, 10) : 32)
                               << 20;
    const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    const std::unique_ptr<FileStream> input = OpenInputFile(argv[file], InputKind::AnyReadable);
    TextReader reader(*input);
    MapgenPositions positions(reader, *input, '.');
    SharedPointFinder finder('.', argv[file], budget);
    SharedPointDigests digests(argv[file]);
    DigestsSink digestsSink(digests);
    const Clock::time_point start = Clock::now();
    const ThinSummary summary =
        byDigests ? positions.read(digestsSink, nullptr) : positions.read(finder, nullptr);
    const Clock::time_point read = Clock::now();
    SharedPoints shared = byDigests ? digests.finish() : finder.finish();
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
