#include "preview_file.h"

#include "platform/file_error.h"
#include "platform/text_stream.h"
#include "svg_document.h"

namespace ostrivel::preview {
namespace {

// Pages in flight between the run and the drawing: enough to keep both busy, and no more, so
// memory stays the same whatever the input.
constexpr std::size_t kPagesInFlight = 5;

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
    pages_.emplace(kPagesInFlight, [this](const Page& page) { draw(page); });
}

PreviewFile::~PreviewFile() {
    pages_.reset();
    if (output_ != nullptr) {
        output_->discard();
    }
}

// A page of the run's tape or index, queued for the drawing thread; the run records on an
// empty one.
void PreviewFile::TakePage(std::vector<char>& page, std::size_t size) {
    Page& filling = pages_->filling();
    filling.bytes.swap(page);
    filling.size = size;
    pages_->send();
}

// On the drawing thread: one page, from the run's tape, or found in the input read once more.
void PreviewFile::draw(const Page& page) {
    const std::string_view records(page.bytes.data(), page.size);
    if (input_ == nullptr) {
        PointTape::Replay(records, drawing_);
        return;
    }
    if (!text_) {
        reader_.emplace(*input_);
        text_.emplace(*reader_, drawing_);
    }
    text_->replay(records);
}

// Lets the drawing thread draw what is left, then end; throws what the drawing threw.
void PreviewFile::stopDrawing() {
    if (pages_) {
        pages_->finish();
    }
}

// Once the drawing has ended: whether it could read the input to its end.
void PreviewFile::checkInputRead() const {
    if (reader_ && reader_->error()) {
        throw FileError("Cannot draw", output_->name(),
                        FileError("Cannot read", source_.path, reader_->error()).what());
    }
    if (text_ && text_->ranShort()) {
        throw FileError(
            "Cannot draw", output_->name(),
            FileError("Cannot read", source_.path, "it changed while it was read").what());
    }
}

void PreviewFile::finish(const ThinSummary& summary) {
    stopDrawing();
    checkInputRead();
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
    pages_.reset();  // the drawing stops where it stands
    output_->discard();
}

}  // namespace ostrivel::preview
