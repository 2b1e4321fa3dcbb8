// Throughput of the thinning engine with the text-mode layer, on real coastline text in memory.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "conversion/thin_mapgen.h"
#include "memory_stream.h"
#include "platform/float_text.h"

namespace {

using namespace ostrivel;

// The full-resolution sample repeated to about 32 MB, so the run is far larger than any cache.
const std::string& coastline(bool crlf) {
    static const auto make = [](bool withCr) {
        std::ifstream in(OSTRIVEL_EXAMPLES_DIR "/cape-cod-full.dat", std::ios::binary);
        std::string sample{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (sample.empty()) {
            throw std::runtime_error("cannot read the sample coastline");
        }
        if (withCr) {
            std::string converted;
            for (const char c : sample) {
                converted += c == '\n' ? std::string("\r\n") : std::string(1, c);
            }
            sample = converted;
        }
        std::string text;
        while (text.size() < (32u << 20)) {
            text += sample;
        }
        return text;
    };
    static const std::string lf = make(false);
    static const std::string withCr = make(true);
    return crlf ? withCr : lf;
}

void runThinning(benchmark::State& state, bool crlf, bool withHook) {
    const std::string& text = coastline(crlf);
    const int ratio = static_cast<int>(state.range(0));
    std::uint64_t lines = 0;
    const LineHook hook = [&lines](std::uint64_t count) { lines = count; };
    for (auto _ : state) {
        MemorySource source(text);
        TextReader reader(source);
        MemorySink sink(false);
        TextWriter writer(sink);
        const ThinSummary summary = ThinMapgen(reader, &writer, ratio, withHook ? hook : nullptr);
        writer.close();
        benchmark::DoNotOptimize(summary);
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_ThinMapgen(benchmark::State& state) {
    runThinning(state, false, false);
}
void BM_ThinMapgenCrLf(benchmark::State& state) {
    runThinning(state, true, false);
}
void BM_ThinMapgenWithLineHook(benchmark::State& state) {
    runThinning(state, false, true);
}

BENCHMARK(BM_ThinMapgen)->Arg(2)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThinMapgenCrLf)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThinMapgenWithLineHook)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_IsFloatText(benchmark::State& state) {
    const std::string texts[] = {"-70.0125254126", "41.9183655882", "-69.99999", "42.0"};
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (const std::string& text : texts) {
            benchmark::DoNotOptimize(IsFloatText(text, '.'));
            bytes += text.size();
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_IsFloatText);

}  // namespace

BENCHMARK_MAIN();
