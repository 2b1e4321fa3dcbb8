/*
 * Converts the Mapgen text of a run into another format while it is being written. Bytes pass
 * through a PipelinedSink to a decoder, which joins them into lines and makes one PointWriter call
 * per line; the writer puts its own text on the final output. Decoder and writer both hold that
 * output by reference, so it must outlive the sink.
 */
#include "format_sink.h"

#include <cstring>

#include "bna_writer.h"
#include "geojson_writer.h"
#include "pipelined_sink.h"
#include "thinning/mapgen_header.h"

namespace ostrivel {
namespace {

// Reads the Mapgen text the run writes ("# -b" or, for a hole, kHoleHeader, and "first TAB
// last" lines, each ending in CR LF) back into a PointWriter. Lines may be split across writes.
class MapgenDecoder : public ByteSink {
public:
    MapgenDecoder(std::unique_ptr<PointWriter> writer, ByteSink& output)
        : writer_(std::move(writer)), output_(output) {}

    bool write(const char* data, std::size_t size) override {
        std::string_view text(data, size);
        while (!text.empty()) {
            const std::size_t lineFeed = text.find('\n');
            if (lineFeed == std::string_view::npos) {
                // The tail waits for its line feed: "1.5 TAB 2" followed by ".5 CR LF" reaches
                // takeLine as one line.
                partial_.append(text);
                return true;
            }
            if (partial_.empty()) {
                takeLine(text.substr(0, lineFeed));
            } else {
                partial_.append(text.substr(0, lineFeed));
                // The line is a view into partial_, so it is cleared only after the call.
                takeLine(partial_);
                partial_.clear();
            }
            text.remove_prefix(lineFeed + 1);
        }
        return true;
    }
    bool close() override {
        // Finishing may still write, so it comes before the close; the output is closed even when
        // finishing failed.
        const bool finished = writer_->finish();
        return output_.close() && finished;
    }
    std::error_code error() const override {
        return writer_->error() ? writer_->error() : output_.error();
    }

private:
    void takeLine(std::string_view line) {
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line == kSegmentHeader || line == kHoleHeader) {
            // The first header gives index 1; BnaWriter keeps 0 for points ahead of any header.
            writer_->startSegment(++segments_, line == kHoleHeader);
            return;
        }
        const std::size_t tab = line.find('\t');
        writer_->point(line.substr(0, tab), line.substr(tab + 1), line);
    }

    std::unique_ptr<PointWriter> writer_;
    ByteSink& output_;
    std::string partial_;
    std::uint64_t segments_ = 0;
};

}  // namespace

std::unique_ptr<ByteSink> GeoJsonSink(ByteSink& output, char separator,
                                      const std::string& /*scratchBeside*/) {
    return std::make_unique<PipelinedSink>(std::make_unique<MapgenDecoder>(
        std::make_unique<GeoJsonWriter>(output, separator), output));
}

// BnaWriter makes its scratch file on construction, so a FileError leaves here before any text is
// taken.
std::unique_ptr<ByteSink> BnaSink(ByteSink& output, char separator,
                                  const std::string& scratchBeside) {
    return std::make_unique<PipelinedSink>(std::make_unique<MapgenDecoder>(
        std::make_unique<BnaWriter>(output, separator, scratchBeside), output));
}

std::unique_ptr<ByteSink> FormatSinkFor(Format format, ByteSink& output, char separator,
                                        const std::string& scratchBeside) {
    const FormatSinkMaker sink = FactsOf(format).sink;
    return sink != nullptr ? sink(output, separator, scratchBeside) : nullptr;
}

}  // namespace ostrivel
