#include "preview_file.h"

#include "platform/file_error.h"
#include "platform/text_stream.h"
#include "svg_document.h"

namespace ostrivel::preview {
namespace {

// Pages in flight between the run and the drawing: enough to keep both busy, and no more, so
// memory stays the same whatever the input.
constexpr std::size_t kSparePages = 4;

}  // namespace

PreviewFile::PreviewFile(const std::string& path, PreviewInput input)
    : source_(std::move(input)),
      input_(source_.path.empty() ? nullptr
                                  : OpenInputFile(source_.path, InputKind::RegularFileOnly)),
      output_(CreateOutputFile(path)),
      readLayer_(CreateScratchFile(path, path)),
      keptLayer_(CreateScratchFile(path, path)),
      drawing_(readLayer_.get(), keptLayer_.get(), source_.separator),
      tape_(*this),
      index_(*this) {
    for (std::size_t spare = 0; spare < kSparePages; ++spare) {
        empty_.emplace_back(PointTape::kPageSize);
    }
    if (input_ != nullptr) {
        drawer_ = std::thread([this] { drawFromTheInput(); });
    } else {
        drawer_ = std::thread([this] {
            drawPages([this](std::string_view records) { PointTape::Replay(records, drawing_); });
        });
    }
}

PreviewFile::~PreviewFile() {
    stopDrawing();
    if (output_ != nullptr) {
        output_->discard();
    }
}

// A page of the run's tape or index, queued for the drawing thread.
void PreviewFile::TakePage(std::vector<char>& page, std::size_t size) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !empty_.empty(); });
    full_.push_back({std::move(page), size});
    page = std::move(empty_.back());
    empty_.pop_back();
    changed_.notify_all();
}

// Reads the input once more, finding in it the points the run's index places.
void PreviewFile::drawFromTheInput() {
    TextReader reader(*input_);
    IndexedText text(reader, drawing_);
    drawPages([&text](std::string_view records) { text.replay(records); });
    if (reader.error()) {
        inputFailure_ = FileError("Cannot read", source_.path, reader.error()).what();
    } else if (text.ranShort()) {
        inputFailure_ =
            FileError("Cannot read", source_.path, "it changed while it was read").what();
    }
}

template <class Replay>
void PreviewFile::drawPages(Replay replay) {
    for (;;) {
        Page page;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return !full_.empty() || ended_; });
            if (full_.empty()) {
                return;
            }
            page = std::move(full_.front());
            full_.pop_front();
        }
        replay(std::string_view(page.bytes.data(), page.size));
        const std::lock_guard lock(mutex_);
        empty_.push_back(std::move(page.bytes));
        changed_.notify_all();
    }
}

// Lets the drawing thread take what is left, then end.
void PreviewFile::stopDrawing() {
    {
        const std::lock_guard lock(mutex_);
        ended_ = true;
        changed_.notify_all();
    }
    if (drawer_.joinable()) {
        drawer_.join();
    }
}

void PreviewFile::finish(const ThinSummary& summary) {
    stopDrawing();
    if (!inputFailure_.empty()) {
        throw FileError("Cannot draw", output_->name(), inputFailure_);
    }
    if (const std::error_code error = drawing_.finish()) {
        failWriting(error);
    }
    writeDocument(summary);
    if (!output_->close()) {
        failWriting(output_->error());
    }
}

void PreviewFile::writeDocument(const ThinSummary& summary) {
    DocumentFacts facts;
    facts.inputName = source_.title;
    facts.thinning = source_.thinning;
    facts.pointsRead = summary.pointsRead;
    facts.pointsKept = summary.pointsWritten;
    facts.segments = summary.segments;
    facts.view = drawing_.view();
    facts.originX = drawing_.originX();
    facts.originY = drawing_.originY();
    write(DocumentStart(facts));
    copyLayer(readLayer_.get());
    write(BetweenLayers(facts));
    copyLayer(keptLayer_.get());
    write(DocumentEnd(facts));
}

void PreviewFile::write(const std::string& text) {
    if (!output_->write(text.data(), text.size())) {
        failWriting(output_->error());
    }
}

void PreviewFile::copyLayer(std::FILE* layer) {
    std::rewind(layer);
    std::vector<char> block(std::size_t{64} * 1024);
    for (std::size_t size = 0; (size = std::fread(block.data(), 1, block.size(), layer)) > 0;) {
        if (!output_->write(block.data(), size)) {
            failWriting(output_->error());
        }
    }
    if (std::ferror(layer) != 0) {
        failWriting(LastSystemError());
    }
}

void PreviewFile::failWriting(std::error_code reason) {
    throw FileError("Cannot write", output_->name(),
                    reason.message() + output_->fateOfDestination());
}

void PreviewFile::commit() {
    if (!output_->commit()) {
        throw FileError("Cannot replace", output_->name(),
                        output_->error().message() + output_->fateOfDestination());
    }
}

void PreviewFile::discard() {
    stopDrawing();
    output_->discard();
}

}  // namespace ostrivel::preview
