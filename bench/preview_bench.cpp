// Cost of drawing the preview from a run's tape, per point, on real coastline text in memory.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "memory_stream.h"
#include "preview/coordinate_text.h"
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

// The sample's numbers, each in a buffer that may be read in whole words past its end.
const std::vector<std::string>& sampleFields() {
    static const std::vector<std::string> fields = [] {
        std::ifstream in(OSTRIVEL_EXAMPLES_DIR "/cape-cod-full.dat");
        std::vector<std::string> read;
        for (std::string line; std::getline(in, line);) {
            const std::size_t tab = line.find('\t');
            if (tab != std::string::npos) {
                read.push_back(line.substr(0, tab));
                read.push_back(line.substr(tab + 1));
            }
        }
        for (std::string& field : read) {
            field.reserve(field.size() + 32);
        }
        return read;
    }();
    return fields;
}

// The picture's millionths by its fast path (argument 1) or by its plain twin, the general
// reader of a value (argument 0), on the same fields.
void BM_MicroDegrees(benchmark::State& state) {
    const bool fast = state.range(0) == 1;
    const auto& fields = sampleFields();
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (const std::string& field : fields) {
            std::int64_t units = 0;
            const bool placed =
                fast ? preview::MicroDegrees(field, '.', units)
                     : preview::coordinate_detail::generalMicroDegrees(field, '.', units);
            sum += placed ? units : 0;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(fields.size()));
    state.SetLabel(fast ? "fast path" : "plain twin");
}
BENCHMARK(BM_MicroDegrees)->Arg(1)->Arg(0);

}  // namespace

BENCHMARK_MAIN();
