#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "conversion/run_companion.h"
#include "platform/block_queue.h"
#include "platform/file_stream.h"
#include "platform/output_file.h"
#include "point_index.h"
#include "point_tape.h"
#include "preview_drawing.h"

namespace ostrivel::preview {

// What the picture is drawn from.
struct PreviewInput {
    std::string title;  // the input's file name, as the picture's title shows it
    // The input file, for the picture to read once more on its own; empty when it cannot be read
    // twice (standard input), and the picture takes the points the run records instead.
    std::string path;
    std::string thinning = "1/2";  // how the run chose its points, as the title says it
    char separator = '.';
};

// The picture of a run, `--preview FILE.svg`, drawn on a thread of its own while the run goes
// on, its layers gathered in scratch files beside the picture; the SVG is written aside and put
// in place with the run's output.
//
// A file the thread reads once more by itself, told by the run only where in it each point lies:
// handing the text of every point from one core to the other would cost more than drawing it.
class PreviewFile : public RunCompanion, private PointTapeReader {
public:
    // Opens everything the picture needs; throws FileError when it cannot.
    PreviewFile(const std::string& path, PreviewInput input);
    ~PreviewFile() override;
    PreviewFile(const PreviewFile&) = delete;
    PreviewFile& operator=(const PreviewFile&) = delete;

    PointSink* points() override {
        return input_ == nullptr ? static_cast<PointSink*>(&tape_) : &index_;
    }
    void finish(const ThinSummary& summary) override;
    const std::string& name() const override { return output_->name(); }
    void commit() override;
    void discard() override;

private:
    // A page of the run's tape or index, on its way to the drawing thread.
    struct Page {
        std::vector<char> bytes = std::vector<char>(PointTape::kPageSize);
        std::size_t size = 0;
        void clear() { size = 0; }
    };

    void TakePage(std::vector<char>& page, std::size_t size) override;
    void draw(const Page& page);
    void stopDrawing();
    void checkInputRead() const;
    void writeDocument(const ThinSummary& summary);
    void write(const std::string& text);
    void copyLayer(std::FILE* layer);
    [[noreturn]] void failWriting(std::error_code reason);

    PreviewInput source_;
    std::unique_ptr<FileStream> input_;  // null when the run's tape is drawn
    std::unique_ptr<OutputFile> output_;
    ScratchFile readLayer_;
    ScratchFile keptLayer_;
    PreviewDrawing drawing_;
    PointTape tape_;
    PointIndex index_;
    // On the drawing thread, once it has a page: the input read once more, where the run
    // records only where its points lie.
    std::optional<TextReader> reader_;
    std::optional<IndexedText> text_;
    std::optional<BlockQueue<Page>> pages_;  // last: its thread draws on what stands above
};

}  // namespace ostrivel::preview
