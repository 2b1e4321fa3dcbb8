// Throughput of the thinning engine with the text-mode layer, on real coastline text in memory.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>

#include "form/form_run.h"
#include "memory_stream.h"
#include "platform/float_text.h"
#include "thinning/mapgen_line_writer.h"
#include "thinning/position_source.h"
#include "thinning/ratio_thinning.h"
#include "thinning/thin_mapgen.h"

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

// A window that shows nothing and a window thread that drops what is posted: what is left is
// the run's own share of the progress display, the call made on the run's thread per line.
class NoWindow : public FormWindow, public WindowThread {
public:
    void SetControlsEnabled(bool /*enabled*/) override {}
    void ShowProgress(std::uint64_t /*lineCount*/) override {}
    void ShowPrompt() override {}
    void ShowError(const std::string& /*text*/) override {}
    int RatioPosition() override { return 2; }
    void CloseWindow() override {}
    void Post(std::function<void()> /*task*/) override {}
};

enum class Hook { None, Counter, WindowRun };

void runThinning(benchmark::State& state, bool crlf, Hook kind,
                 scan::InstructionSet instructionSet = scan::BestInstructionSet(), int ratio = 0) {
    const std::string& text = coastline(crlf);
    if (ratio == 0) {
        ratio = static_cast<int>(state.range(0));
    }
    std::uint64_t lines = 0;
    NoWindow window;
    RunView view(window, window, ratio, std::chrono::milliseconds(40));
    LineHook hook;
    if (kind == Hook::Counter) {
        hook = [&lines](std::uint64_t count) { lines = count; };
    } else if (kind == Hook::WindowRun) {
        hook = [&view](std::uint64_t count) { view.ShowProgress(count); };
    }
    for (auto _ : state) {
        MemorySource source(text);
        TextReader reader(source);
        MemorySink sink(false);
        TextWriter writer(sink);
        const ThinSummary summary = ThinMapgen(reader, &writer, ratio, hook, '.', instructionSet);
        writer.close();
        benchmark::DoNotOptimize(summary);
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
    state.SetLabel(scan::NameOf(instructionSet));
}

void BM_ThinMapgen(benchmark::State& state) {
    runThinning(state, false, Hook::None);
}
void BM_ThinMapgenCrLf(benchmark::State& state) {
    runThinning(state, true, Hook::None);
}
// Ratio 2 on each instruction set this processor has: the first argument counts them from the
// plainest, the second is 1 for CR LF.
void BM_ThinMapgenOnEachInstructionSet(benchmark::State& state) {
    const auto set = scan::UsableInstructionSets().at(static_cast<std::size_t>(state.range(0)));
    runThinning(state, state.range(1) != 0, Hook::None, set, 2);
}
void BM_ThinMapgenWithLineHook(benchmark::State& state) {
    runThinning(state, false, Hook::Counter);
}
// The window's progress display as the run's thread makes it.
void BM_ThinMapgenWithTheWindowsProgress(benchmark::State& state) {
    runThinning(state, false, Hook::WindowRun);
}

// The same ratio as one consumer among others, unfused: the reader's positions through the
// ratio rule to a writer of the kept lines, as a document's positions go. What the fused path
// gains over it is what keeps it.
void BM_ThinMapgenAsConsumers(benchmark::State& state) {
    const std::string& text = coastline(false);
    const int ratio = static_cast<int>(state.range(0));
    for (auto _ : state) {
        MemorySource source(text);
        TextReader reader(source);
        MemorySink sink(false);
        TextWriter writer(sink);
        MapgenPositions positions(reader, source, '.');
        MapgenLineWriter lines(writer, nullptr);
        RatioThinning thinning(ratio, lines);
        const ThinSummary summary = positions.read(thinning, nullptr);
        writer.close();
        benchmark::DoNotOptimize(summary);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

// The floor: one pass that counts the line feeds of the same text, as `wc -l` does.
void countLineFeeds(benchmark::State& state, bool crlf) {
    const std::string& text = coastline(crlf);
    for (auto _ : state) {
        std::size_t lines = 0;
        for (const char *at = text.data(), *end = at + text.size();
             (at = static_cast<const char*>(
                  std::memchr(at, '\n', static_cast<std::size_t>(end - at)))) != nullptr;
             ++at) {
            ++lines;
        }
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
void BM_CountLineFeeds(benchmark::State& state) {
    countLineFeeds(state, false);
}
void BM_CountLineFeedsCrLf(benchmark::State& state) {
    countLineFeeds(state, true);
}

BENCHMARK(BM_CountLineFeeds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountLineFeedsCrLf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThinMapgen)->Arg(2)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThinMapgenCrLf)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThinMapgenAsConsumers)->Arg(2)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThinMapgenOnEachInstructionSet)
    ->ArgsProduct({benchmark::CreateDenseRange(
                       0, static_cast<int>(scan::UsableInstructionSets().size()) - 1, 1),
                   {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThinMapgenWithLineHook)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThinMapgenWithTheWindowsProgress)->Arg(2)->Unit(benchmark::kMillisecond);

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
