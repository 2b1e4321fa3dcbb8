#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "conversion/run_companion.h"
#include "platform/output_file.h"
#include "preview_drawing.h"

namespace ostrivel::preview {

// The picture of a run, `--preview FILE.svg`: drawn on a thread of its own from the run's
// tape while the run goes on, its layers gathered in scratch files beside the picture, and the
// SVG written aside and put in place with the run's output.
class PreviewFile : public RunCompanion, private PointTapeReader {
public:
    // Opens everything the picture needs; throws FileError naming `path` when it cannot.
    PreviewFile(const std::string& path, std::string inputName, int ratio, char separator);
    ~PreviewFile() override;
    PreviewFile(const PreviewFile&) = delete;
    PreviewFile& operator=(const PreviewFile&) = delete;

    PointTape& Tape() override { return tape_; }
    void Finish(const ThinSummary& summary) override;
    void Commit() override;
    void Discard() override;

private:
    void TakePage(std::vector<char>& page, std::size_t size) override;
    void draw();
    void stopDrawing();
    void writeDocument(const ThinSummary& summary);
    void copyLayer(std::FILE* layer);
    [[noreturn]] void failWriting(std::error_code reason);

    std::string inputName_;
    int ratio_;
    std::unique_ptr<OutputFile> output_;
    ScratchFile readLayer_;
    ScratchFile keptLayer_;
    PreviewDrawing drawing_;
    PointTape tape_;

    // Pages on their way to the drawing thread, and empty ones to record on.
    struct Page {
        std::vector<char> bytes;
        std::size_t size = 0;
    };
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Page> full_;
    std::vector<std::vector<char>> empty_;
    bool ended_ = false;
    std::thread drawer_;
};

}  // namespace ostrivel::preview
