// The speed steps of the measure, each beside what it stands in for, on the points of the real
// sample coastline: the distance kernels of the survey and the tolerance on each instruction
// set, the latitude cosine beside the C library's, and the hand-off's ring of blocks beside
// four blocks in flight. Run with --benchmark_enable_random_interleaving=true and repetitions,
// pinned (bench/pinned.sh), to compare side by side.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "measure/deviation.h"
#include "measure/piece_distances.h"
#include "measure/ratio_survey.h"
#include "platform/block_queue.h"

namespace {

using namespace ostrivel;

// The sample's points, as the measure sees them.
const std::vector<measure::Coordinates>& samplePoints() {
    static const std::vector<measure::Coordinates> points = [] {
        std::ifstream in(OSTRIVEL_EXAMPLES_DIR "/cape-cod-full.dat");
        std::vector<measure::Coordinates> read;
        std::string line;
        while (std::getline(in, line)) {
            const std::size_t tab = line.find('\t');
            if (tab != std::string::npos) {
                read.push_back({std::stod(line.substr(0, tab)), std::stod(line.substr(tab + 1))});
            }
        }
        if (read.empty()) {
            throw std::runtime_error("cannot read the sample coastline");
        }
        return read;
    }();
    return points;
}

// Distances of runs of 64 points from the piece between their ends, as the tolerance measures
// a piece: on the kernel of one instruction set.
void BM_PieceDistances(benchmark::State& state) {
    const auto set = static_cast<scan::InstructionSet>(state.range(0));
    const measure::DistancesKernel kernel = measure::PieceDistancesFor(set);
    const auto& points = samplePoints();
    constexpr std::size_t kRun = 64;
    std::vector<double> xs(kRun + measure::kPieceLanes);
    std::vector<double> ys(kRun + measure::kPieceLanes);
    std::vector<double> distances(kRun + measure::kPieceLanes);
    std::size_t measured = 0;
    for (auto _ : state) {
        for (std::size_t start = 0; start + kRun + 1 < points.size(); start += kRun) {
            const measure::Coordinates& a = points[start];
            const measure::Piece piece =
                measure::GeographicPiece(a, points[start + kRun + 1], measure::LatitudeCosine(a));
            for (std::size_t i = 0; i < kRun; ++i) {
                xs[i] = points[start + 1 + i].x;
                ys[i] = points[start + 1 + i].y;
            }
            kernel(piece, xs.data(), ys.data(), kRun, distances.data());
            benchmark::DoNotOptimize(distances.data());
            measured += kRun;
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(measured));
    state.SetLabel(scan::NameOf(set));
}

// The survey's kernel: the points between kept points of one block, measured gap by gap, as
// 1/5 leaves them (four points a gap), on the kernel of one instruction set.
void BM_GapDistances(benchmark::State& state) {
    const auto set = static_cast<scan::InstructionSet>(state.range(0));
    const measure::GapsKernel kernel = measure::GapDistancesFor(set);
    const auto& sample = samplePoints();
    constexpr std::size_t kBlock = 4096;
    constexpr std::uint16_t kGap = 4;
    std::vector<double> xs(kBlock + measure::kPieceLanes);
    std::vector<double> ys(kBlock + measure::kPieceLanes);
    std::vector<double> cosines(kBlock + measure::kPieceLanes);
    for (std::size_t i = 0; i < kBlock; ++i) {
        xs[i] = sample[i % sample.size()].x;
        ys[i] = sample[i % sample.size()].y;
        cosines[i] = measure::LatitudeCosine(sample[i % sample.size()]);
    }
    std::vector<measure::Gap> gaps;
    for (std::size_t a = 0; a + kGap + 1 < kBlock; a += kGap + 1) {
        gaps.push_back({static_cast<std::uint16_t>(a), static_cast<std::uint16_t>(a + kGap + 1),
                        static_cast<std::uint16_t>(a + 1)});
    }
    std::vector<double> distances(kBlock + measure::kPieceLanes);
    const measure::BlockPoints points{xs.data(), ys.data(), cosines.data()};
    for (auto _ : state) {
        kernel(points, gaps.data(), gaps.size(), true, distances.data());
        benchmark::DoNotOptimize(distances.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(gaps.size() * kGap));
    state.SetLabel(scan::NameOf(set));
}

void BM_LatitudeCosine(benchmark::State& state) {
    const auto& points = samplePoints();
    for (auto _ : state) {
        double sum = 0;
        for (const measure::Coordinates& point : points) {
            sum += measure::LatitudeCosine(point);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(points.size()));
}

// What the hand-written cosine stands in for.
void BM_LibraryCosine(benchmark::State& state) {
    const auto& points = samplePoints();
    for (auto _ : state) {
        double sum = 0;
        for (const measure::Coordinates& point : points) {
            sum += std::cos(point.y * (std::numbers::pi / 180));
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(points.size()));
}

// Survey batches written on this thread and read on the queue's, with the ring the survey uses
// (argument 0) or four blocks in flight (argument 4).
void BM_SurveyBatchRing(benchmark::State& state) {
    const std::size_t inFlight = state.range(0) == 0 ? BlocksInRing(sizeof(measure::SurveyBatch))
                                                     : static_cast<std::size_t>(state.range(0));
    constexpr int kBatches = 2000;
    for (auto _ : state) {
        double seen = 0;
        BlockQueue<measure::SurveyBatch> queue(inFlight, [&seen](measure::SurveyBatch& batch) {
            for (std::size_t i = 0; i < batch.size; ++i) {
                seen += batch.points[i].at.x + batch.points[i].at.y;
            }
        });
        for (int b = 0; b < kBatches; ++b) {
            measure::SurveyBatch& batch = queue.filling();
            for (std::size_t i = 0; i < measure::SurveyBatch::kCapacity; ++i) {
                batch.points[i].at.x = static_cast<double>(i);
                batch.points[i].at.y = static_cast<double>(b);
            }
            batch.size = measure::SurveyBatch::kCapacity;
            queue.send();
        }
        queue.finish();
        benchmark::DoNotOptimize(seen);
    }
    state.SetItemsProcessed(state.iterations() * kBatches *
                            static_cast<std::int64_t>(measure::SurveyBatch::kCapacity));
    state.SetLabel(std::to_string(inFlight) + " blocks");
}

void eachInstructionSet(benchmark::internal::Benchmark* benchmark) {
    for (const scan::InstructionSet set : scan::UsableInstructionSets()) {
        benchmark->Arg(static_cast<int>(set));
    }
}

}  // namespace

BENCHMARK(BM_PieceDistances)->Apply(eachInstructionSet)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GapDistances)->Apply(eachInstructionSet)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LatitudeCosine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LibraryCosine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SurveyBatchRing)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
