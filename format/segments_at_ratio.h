#pragma once

#include "document_places.h"
#include "geojson_segments.h"
#include "thinning/point_sink.h"
#include "thinning/thin_mapgen.h"

namespace ostrivel {

// Thins a document's segments at `ratio` by the ratio rule, taking them as they are read: the
// points go to `points` as the engine tells a Mapgen file's (each read, those written, the
// segments, the end), after `places`, when not null, has been told where each stands, for the
// writer of the document among them. `onLine` counts a line for each segment and each
// position, as the Mapgen text of the document holds them. The summary is the engine's on that
// text.
ThinSummary ThinSegmentsAtRatio(GeoJsonSegments& segments, int ratio, const LineHook& onLine,
                                DocumentPlaces* places, PointSink& points);

}  // namespace ostrivel
