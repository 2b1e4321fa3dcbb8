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

// A document of one line that breaks the rules in its second feature, and what the error box
// says after its path.
inline const std::string kBadDroppedDocument =
    "{\"type\":\"FeatureCollection\",\"features\":[{\"type\":\"Feature\",\"properties\":{},"
    "\"geometry\":null},{\"type\":\"Feature\",\"properties\":{},\"geometry\":{\"type\":"
    "\"LineString\",\"coordinates\":[[0,0],[1,true]]}}]}";
inline const std::string kBadDroppedDocumentSays =
    ":1:" + std::to_string(kBadDroppedDocument.find("true") + 1) +
    ": a position must be an array of at least two numbers (in features[1])";

// Names it is dropped under: by its extension, and by its first byte alone.
inline const char* const kDroppedDocumentNames[] = {"coast.geojson", "coast.txt"};

}  // namespace ostrivel::testing
