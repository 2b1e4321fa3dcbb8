#pragma once

// A GeoJSON document dropped on either window, and what the window's 1/2 makes of it: a line
// thinned, and a ring not closed (found only at its end, so the run starts again) copied as it
// stands.

#include <string>

namespace ostrivel::testing {

inline const std::string kDroppedDocument =
    "{\"type\":\"FeatureCollection\",\"features\":[\n"
    "{\"type\":\"Feature\",\"properties\":{},\"geometry\":{\"type\":\"LineString\","
    "\"coordinates\":[[0,0],[1,0],[2,0],[3,0],[4,0]]}},\n"
    "{\"type\":\"Feature\",\"properties\":{},\"geometry\":{\"type\":\"Polygon\","
    "\"coordinates\":[[[0,0],[1,0],[1,1],[0,1],[0.5,0.5]]]}}\n]}\n";

inline const std::string kDroppedDocumentAtHalf =
    "{\"type\":\"FeatureCollection\",\"features\":[\n"
    "{\"type\":\"Feature\",\"properties\":{},\"geometry\":{\"type\":\"LineString\","
    "\"coordinates\":[[0,0],[3,0],[4,0]]}},\n"
    "{\"type\":\"Feature\",\"properties\":{},\"geometry\":{\"type\":\"Polygon\","
    "\"coordinates\":[[[0,0],[1,0],[1,1],[0,1],[0.5,0.5]]]}}\n]}\n";

// Names it is dropped under: by its extension, and by its first byte alone.
inline const char* const kDroppedDocumentNames[] = {"coast.geojson", "coast.txt"};

}  // namespace ostrivel::testing
