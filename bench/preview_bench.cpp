// Cost of drawing the preview from a run's tape, per point, on real coastline text in memory.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "memory_stream.h"
#include "preview/point_tape.h"
#include "preview/preview_drawing.h"
#include "thinning/thin_mapgen.h"

namespace {

using namespace ostrivel;
using preview::PointTape;
using preview::PointTapeReader;

// The tape of a run over the full-resolution sample: its pages, as the run hands them over.
class RecordedTape : public PointTapeReader {
public:
    void TakePage(std::vector<char>& page, std::size_t size) override {
        std::vector<char> copy(page.begin(), page.begin() + static_cast<std::ptrdiff_t>(size));
        copy.resize(size + PointTape::kPageSize);  // the slack the tape promises
        pages.emplace_back(std::move(copy), size);
    }
    std::vector<std::pair<std::vector<char>, std::size_t>> pages;
};

const RecordedTape& sampleTape(std::uint64_t& points) {
    static std::uint64_t pointCount = 0;
    static const RecordedTape tape = [] {
        std::ifstream in(OSTRIVEL_EXAMPLES_DIR "/cape-cod-full.dat", std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        if (text.empty()) {
            throw std::runtime_error("cannot read the sample coastline");
        }
        RecordedTape recorded;
        PointTape pointTape(recorded);
        MemorySource source(text);
        TextReader reader(source);
        pointCount =
            ThinMapgen(reader, nullptr, 3, nullptr, '.', scan::BestInstructionSet(), &pointTape)
                .pointsRead;
        return recorded;
    }();
    points = pointCount;
    return tape;
}

void BM_DrawPreview(benchmark::State& state) {
    std::uint64_t points = 0;
    const RecordedTape& tape = sampleTape(points);
    std::FILE* sink = std::fopen("/dev/null", "wb");
    for (auto _ : state) {
        preview::PreviewDrawing drawing(sink, sink, '.');
        for (const auto& [bytes, size] : tape.pages) {
            PointTape::Replay({bytes.data(), size}, drawing);
        }
        benchmark::DoNotOptimize(drawing.finish());
    }
    std::fclose(sink);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(points));
}
BENCHMARK(BM_DrawPreview);

}  // namespace

BENCHMARK_MAIN();
