// GeoJSON read as a stream: which arrays become segments, the Mapgen text the engine reads of
// them, and where and why a document is refused. Every case is read whole and byte by byte, so
// that each token also lies across the reader's refills.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "format/geojson_scanner.h"
#include "platform/convert_error.h"
#include "support/document_text.h"
#include "support/memory_stream.h"

namespace ostrivel {
namespace {

// The tables and the cut-short test all go through here. Output text and refusal come from one
// call: a good document gives the text of all its segments, a bad one leaves as an EConvertError,
// so the refusal tests call it only for what it throws.
std::string mapgenTextOf(const std::string& document, std::size_t pieceSize) {
    return MapgenTextOfDocument(document, pieceSize);
}

// One good document and the exact text expected of it. The document is a std::string rather than a
// literal because some cases are put together at run time from thousands of digits.
struct TranslationCase {
    const char* name;
    std::string document;
    // Each segment opens with a "# -b" line, followed by one line per position with its first two
    // numbers separated by a tab. An empty string therefore means that no segment was given at
    // all, while "# -b\n" alone means one segment without positions.
    std::string mapgen;
};

TEST(GeoJsonScanner, GivesEveryLineAndRingAsASegmentInDocumentOrder) {
    // The expected text also fixes how numbers are spelled. A number normally keeps the document's
    // own text, as 1E+2 and 1e-400 do, but one too long for that goes as the shortest text of its
    // double: 900 zeros after the point and then 125e900 come to 0.125. A closing position repeats
    // its start, so [0,0.0] closing a ring begun at [0,0] gives 0 and 0. Rings under four
    // positions vanish, yet an empty LineString still gives its header.
    const TranslationCase cases[] = {
        {"a bare LineString", R"({"type":"LineString","coordinates":[[1,2],[3,4]]})",
         "# -b\n1\t2\n3\t4\n"},
        {"a Polygon with a hole, the ring's end as its start",
         R"({"type":"Polygon","coordinates":[[[0,0],[4,0],[4,4],[0,0.0]],)"
         R"([[1,1],[2,1],[2,2],[1.0,1]]]})",
         "# -b\n0\t0\n4\t0\n4\t4\n0\t0\n# -b\n1\t1\n2\t1\n2\t2\n1\t1\n"},
        {"a MultiPolygon and a MultiLineString in a GeometryCollection",
         R"({"type":"GeometryCollection","geometries":[)"
         R"({"type":"MultiPolygon","coordinates":[[[[0,0],[1,0],[1,1],[0,0]]]]},)"
         R"({"type":"MultiLineString","coordinates":[[[5,5],[6,6]],[[7,7],[8,8]]]}]})",
         "# -b\n0\t0\n1\t0\n1\t1\n0\t0\n# -b\n5\t5\n6\t6\n# -b\n7\t7\n8\t8\n"},
        {"Points, MultiPoints and foreign members are no segments",
         R"({"type":"FeatureCollection","coordinates":"foreign","features":[)"
         R"({"type":"Feature","properties":{"coordinates":[[9,9],[9,9]]},)"
         R"("geometry":{"type":"Point","coordinates":[1,2]}},)"
         R"({"type":"Feature","geometry":{"type":"MultiPoint","coordinates":[[1,2],[3,4]]}},)"
         R"({"type":"Feature","geometry":null,"properties":null},)"
         R"({"type":"Feature","geometry":{"type":"LineString","coordinates":[[5,6],[7,8]]}}]})",
         "# -b\n5\t6\n7\t8\n"},
        {"altitudes are left to the document, every number form of JSON kept",
         "{\"type\":\"LineString\",\"coordinates\":[ [ -0 , 1e-7, 3 ] ,\r\n\t[1E+2,-2.5E-3,4,5] ]}",
         "# -b\n-0\t1e-7\n1E+2\t-2.5E-3\n"},
        {"a number of any length, read across refills too, goes as its shortest text",
         R"({"type":"LineString","coordinates":[[0.)" + std::string(900, '0') + "125e900," + "-" +
             std::string(300, '3') + "e-299],[3,4]]}",
         "# -b\n0.125\t-3.3333333333333335\n3\t4\n"},
        {"a number longer than a Mapgen field goes as its shortest text",
         R"({"type":"LineString","coordinates":[[1.00000000000000000000000000000000001,2],)"
         R"([3,4]]})",
         "# -b\n1\t2\n3\t4\n"},
        {"a type after the coordinates, which wait for it",
         R"({"type":"Feature","geometry":{"coordinates":[[[0,0],[1,0],[1,1],[0,0]]],)"
         R"("bbox":[0,0,1,1],"type":"Polygon"}})",
         "# -b\n0\t0\n1\t0\n1\t1\n0\t0\n"},
        {"coordinates of an object that is no geometry are a foreign member",
         R"({"type":"Feature","properties":{},"geometry":null,"coordinates":[[[0,0],[1,0]]]})", ""},
        {"numbers outside the positions of any length",
         R"({"type":"Feature","geometry":null,"properties":{"n":)" + std::string(5000, '7') + "." +
             std::string(5000, '0') + "e-9}}",
         ""},
        {"a byte order mark before the document",
         "\xEF\xBB\xBF{\"type\":\"LineString\",\"coordinates\":[[1,2],[3,4]]}",
         "# -b\n1\t2\n3\t4\n"},
        {"numbers too small for a double are zero to it, not refused",
         R"({"type":"LineString","coordinates":[[1e-400,0.0001e-330],[3,4]]})",
         "# -b\n1e-400\t0.0001e-330\n3\t4\n"},
        {"a ring of fewer than four positions is no segment, even an empty one",
         R"({"type":"MultiPolygon","coordinates":[[[[0,0],[1,0],[0,0]]],[[]],)"
         R"([[[5,5],[6,5],[6,6],[5,5]]]]})",
         "# -b\n5\t5\n6\t5\n6\t6\n5\t5\n"},
        {"a ring not closed is read before its end tells it, its last as it stands",
         R"({"coordinates":[[[0,0],[1,0],[1,1],[0,1]]],"type":"Polygon"})",
         "# -b\n0\t0\n1\t0\n1\t1\n0\t1\n"},
        {"an empty LineString is an empty segment", R"({"type":"LineString","coordinates":[]})",
         "# -b\n"},
        {"a Feature as the document",
         R"( {"type":"Feature","properties":{"s":"é\"]"},)"
         R"("geometry":{"type":"LineString","coordinates":[[1,2],[3,4]]}} )",
         "# -b\n1\t2\n3\t4\n"},
    };
    for (const TranslationCase& c : cases) {
        // Converting -1 to the unsigned std::size_t gives its largest value, more than any
        // document's length, so the first pass gets the document in one piece. The second hands
        // over single bytes, and both must give identical text.
        for (const std::size_t piece : {static_cast<std::size_t>(-1), std::size_t{1}}) {
            EXPECT_EQ(mapgenTextOf(c.document, piece), c.mapgen) << c.name << ", piece " << piece;
        }
    }
}

