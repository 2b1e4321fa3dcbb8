#include "bna_writer.h"

#include <cerrno>
#include <vector>

#include "number_text.h"
#include "thinning/closed_ring.h"

namespace ostrivel {
namespace {

// Past this, a segment's points go on to the scratch file: memory stays flat.
constexpr std::size_t kPointsInMemory = std::size_t{1} << 20;

}  // namespace

BnaWriter::BnaWriter(ByteSink& output, char separator, const std::string& scratchBeside)
    : out_(output),
      separator_(separator),
      points_(CreateScratchFile(scratchBeside, "a scratch file for " + scratchBeside)),
      copyBlock_(BlockOutput::kBlockSize) {}

void BnaWriter::fail(std::errc reason) {
    if (!error_) {
        error_ = std::make_error_code(reason);
    }
}

void BnaWriter::startSegment(std::uint64_t index, bool hole) {
    endSegment();
    segment_ = index;
    hole_ = hole;
}

void BnaWriter::point(std::string_view x, std::string_view y, std::string_view line) {
    // The values were checked as the run read them: these do not fail.
    if (!AppendPortableNumber(pointText_, x, separator_)) {
        fail(std::errc::value_too_large);
    }
    pointText_ += ',';
    if (!AppendPortableNumber(pointText_, y, separator_)) {
        fail(std::errc::value_too_large);
    }
    pointText_ += "\r\n";
    if (pointText_.size() >= kPointsInMemory) {
        spill();
    }
    if (count_++ == 0) {
        firstLine_.assign(line);
    }
    lastLine_.assign(line);
}

void BnaWriter::spill() {
    if (std::fwrite(pointText_.data(), 1, pointText_.size(), points_.get()) != pointText_.size()) {
        fail(std::errc::io_error);
    }
    spooledBytes_ += pointText_.size();
    pointText_.clear();
}

void BnaWriter::endSegment() {
    if (count_ == 0) {
        return;
    }
    const bool closed = IsClosedRing(segment_ != 0, count_, firstLine_, lastLine_);
    // Appended piece by piece: a chain of + trips a false warning of GCC 12.
    std::string& text = out_.text();
    text += '"';
    text += std::to_string(segment_);
    // GNOME paints a closed hole's water over the land before it.
    text += hole_ && closed ? R"(","2",)" : R"(","1",)";
    if (!closed && count_ > 1) {
        text += '-';
    }
    text += std::to_string(count_);
    text += "\r\n";
    if (spooledBytes_ > 0) {
        copySpilled();
    }
    out_.text() += pointText_;
    out_.flushIfFull();
    pointText_.clear();
    count_ = 0;
}

// The points of a segment too long for memory, back from the scratch file; the file is touched
// only for such a segment, which few are.
void BnaWriter::copySpilled() {
    std::fflush(points_.get());
    std::rewind(points_.get());
    for (std::uint64_t left = spooledBytes_; left > 0;) {
        const std::size_t want =
            left < copyBlock_.size() ? static_cast<std::size_t>(left) : copyBlock_.size();
        const std::size_t got = std::fread(copyBlock_.data(), 1, want, points_.get());
        if (got == 0) {
            fail(std::errc::io_error);
            break;
        }
        out_.text().append(copyBlock_.data(), got);
        out_.flushIfFull();
        left -= got;
    }
    std::rewind(points_.get());
    spooledBytes_ = 0;
}

bool BnaWriter::finish() {
    endSegment();
    return out_.flush() && !error_;
}

}  // namespace ostrivel
