// Every reader gives its consumers the same events: a Mapgen file and its GeoJSON twin tell a
// point sink the same segments, positions and lines, on their first reading and on every one
// after a rewind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "format/document_positions.h"
#include "support/memory_stream.h"
#include "thinning/position_source.h"

namespace ostrivel {
namespace {

// What a reading told, an entry an event.
class EventRecord : public PointSink {
public:
    // The plain flag and the text offset stay out of the record, so the twins are not compared on
    // them. The line number goes in and must agree.
    void readPoint(std::string_view line, std::size_t tab, bool /*plain*/,
                   std::uint64_t /*textOffset*/, std::uint64_t lineNumber) override {
        // Copies the text, as a view need not outlive the call. All that follows the tab is kept,
        // so an altitude or a CR handed on with the latitude would make the twins differ.
        events.push_back(std::string(line.substr(0, tab)) + " | " +
                         std::string(line.substr(tab + 1)) + " at " + std::to_string(lineNumber));
    }
    // Adds no event; written points are checked through the summary's count instead.
    void wrotePoint() override {}
    void startedSegment() override { events.emplace_back("segment"); }
    void ended() override { events.emplace_back("end"); }

    // In the order of the calls, so comparing two records compares the order too.
    std::vector<std::string> events;
};

// One pass over a source: its events and the summary that read returned.
struct Reading {
    std::vector<std::string> events;
    ThinSummary summary;
};

// Two readings of `source`, the second after a rewind.
std::vector<Reading> readTwice(PositionSource& source) {
    std::vector<Reading> readings;
    for (int pass = 0; pass < 2; ++pass) {
        // The first pass reads the source as it was built; only the second needs the rewind.
        if (pass > 0) {
            EXPECT_TRUE(source.rewind());
        }
        // A fresh record for each pass, so that events of the first cannot show up in the second.
        EventRecord record;
        std::vector<std::uint64_t> lines;
        // The callback holds a reference to the local vector, so the source may call it only while
        // read runs.
        const ThinSummary summary =
            source.read(record, [&lines](std::uint64_t line) { lines.push_back(line); });
        // Checks how many times the callback ran, not the line numbers it was given.
        EXPECT_EQ(lines.size(), summary.lineCount);
        readings.push_back({record.events, summary});
    }
    return readings;
}

// The Mapgen text is the one whose reading must match the GeoJSON document's, header lines
// included.
struct TwinCase {
    const char* name;
    std::string document;
    std::string mapgen;
};

TEST(PositionSource, AMapgenFileAndItsGeoJsonTwinTellTheSameEvents) {
    const std::string bom = "\xEF\xBB\xBF";
    // Each line string or ring becomes a segment with its own header, and a Point becomes none:
    // the GeometryCollection gives 4 segments and 12 points, with nothing for [9,9].
    const TwinCase cases[] = {
        {"a LineString", R"({"type":"LineString","coordinates":[[1,2],[3,4],[5,6]]})",
         "# -b\n1\t2\n3\t4\n5\t6\n"},
        {"a Polygon's shell and hole, each a ring",
         R"({"type":"Polygon","coordinates":[[[0,0],[4,0],[4,4],[0,0]],)"
         R"([[1,1],[2,1],[2,2],[1,1]]]})",
         "# -b\n0\t0\n4\t0\n4\t4\n0\t0\n# -b\n1\t1\n2\t1\n2\t2\n1\t1\n"},
        {"a MultiPolygon, a MultiLineString and a Point in a GeometryCollection",
         R"({"type":"GeometryCollection","geometries":[)"
         R"({"type":"MultiPolygon","coordinates":[[[[0,0],[1,0],[1,1],[0,0]]],)"
         R"([[[5,0],[6,0],[6,1],[5,0]]]]},{"type":"Point","coordinates":[9,9]},)"
         R"({"type":"MultiLineString","coordinates":[[[5,5],[6,6]],[[7,7],[8,8]]]}]})",
         "# -b\n0\t0\n1\t0\n1\t1\n0\t0\n# -b\n5\t0\n6\t0\n6\t1\n5\t0\n"
         "# -b\n5\t5\n6\t6\n# -b\n7\t7\n8\t8\n"},
        {"features with altitudes, which stay the document's",
         R"({"type":"FeatureCollection","features":[)"
         R"({"type":"Feature","properties":{},"geometry":{"type":"LineString",)"
         R"("coordinates":[[-1.5,2,100],[3,4.25,-7]]}},)"
         R"({"type":"Feature","properties":null,"geometry":{"type":"LineString",)"
         R"("coordinates":[[0,0,0,0],[1,1,1,1]]}}]})",
         "# -b\n-1.5\t2\n3\t4.25\n# -b\n0\t0\n1\t1\n"},
        {"CR LF in both",
         "{\"type\":\"LineString\",\r\n\"coordinates\":[\r\n[1,2],\r\n[3,4]\r\n]}\r\n",
         "# -b\r\n1\t2\r\n3\t4\r\n"},
        {"a geometry's type after its coordinates",
         R"({"coordinates":[[[0,0],[2,0],[2,2],[0,0]]],"type":"Polygon"})",
         "# -b\n0\t0\n2\t0\n2\t2\n0\t0\n"},
        {"a byte order mark before the document",
         bom + R"({"type":"LineString","coordinates":[[7,8],[9,10]]})", "# -b\n7\t8\n9\t10\n"},
        {"no segment at all", R"({"type":"FeatureCollection","features":[]})", ""},
    };
    for (const TwinCase& c : cases) {
        // Names the case in failures raised inside readTwice too, whose own checks do not say
        // which source they read.
        SCOPED_TRACE(c.name);
        MemorySource mapgenBytes(c.mapgen);
        TextReader reader(mapgenBytes);
        MapgenPositions mapgen(reader, mapgenBytes, '.');
        MemorySource documentBytes(c.document, 5);
        GeoJsonSegments segments(documentBytes);
        DocumentPositions document(segments);
        const std::vector<Reading> fromMapgen = readTwice(mapgen);
        const std::vector<Reading> fromDocument = readTwice(document);
        // Compares pass with pass, so a source that goes wrong only after its rewind is told apart
        // from one wrong from the start.
        for (std::size_t pass = 0; pass < 2; ++pass) {
            EXPECT_EQ(fromDocument[pass].events, fromMapgen[pass].events);
            EXPECT_EQ(fromDocument[pass].summary.lineCount, fromMapgen[pass].summary.lineCount);
            EXPECT_EQ(fromDocument[pass].summary.pointsRead, fromMapgen[pass].summary.pointsRead);
            EXPECT_EQ(fromDocument[pass].summary.segments, fromMapgen[pass].summary.segments);
            // Reading alone writes nothing, so both summaries must leave this count at 0.
            EXPECT_EQ(fromDocument[pass].summary.pointsWritten, 0U);
            EXPECT_EQ(fromMapgen[pass].summary.pointsWritten, 0U);
        }
        // With the document equal to the Mapgen text on both passes, this one check also ties the
        // document's second reading to its first.
        EXPECT_EQ(fromMapgen[1].events, fromMapgen[0].events);
    }
}

}  // namespace
}  // namespace ostrivel