// Shared by the cases whose outermost value is a string, a number, null or an array, since each is
// refused with the same words at the first byte of that value.
constexpr const char* kNoDocument =
    "a GeoJSON document must be an object: a FeatureCollection, a Feature or a geometry";

// One bad document with the whole message and place expected. It is a std::string so that it can
// also hold a zero byte, which would end a plain C string early.
struct RefusalCase {
    std::string document;
    // Compared in full, so rewording a message in the reader means changing it here too. A number
    // too long to quote is cut to 37 characters, its sign included, and followed by three dots.
    std::string message;
    std::uint64_t line;
    // Counted from 1 and pointing at the start of what is wrong. A wrong value or number is
    // reported at its first character, a position with too few numbers at its opening bracket, a
    // missing member at the closing brace of its object, and a document cut short at one past its
    // last byte, so 47 bytes give column 48.
    std::uint64_t column;
};

TEST(GeoJsonScanner, RefusesABadDocumentAtItsLineAndColumn) {
    // Some places show where a limit lies. In the nesting case five bytes precede the brackets, so
    // column 517 is the 512th bracket; with the object around them that is level 513, the first
    // one refused. In [3,01] the number ends after its leading 0, so the complaint falls on the 1
    // at column 47. 10000000e302 is refused because its value is 1e309, although its exponent
    // alone would fit a double.
    const RefusalCase cases[] = {
        {"{\"type\":\"LineString\",\n\"coordinates\":[[1,2],[3]]}",
         "a position must be an array of at least two numbers", 2, 22},
        {R"({"type":"LineString","coordinates":[[1,2],[3,"4"]]})",
         "a position must be an array of at least two numbers", 1, 46},
        {R"({"type":"LineString","coordinates":[[1,2],[3,-1e309]]})",
         "the number -1e309 is beyond the range of a double", 1, 46},
        {R"({"type":"LineString","coordinates":[[10000000e302,2],[3,4]]})",
         "the number 10000000e302 is beyond the range of a double", 1, 38},
        {R"({"type":"LineString","coordinates":[[1,2],[3,01]]})",
         "a position must be an array of at least two numbers", 1, 47},
        {R"({"type":"LineString","coordinates":[[1,2],[3,4]],})",
         "expected a member name in quotes", 1, 50},
        {R"({"type":"LineString","coordinates":[[1,2],[3,4]]})"
         "\n]",
         "text after the end of the document", 2, 1},
        {R"({"type":"LineString","coordinates":[[1,2],[3,4])",
         "the document ends where ',' or ']' should be", 1, 48},
        {R"({"type":"LineString","coordinates":[[1,2],[3,4)", "the document ends inside a position",
         1, 47},
        {R"({"properties":{"a":tru}})", "expected a value", 1, 20},
        {"{\"a\":" + std::string(600, '['), "arrays and objects nest too deeply", 1, 517},
        {"{\"a\":\"line\nend\"}", "a control character inside a string", 1, 11},
        {std::string("{\"coordinates\":[[0,") + '\0' + "]],\"type\":\"LineString\"}",
         "expected a value", 1, 20},
        // A message quotes at most a field's worth of a number.
        {R"({"type":"LineString","coordinates":[[1,2],[3,)" + std::string(400, '9') + "]]}",
         "the number " + std::string(37, '9') + "... is beyond the range of a double", 1, 46},
        {"{\"a\":\n-" + std::string(100, '1') + "e}",
         "'-" + std::string(36, '1') + "...' is no JSON number", 2, 1},
        // JSON that is no GeoJSON: the kinds of value and the members the RFC asks for.
        {R"("abc")", kNoDocument, 1, 1},
        {"5", kNoDocument, 1, 1},
        {" null", kNoDocument, 1, 2},
        {R"([{"type":"Feature","geometry":null,"properties":null}])", kNoDocument, 1, 1},
        {R"({"type":"Foo"})",
         "'Foo' is no GeoJSON type: a document is a FeatureCollection, a Feature or a geometry", 1,
         9},
        {R"({"type":5})", "a \"type\" must be a string", 1, 9},
        {R"({"properties":{}})",
         "a GeoJSON document must have a \"type\": a FeatureCollection, a Feature or a geometry", 1,
         17},
        {R"({"type":"LineString"})", "a LineString must have \"coordinates\"", 1, 21},
        {R"({"type":"GeometryCollection"})", "a GeometryCollection must have \"geometries\"", 1,
         29},
        {R"({"type":"FeatureCollection"})", "a FeatureCollection must have \"features\"", 1, 28},
        {R"({"type":"FeatureCollection","features":{}})",
         "\"features\" must be an array of Features", 1, 40},
        {R"({"type":"FeatureCollection","features":[5]})",
         "a member of \"features\" must be a Feature", 1, 41},
        {R"({"type":"FeatureCollection","features":[{"type":"Curve","geometry":null}]})",
         "a member of \"features\" must be a Feature, not 'Curve'", 1, 49},
        {R"({"type":"FeatureCollection","features":[{"type":"Feature","properties":null}]})",
         "a Feature must have a \"geometry\" (null for none)", 1, 76},
        {R"({"type":"Feature","geometry":5})", "a geometry must be an object, or null for none", 1,
         30},
        {R"({"type":"Feature","geometry":{"type":"Feature"}})", "'Feature' is no type of geometry",
         1, 38},
        {R"({"type":"GeometryCollection","geometries":{}})",
         "\"geometries\" must be an array of geometries", 1, 43},
        {R"({"type":"Feature","geometry":{"type":"Polygon","coordinates":[[)",
         "the document ends where a position should be", 1, 64},
    };
    for (const RefusalCase& c : cases) {
        for (const std::size_t piece : {static_cast<std::size_t>(-1), std::size_t{1}}) {
            try {
                mapgenTextOf(c.document, piece);
                // Reached only if nothing was thrown. It records the failure without leaving the
                // test, so the remaining cases still run.
                ADD_FAILURE() << c.document << " was read";
            } catch (const EConvertError& error) {
                EXPECT_EQ(error.what(), c.message) << c.document;
                EXPECT_EQ(error.lineNumber(), c.line) << c.document;
                // The place must not depend on the piece size: a count kept per refill instead of
                // over the whole document would show up in the pass of single bytes.
                EXPECT_EQ(error.columnNumber(), c.column) << c.document << ", piece " << piece;
            }
        }
    }
}

