#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "block_output.h"
#include "document_places.h"
#include "geojson_scanner.h"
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

    std::uint64_t positionsWritten() const { return positionsWritten_; }
    std::uint64_t ringsKeptWhole() const { return ringsKeptWhole_; }

private:
    // Where a position stands in the document.
    struct Place {
        std::uint64_t begin = 0;
        std::uint64_t comma = GeoJsonPosition::kNoComma;
        std::uint64_t end = 0;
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
};

}  // namespace ostrivel
