#include "geojson_document.h"

#include "thinning/closed_ring.h"

namespace ostrivel {

GeoJsonDocumentWriter::GeoJsonDocumentWriter(ByteSource& document, ByteSink& output,
                                             bool wholeSmallRings,
                                             const std::vector<std::uint64_t>* passOver)
    : PointSinkRelay(nullptr),
      // The run's own reading checks every byte before this one reaches it, and has passed a
      // ring over before this one reaches its start.
      scanner_(document, this, GeoJsonScanner::Checks::Structure, passOver),
      out_(output),
      output_(output),
      wholeSmallRings_(wholeSmallRings) {}

bool GeoJsonDocumentWriter::close() {
    const bool flushed = out_.flush();
    return output_.close() && flushed && !diverged_;
}

std::error_code GeoJsonDocumentWriter::error() const {
    if (output_.error()) {
        return output_.error();
    }
    return diverged_ ? std::make_error_code(std::errc::invalid_seek) : std::error_code();
}

void GeoJsonDocumentWriter::readPoint(std::string_view line, std::size_t tab, bool plain,
                                      std::uint64_t textOffset, std::uint64_t lineNumber) {
    settle();
    advanceTo(GeoJsonScanner::Event::Position);
    pending_ = !diverged_;
    if (holdingRing_) {
        pendingPoint_.line.assign(line);
        pendingPoint_.tab = tab;
        pendingPoint_.lineNumber = lineNumber;
    } else {
        PointSinkRelay::readPoint(line, tab, plain, textOffset, lineNumber);
    }
}

void GeoJsonDocumentWriter::wrotePoint() {
    const bool again = pendingKept_;
    pendingKept_ = pending_;
    if (!holdingRing_ && !again) {
        PointSinkRelay::wrotePoint();
    }
}

void GeoJsonDocumentWriter::startedSegment() {
    settle();
    endSegment();
    advanceTo(GeoJsonScanner::Event::SegmentStart);
    inSegment_ = !diverged_;
    holdingRing_ = wholeSmallRings_ && scanner_.inRing();
    ring_.clear();
    ringKept_ = 0;
    segmentWritten_ = 0;
    PointSinkRelay::startedSegment();
}

void GeoJsonDocumentWriter::ended() {
    settle();
    endSegment();
    advanceTo(GeoJsonScanner::Event::End);
    PointSinkRelay::ended();
}

void GeoJsonDocumentWriter::echo(std::string_view text) {
    out_.text().append(text);
    out_.flushIfFull();
}

// The scanner's position is known kept or left out: it is written, dropped, or held with its
// ring.
void GeoJsonDocumentWriter::settle() {
    if (!pending_) {
        return;
    }
    pending_ = false;
    const GeoJsonPosition& position = scanner_.position();
    if (holdingRing_) {
        ring_.push_back({std::string(position.before), std::string(position.text), pendingKept_,
                         pendingPoint_.line, pendingPoint_.tab, pendingPoint_.lineNumber});
        ringKept_ += pendingKept_ ? 1 : 0;
        if (ringKept_ == kRingPoints) {
            holdingRing_ = false;
            passOnHeld(false);
        }
    } else if (pendingKept_) {
        writePosition(position.before, position.text);
    }
    pendingKept_ = false;
}

// The segment read so far ends: a ring that kept too few is written whole.
void GeoJsonDocumentWriter::endSegment() {
    if (!inSegment_) {
        return;
    }
    if (holdingRing_) {
        passOnHeld(true);
        ++ringsKeptWhole_;
        holdingRing_ = false;
    }
    advanceTo(GeoJsonScanner::Event::SegmentEnd);
    inSegment_ = false;
}

// The held ring's positions are written, those kept or, `whole`, all of them; and what was
// written goes on to `next` as if it had been so from the first.
void GeoJsonDocumentWriter::passOnHeld(bool whole) {
    for (const HeldPosition& held : ring_) {
        const bool written = whole || held.kept;
        if (written) {
            writePosition(held.before, held.text);
        }
        PointSinkRelay::readPoint(held.line, held.tab, false, 0, held.lineNumber);
        if (written) {
            PointSinkRelay::wrotePoint();
        }
    }
    ring_.clear();
}

void GeoJsonDocumentWriter::advanceTo(GeoJsonScanner::Event expected) {
    if (!diverged_ && scanner_.next() != expected) {
        // The input changed between its readings; the run fails as it ends.
        diverged_ = true;
    }
}

// A position kept. The first of its array goes without the separator that stood before it.
void GeoJsonDocumentWriter::writePosition(std::string_view before, std::string_view text) {
    if (segmentWritten_++ == 0) {
        before.remove_prefix(before.find(',') == std::string_view::npos ? 0 : before.find(',') + 1);
    }
    std::string& out = out_.text();
    out.append(before);
    out.append(text);
    ++positionsWritten_;
    out_.flushIfFull();
}

}  // namespace ostrivel