// A ring's ends are compared by value, also where they are too long to keep: by a digest of
// their values then. Positions of 70,000 altitudes, the last ring's last one different only in
// its final altitude.
TEST(GeoJsonScanner, TellsARingNotClosedByItsValuesHoweverLongItsEnds) {
    // Three bytes for each altitude make 210,000 bytes, so a single position is far longer than
    // any ordinary one.
    std::string altitudes;
    for (int i = 0; i < 70000; ++i) {
        altitudes += ", 1";
    }
    const std::string end = "[0, 0" + altitudes + "]";
    // The last character of the altitudes, a 1, is replaced by a 2. The leading 0.0 is another
    // spelling of 0 and equal to it by value, which leaves the final altitude as the only real
    // difference from the ring's start.
    const std::string otherEnd = "[0.0, 0" + altitudes.substr(0, altitudes.size() - 1) + "2]";
    // Two polygons of one ring each. Both rings have four positions, the fewest that still make a
    // segment, so neither is dropped and each gives an answer of its own.
    const std::string document = R"({"type":"MultiPolygon","coordinates":[[[)" + end +
                                 ",[1,0],[1,1],[0, 0" + altitudes + "]]],[[" + end +
                                 ",[1,0],[1,1]," + otherEnd + "]]]}";
    // With pieces of 1000 bytes each long position runs over more than 200 of them, so whatever is
    // kept of it to compare must carry on from one refill to the next.
    for (const std::size_t piece : {static_cast<std::size_t>(-1), std::size_t{1000}}) {
        // Declared before the scanner that is built on it, so it is destroyed after it. Each piece
        // size starts with a fresh pair, as reading uses the source up.
        MemorySource source(document, piece);
        GeoJsonScanner scanner(source);
        std::vector<bool> broken;
        for (GeoJsonScanner::Event event = scanner.next(); event != GeoJsonScanner::Event::End;
             event = scanner.next()) {
            // Whether a ring is closed can be told only once its last position has been read, so
            // the question is put at the segment's end and before next() moves on to the following
            // ring.
            if (event == GeoJsonScanner::Event::SegmentEnd) {
                broken.push_back(scanner.ringBroken());
            }
        }
        // Comparing the whole list also checks that exactly two segments ended. The extra
        // parentheses keep the comma inside the braces from splitting the macro's arguments.
        EXPECT_EQ(broken, (std::vector<bool>{false, true})) << "piece " << piece;
    }
}

