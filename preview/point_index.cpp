#include "point_index.h"

namespace ostrivel::preview {
namespace {

// Reads a varint at `at`; moves `at` past it.
std::uint64_t readGap(std::string_view records, std::size_t& at) {
    std::uint64_t gap = 0;
    for (int shift = 0; at < records.size(); shift += 7) {
        const auto byte = static_cast<unsigned char>(records[at++]);
        gap |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) {
            break;
        }
    }
    return gap;
}

}  // namespace

[[gnu::always_inline]] inline void IndexedText::plainPoint(std::size_t tab, std::size_t size,
                                                           std::uint64_t gap) {
    const std::uint64_t offset = plainEnd_ + gap;
    plainEnd_ = offset + size + 1;
    // Offsets only grow, and the run is moved on only past them: `start` is never negative.
    const std::uint64_t start = offset - runOffset_;
    // The commonest case first: a line well inside the run (which leaves
    // TextReader::kRunPadding bytes readable past its end).
    const std::string_view withLineFeed =
        start + PointSink::kPlainLineReadable <= run_.size() + TextReader::kRunPadding
            ? std::string_view(run_.data() + start, size + 1)
            : lineAt(offset, size);
    // A file changed since the run read it shows as a line that is not where it was.
    if (withLineFeed.size() != size + 1 || withLineFeed[tab] != '\t' ||
        withLineFeed[size] != '\n') {
        sink_.readPoint("\t", 0, false, 0, 0);  // a point the picture cannot place
        return;
    }
    sink_.readPoint({withLineFeed.data(), size}, tab, true, offset, 0);
}

void IndexedText::replay(std::string_view records) {
    for (std::size_t at = 0; at < records.size();) {
        const auto kind = static_cast<unsigned char>(records[at++]);
        if (kind == PointTape::kWritten) {
            sink_.wrotePoint();
        } else if (kind == PointTape::kSegment) {
            sink_.startedSegment();
        } else if (kind == PointIndex::kNotPlain) {
            const auto tab = static_cast<unsigned char>(records[at]);
            const auto size = static_cast<unsigned char>(records[at + 1]);
            sink_.readPoint(records.substr(at + 2, size), tab, false, 0, 0);
            at += 2 + size;
        } else {
            const auto size = static_cast<unsigned char>(records[at++]);
            plainPoint(kind, size, readGap(records, at));
        }
    }
}

// Reads on until the run holds `offset`; false when the text ends first.
bool IndexedText::reach(std::uint64_t offset) {
    while (offset >= runOffset_ + run_.size()) {
        if (!run_.empty()) {
            sink_.runEnds();
        }
        runOffset_ += run_.size();
        run_ = reader_.nextRun();
        if (run_.empty()) {
            ranShort_ = true;
            return false;
        }
    }
    return true;
}

// The `size` bytes at `offset` and the LF after them, with kPlainLineReadable bytes readable,
// when they lie beyond the run, across its end or too near it.
std::string_view IndexedText::lineAt(std::uint64_t offset, std::size_t size) {
    if (!reach(offset)) {
        return {};
    }
    const auto start = static_cast<std::size_t>(offset - runOffset_);
    // The run leaves TextReader::kRunPadding bytes readable past its end.
    if (start + PointSink::kPlainLineReadable <= run_.size() + TextReader::kRunPadding) {
        return run_.substr(start, size + 1);
    }
    std::size_t copied = 0;
    for (std::size_t from = start; copied < size + 1;) {
        const std::size_t part = std::min(size + 1 - copied, run_.size() - from);
        std::memcpy(carry_.data() + copied, run_.data() + from, part);
        copied += part;
        if (copied < size + 1 && !reach(runOffset_ + run_.size())) {
            return {};
        }
        from = 0;
    }
    return {carry_.data(), size + 1};
}

}  // namespace ostrivel::preview
