#pragma once

#include "document_places.h"
#include "geojson_segments.h"
#include "thinning/position_source.h"

namespace ostrivel {

// A GeoJSON document's segments as positions, with no Mapgen text between: a line for each
// segment and each position, as a Mapgen file of the same coastline holds them. On the reading
// the output is written from, `places` (when not null) is told where each event stands before
// the points hear of it, for the writer of the document among them.
class DocumentPositions : public PositionSource {
public:
    explicit DocumentPositions(GeoJsonSegments& segments, DocumentPlaces* places = nullptr)
        : segments_(segments), places_(places) {}

    ThinSummary read(PointSink& points, const LineHook& onLine) override;
    bool rewind() override { return segments_.rewind(); }
    void writingNext() override { tellPlaces_ = places_ != nullptr; }
    bool startedHole() const override { return hole_; }

private:
    GeoJsonSegments& segments_;
    DocumentPlaces* places_;
    bool tellPlaces_ = false;
    bool hole_ = false;
};

}  // namespace ostrivel