// Wherever a document is cut short, the message says that it ends there, not what a byte
// that never came should have been.
TEST(GeoJsonScanner, SaysTheDocumentEndsWhereverItIsCutShort) {
    // Between them the documents hold many kinds of token to be cut in half: the literals, a
    // signed number with fraction and exponent, an escaped quote, a carriage return with its line
    // feed, and coordinates that come before their type.
    const std::string documents[] = {
        "\xEF\xBB\xBF{\"type\": \"FeatureCollection\", \"features\": [\r\n"
        "{\"type\": \"Feature\", \"properties\": {\"n\": -12.5e+3, \"t\": true, \"f\": false, "
        "\"z\": null, \"s\": \"a\\\"b\", \"a\": [1, {}]}, \"geometry\": {\"type\": "
        "\"MultiPolygon\", \"coordinates\": [[[[0, 0], [1, 0], [1, 1], [0, 0]]]]}},\r\n"
        "{\"type\": \"Feature\", \"geometry\": {\"coordinates\": [[1.5, 2, 3], [3, 4]], "
        "\"type\": \"LineString\"}, \"properties\": null}\r\n]}",
        R"({"type":"GeometryCollection","geometries":[{"type":"Point","coordinates":[1,2]},)"
        R"({"type":"MultiPoint","coordinates":[[1,2]]}]})",
    };
    for (const std::string& document : documents) {
        // From past the byte order mark to before the last "}".
        for (std::size_t length = 3; length + 1 < document.size(); ++length) {
            // The cut can leave something that would be malformed by itself, such as -12.5e or
            // tru. Even then the message must speak of the document's end and not of a bad number
            // or value.
            const std::string cut = document.substr(0, length);
            for (const std::size_t piece : {static_cast<std::size_t>(-1), std::size_t{1}}) {
                try {
                    mapgenTextOf(cut, piece);
                    ADD_FAILURE() << cut << " was read";
                } catch (const EConvertError& error) {
                    // Searching backwards from position 0 can match only at the very start, so
                    // this asks whether the message begins with these words. What follows them is
                    // left open, because it varies with the place of the cut, as in "inside a
                    // position".
                    EXPECT_EQ(std::string(error.what()).rfind("the document ends", 0), 0u)
                        << cut << "\n"
                        << error.what();
                }
            }
        }
    }
}

}  // namespace
}  // namespace ostrivel
