#include "geojson_document.h"

#include <algorithm>

#include "thinning/closed_ring.h"

namespace ostrivel {

namespace {

constexpr std::size_t kCopyBlock = std::size_t{64} * 1024;

// The events that tell where a polygon of a MultiPolygon or a Feature's geometry stands.
bool isShape(GeoJsonScanner::Event event) {
    return event == GeoJsonScanner::Event::PartStart || event == GeoJsonScanner::Event::PartEnd ||
           event == GeoJsonScanner::Event::GeometryStart ||
           event == GeoJsonScanner::Event::GeometryEnd ||
           event == GeoJsonScanner::Event::PassedOver;
}

}  // namespace

GeoJsonDocumentWriter::GeoJsonDocumentWriter(DocumentPlaces& places, ByteSource& copy,
                                             ByteSink& output, bool wholeSmallRings)
    : PointSinkRelay(nullptr),
      told_(places),
      copy_(copy),
      copyBlock_(kCopyBlock),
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
    if (droppingRing_) {
        return;
    }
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
    if (droppingRing_) {
        return;
    }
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
    startSegment();
    if (droppingRing_) {
        return;
    }
    // A line may turn out closed at its end, and is a ring then: every segment is held until
    // it has kept four.
    holdingRing_ = wholeSmallRings_;
    segmentIsRing_ = current_.ring;
    heldCount_ = 0;
    ringKept_ = 0;
    segmentWritten_ = 0;
    PointSinkRelay::startedSegment();
}

// The segment reached goes or stays: a ring left out, a hole of a shell that went, or one of a
// polygon that goes.
void GeoJsonDocumentWriter::startSegment() {
    const bool leaves = leftOut_ != nullptr && leftOut_->leavesOut(++segment_);
    droppingRing_ = placeElement(leaves);
    droppedMember_ = current_.member;
}

// The element reached (a segment, or a ring passed over, which `leaves` never) goes or stays,
// and what stays is kept by its polygon and its geometry; true when it goes.
bool GeoJsonDocumentWriter::placeElement(bool leaves) {
    if (!current_.ring || current_.shell) {
        droppingPolygon_ = false;
    }
    if (partPending_) {
        partPending_ = false;
        if (current_.shell && leaves) {
            droppingPart_ = true;
            dropElement(part_, parts_);
        } else {
            keepElement(part_, parts_);
        }
    }
    const Place here{current_.begin, current_.comma, 0};
    startElement(here, segments_);
    const bool drops = droppingPart_ || droppingPolygon_ || leaves;
    if (drops && !droppingPart_) {
        droppingPolygon_ = droppingPolygon_ || current_.shell;
        dropElement(here, segments_);
    } else if (!drops) {
        keepElement(here, segments_);
    }
    return drops;
}

// An element of `array` starts at `place`: the first of its array starts the count again.
void GeoJsonDocumentWriter::startElement(const Place& place, Elements& array) {
    if (place.comma == GeoJsonPosition::kNoComma) {
        array = {};
    }
}

// The element at `place` stays: the first of its array to be written after others went goes
// without the separator before it; and its geometry keeps it.
void GeoJsonDocumentWriter::keepElement(const Place& place, Elements& array) {
    if (array.written++ == 0 && array.dropped) {
        copyTo(place.begin, true);
        copyTo(place.comma + 1, false);
    }
    keepInGeometry();
}

// The element at `place` goes, with the separator before it.
void GeoJsonDocumentWriter::dropElement(const Place& place, Elements& array) {
    array.dropped = true;
    dropFrom(place.begin);
}

// Something of the Feature's geometry under way stays: what was held of it is written.
void GeoJsonDocumentWriter::keepInGeometry() {
    geometryKept_ = true;
    if (holding_) {
        holding_ = false;
        emitText(held_);
        held_.clear();
    }
}

// Text of the writer's own, where the copy stands.
void GeoJsonDocumentWriter::emitText(std::string_view text) {
    if (holding_) {
        held_ += text;
    } else {
        out_.text() += text;
        out_.flushIfFull();
    }
}

// What stands before `offset` is written, and what the reading reaches from there goes. In a
// Feature's geometry that has kept nothing yet, what is written is held from here on.
void GeoJsonDocumentWriter::dropFrom(std::uint64_t offset) {
    holding_ = holding_ || (inGeometry_ && !geometryKept_);
    copyTo(offset, true);
}

// A polygon of a MultiPolygon, or a Feature's geometry, starts or ends, or a ring is passed
// over.
void GeoJsonDocumentWriter::onShape() {
    switch (current_.event) {
        case GeoJsonScanner::Event::PartStart:
            part_ = {current_.begin, current_.comma, 0};
            partPending_ = true;
            startElement(part_, parts_);
            return;
        case GeoJsonScanner::Event::PartEnd:
            if (partPending_) {
                // Its rings were copied as they stand.
                partPending_ = false;
                keepElement(part_, parts_);
            }
            if (droppingPart_) {
                droppingPart_ = false;
                droppingRing_ = false;
                copyTo(current_.end, false);
            }
            droppingPolygon_ = false;
            return;
        case GeoJsonScanner::Event::PassedOver:
            // A ring that breaks the rules, copied as it stands unless its polygon goes.
            if (placeElement(false) && !droppingPart_) {
                copyTo(current_.end, false);
            }
            return;
        case GeoJsonScanner::Event::GeometryStart:
            copyTo(current_.begin, true);
            inGeometry_ = true;
            geometryKept_ = false;
            return;
        case GeoJsonScanner::Event::GeometryEnd:
            if (holding_ && current_.onlySegments) {
                holding_ = false;
                held_.clear();
                emitText("null");
                copyTo(current_.end, false);
            } else if (holding_) {
                // Points, or rings copied as they stand: what was held stays.
                keepInGeometry();
            }
            inGeometry_ = false;
            droppingPolygon_ = false;
            return;
        default:
            return;
    }
}

