#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "block_output.h"
#include "document_places.h"
#include "geojson_scanner.h"
#include "thinning/left_out_rings.h"
#include "thinning/point_sink.h"

namespace ostrivel {

// Writes a GeoJSON document again, thinned: byte for byte as it stands, but for the arrays that
// are thinned, which hold the positions the run keeps, each with its own text and the text
// that stood before it. It follows the run's points (a point sink, passing them on to the one
// given by passOnTo), told by the reading they come from where each stands (`places`, filled
// ahead of each call), and reads the document once more as it goes, `copy`, which copies what
// stands between them and the positions kept, a block at a time, so that nothing of the
// document is held, however long a position. The Mapgen text the run writes to it as a byte
// sink is dropped. With `wholeSmallRings`, a ring that would keep fewer than four positions is
// written whole, as RFC 7946 asks, and so is a line closed on itself (IsClosedRing): a
// segment's positions are held by their places until it has kept four, the copy waiting at its
// start. The rings that the reading passes over are copied as they stand.
class GeoJsonDocumentWriter : public ByteSink, public PointSinkRelay {
public:
    GeoJsonDocumentWriter(DocumentPlaces& places, ByteSource& copy, ByteSink& output,
                          bool wholeSmallRings);

    bool write(const char* /*data*/, std::size_t /*size*/) override { return true; }
    bool close() override;
    std::error_code error() const override;

    void readPoint(std::string_view line, std::size_t tab, bool plain, std::uint64_t textOffset,
                   std::uint64_t lineNumber) override;
    void wrotePoint() override;
    void startedSegment() override;
    void ended() override;

    // Where the points go on to; set before the run starts.
    using PointSinkRelay::passOnTo;
    // The rings to leave out, known before the reading it is told of: a hole goes from its
    // polygon, a shell with its holes (a MultiPolygon's polygon, or a Polygon's every ring), a
    // line closed on itself from its MultiLineString (a LineString's coordinates are left
    // empty), and a Feature's geometry left with no segment becomes null. What goes is not
    // passed on.
    void leaveOut(const LeftOutRings* rings) { leftOut_ = rings; }

    std::uint64_t positionsWritten() const { return positionsWritten_; }
    std::uint64_t ringsKeptWhole() const { return ringsKeptWhole_; }

private:
    // Where a position stands in the document.
    struct Place {
        std::uint64_t begin = 0;
        std::uint64_t comma = GeoJsonPosition::kNoComma;
        std::uint64_t end = 0;
    };
    // Of an array whose elements may go: how many were written, and whether one went.
    struct Elements {
        std::uint64_t written = 0;
        bool dropped = false;
    };
    // A ring's position while it is not yet known to keep four, with the point the run told,
    // which goes on to `next` only once it is known whether it was written.
    struct HeldPosition {
        Place place;
        bool kept = false;
        std::string line;
        std::size_t tab = 0;
        std::uint64_t lineNumber = 0;
    };

    void settle();
    void endSegment();
    void advanceTo(GeoJsonScanner::Event expected);
    void advancePastShapes(GeoJsonScanner::Event expected);
    void onShape();
    void startSegment();
    bool placeElement(bool leaves);
    void startElement(const Place& place, Elements& array);
    void keepElement(const Place& place, Elements& array);
    void dropElement(const Place& place, Elements& array);
    void keepInGeometry();
    void dropFrom(std::uint64_t offset);
    void emitText(std::string_view text);
    void writePosition(const Place& place);
    void leaveOut(const Place& place);
    void passOnHeld(bool whole);
    void copyTo(std::uint64_t offset, bool written);

    DocumentPlaces& told_;
    DocumentEvent current_;  // the event reached last
    ByteSource& copy_;
    std::vector<char> copyBlock_;
    std::size_t copyAt_ = 0;
    std::size_t copyEnd_ = 0;
    std::uint64_t copied_ = 0;  // the document's bytes the copy has passed
    BlockOutput out_;
    ByteSink& output_;
    bool wholeSmallRings_;
    bool inSegment_ = false;
    bool pending_ = false;  // the scanner's position, not yet known kept or left out
    bool pendingKept_ = false;
    HeldPosition pendingPoint_;  // what the run told of the pending position, in a held ring
    bool holdingRing_ = false;
    bool segmentIsRing_ = false;      // a polygon's ring, by where it stands
    std::vector<HeldPosition> ring_;  // the first heldCount_ are the segment's
    std::size_t heldCount_ = 0;
    std::uint64_t ringKept_ = 0;
    std::uint64_t segmentWritten_ = 0;
    std::uint64_t positionsWritten_ = 0;
    std::uint64_t ringsKeptWhole_ = 0;
    bool diverged_ = false;  // the points told are not those of the places told

    // Leaving rings out.
    const LeftOutRings* leftOut_ = nullptr;
    std::size_t segment_ = 0;       // told so far, as LeftOutRings counts them
    bool droppingRing_ = false;     // the segment under way goes, to its end
    bool droppingPolygon_ = false;  // its polygon's shell went, and its holes go with it
    bool droppingPart_ = false;     // the MultiPolygon's polygon under way goes, to its end
    bool droppedMember_ = false;    // the segment going is a LineString's coordinates
    Elements segments_;             // of the array of segments under way
    Elements parts_;                // of the MultiPolygon under way
    bool partPending_ = false;      // a polygon started whose fate is not yet known
    Place part_;
    // A Feature's geometry under way: whether it has kept a segment, and, while it has kept
    // none and left one out, its text held, to become null if it keeps none.
    bool inGeometry_ = false;
    bool geometryKept_ = false;
    bool holding_ = false;
    std::string held_;
};

}  // namespace ostrivel