void GeoJsonDocumentWriter::ended() {
    settle();
    endSegment();
    advanceTo(GeoJsonScanner::Event::End);
    copyTo(~std::uint64_t{0}, true);
    PointSinkRelay::ended();
}

// Moves the copy on to the document's byte `offset`, writing what it passes when `written`;
// past the end it stops there, which a document that changed under the run may ask.
void GeoJsonDocumentWriter::copyTo(std::uint64_t offset, bool written) {
    while (copied_ < offset) {
        if (copyAt_ == copyEnd_) {
            copyAt_ = 0;
            copyEnd_ = copy_.read(copyBlock_.data(), copyBlock_.size());
            if (copyEnd_ == 0) {
                diverged_ = diverged_ || offset != ~std::uint64_t{0};
                return;
            }
        }
        const auto count =
            static_cast<std::size_t>(std::min<std::uint64_t>(copyEnd_ - copyAt_, offset - copied_));
        if (written && holding_) {
            held_.append(copyBlock_.data() + copyAt_, count);
        } else if (written) {
            out_.text().append(copyBlock_.data() + copyAt_, count);
            out_.flushIfFull();
        }
        copyAt_ += count;
        copied_ += count;
    }
}

// The scanner's position is known kept or left out: it is written, dropped, or held with its
// ring.
void GeoJsonDocumentWriter::settle() {
    if (!pending_) {
        return;
    }
    pending_ = false;
    const Place place{current_.begin, current_.comma, current_.end};
    if (holdingRing_) {
        // Held positions are kept from segment to segment, their lines' room with them.
        if (heldCount_ == ring_.size()) {
            ring_.emplace_back();
        }
        HeldPosition& held = ring_[heldCount_++];
        held.place = place;
        held.kept = pendingKept_;
        held.line.assign(pendingPoint_.line);
        held.tab = pendingPoint_.tab;
        held.lineNumber = pendingPoint_.lineNumber;
        ringKept_ += pendingKept_ ? 1 : 0;
        if (ringKept_ == kRingPoints) {
            holdingRing_ = false;
            passOnHeld(false);
        }
    } else if (pendingKept_) {
        writePosition(place);
    } else {
        leaveOut(place);
    }
    pendingKept_ = false;
}

// The segment read so far ends: a ring that kept too few is written whole, be it a polygon's
// or a line closed on itself.
void GeoJsonDocumentWriter::endSegment() {
    if (!inSegment_) {
        return;
    }
    if (droppingRing_) {
        advanceTo(GeoJsonScanner::Event::SegmentEnd);
        inSegment_ = false;
        if (!droppingPart_) {
            droppingRing_ = false;
            copyTo(current_.end, false);
            if (droppedMember_) {
                // A LineString's coordinates stay, empty, unless its Feature's go.
                emitText("[]");
            }
        }
        return;
    }
    if (holdingRing_) {
        const bool ring =
            segmentIsRing_ || (heldCount_ > 0 && IsClosedRing(true, heldCount_, ring_.front().line,
                                                              ring_[heldCount_ - 1].line));
        passOnHeld(ring);
        ringsKeptWhole_ += ring ? 1 : 0;
        holdingRing_ = false;
    }
    advanceTo(GeoJsonScanner::Event::SegmentEnd);
    inSegment_ = false;
}

// The held ring's positions are written, those kept or, `whole`, all of them; and what was
// written goes on to `next` as if it had been so from the first.
void GeoJsonDocumentWriter::passOnHeld(bool whole) {
    for (std::size_t i = 0; i < heldCount_; ++i) {
        const HeldPosition& held = ring_[i];
        const bool written = whole || held.kept;
        if (written) {
            writePosition(held.place);
        } else {
            leaveOut(held.place);
        }
        PointSinkRelay::readPoint(held.line, held.tab, false, 0, held.lineNumber);
        if (written) {
            PointSinkRelay::wrotePoint();
        }
    }
    heldCount_ = 0;
}

void GeoJsonDocumentWriter::advanceTo(GeoJsonScanner::Event expected) {
    if (diverged_) {
        return;
    }
    current_ = told_.empty() ? DocumentEvent{} : told_.pop();
    if (current_.event != expected) {
        advancePastShapes(expected);
    }
}

// The event reached is not the one expected: the shapes before it are taken in turn.
void GeoJsonDocumentWriter::advancePastShapes(GeoJsonScanner::Event expected) {
    while (isShape(current_.event)) {
        onShape();
        current_ = told_.empty() ? DocumentEvent{} : told_.pop();
    }
    // The points told are not those of the reading told of places; the run fails as it ends.
    diverged_ = current_.event != expected;
}

// A position kept, after what stands before it. The first of its array goes without the
// separator that stood before it.
void GeoJsonDocumentWriter::writePosition(const Place& place) {
    copyTo(place.begin, true);
    if (segmentWritten_++ == 0 && place.comma != GeoJsonPosition::kNoComma) {
        copyTo(place.comma + 1, false);
    }
    copyTo(place.end, true);
    ++positionsWritten_;
}

void GeoJsonDocumentWriter::leaveOut(const Place& place) {
    copyTo(place.begin, true);
    copyTo(place.end, false);
}

}  // namespace ostrivel
