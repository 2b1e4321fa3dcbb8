// GeoJSON documents thinned by ostrivel-cli as a user runs it, the output read back with Qt's
// JSON parser: the same document outside the position arrays, byte for byte where nothing is
// left out, and the same kept points as the coastline written as Mapgen.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "cli_run.h"
#include "mapgen_lines.h"
#include "temp_dir.h"

namespace {

using ostrivel::testing::ReadFile;
using ostrivel::testing::TempDir;
using ostrivel::testing::WriteFile;

int run(const TempDir& dir, const std::string& arguments) {
    return ostrivel::testing::RunCliIn(dir, arguments);
}

std::string in(const TempDir& dir, const std::string& name) {
    return ReadFile((dir.path() / name).string());
}

QJsonDocument parsed(const std::string& text) {
    QJsonParseError error{};
    QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return document;
}

// The document with every "coordinates" member of a geometry taken out, and the position
// arrays that were in them, in order.
QJsonValue withoutCoordinates(const QJsonValue& value, std::vector<QJsonArray>& segments);

void collectSegments(const QJsonArray& coordinates, int depth, std::vector<QJsonArray>& out) {
    if (depth == 1) {
        out.push_back(coordinates);
        return;
    }
    for (const QJsonValue part : coordinates) {
        collectSegments(part.toArray(), depth - 1, out);
    }
}

int depthOf(const QString& type) {
    if (type == "LineString") {
        return 1;
    }
    if (type == "MultiLineString" || type == "Polygon") {
        return 2;
    }
    return type == "MultiPolygon" ? 3 : 0;
}

QJsonValue withoutCoordinates(const QJsonValue& value, std::vector<QJsonArray>& segments) {
    if (value.isArray()) {
        QJsonArray array;
        for (const QJsonValue element : value.toArray()) {
            array.append(withoutCoordinates(element, segments));
        }
        return array;
    }
    if (!value.isObject()) {
        return value;
    }
    QJsonObject object = value.toObject();
    const int depth = depthOf(object.value("type").toString());
    if (depth > 0 && object.contains("coordinates")) {
        collectSegments(object.value("coordinates").toArray(), depth, segments);
        object.remove("coordinates");
    }
    for (QJsonValueRef member : object) {
        member = withoutCoordinates(member, segments);
    }
    return object;
}

// Documents in which nothing is left out at 1/2 (lines of two positions, rings of four, which
// keep all), as GDAL, mapshaper and a hand write them.
const char* const kWholeDocuments[] = {
    // GDAL's ogr2ogr: a feature a line, ", " between numbers, a name and a crs.
    "{\n\"type\": \"FeatureCollection\",\n\"name\": \"coast\",\n\"crs\": { \"type\": \"name\", "
    "\"properties\": { \"name\": \"urn:ogc:def:crs:OGC:1.3:CRS84\" } },\n\"features\": [\n"
    "{ \"type\": \"Feature\", \"properties\": { \"id\": 1, \"name\": \"Île d'Ouessant\", "
    "\"area\": 15.58, \"tidal\": true, \"note\": null, \"tags\": [ \"a\", 2 ], \"meta\": { \"k\": "
    "\"\\u00e9\\n\" } }, \"geometry\": { \"type\": \"Polygon\", \"coordinates\": [ [ [ -5.1, 48.4 "
    "], [ -5.0, 48.4 ], [ -5.0, 48.5 ], [ -5.1, 48.4 ] ], [ [ -5.08, 48.42 ], [ -5.02, 48.42 ], "
    "[ -5.02, 48.45 ], [ -5.08, 48.42 ] ] ] } },\n"
    "{ \"type\": \"Feature\", \"properties\": { \"id\": 2 }, \"geometry\": { \"type\": "
    "\"LineString\", \"coordinates\": [ [ 1.0, 2.0, 30.5 ], [ 3.0, 4.0, -1 ] ] } },\n"
    "{ \"type\": \"Feature\", \"properties\": { \"id\": 3 }, \"geometry\": { \"type\": \"Point\", "
    "\"coordinates\": [ 7.0, 8.0 ] } }\n]\n}\n",
    // mapshaper: compact, a feature a line.
    "{\"type\":\"FeatureCollection\",\"features\":[\n{\"type\":\"Feature\",\"geometry\":{\"type\":"
    "\"MultiPolygon\",\"coordinates\":[[[[0,0],[1,0],[1,1],[0,0]]],[[[5,5],[6,5],[6,6],[5,5]]]]},"
    "\"properties\":{\"n\":-0}},\n{\"type\":\"Feature\",\"geometry\":null,\"properties\":{}}\n]}",
    // By hand: CR LF, tabs, every number form, a GeometryCollection, a bbox.
    "{\r\n\t\"type\" : \"GeometryCollection\" ,\r\n\t\"bbox\": [-1, -1e-7, 1E+2, 2],\r\n"
    "\t\"geometries\" : [\r\n\t\t{ \"type\" : \"MultiLineString\", \"coordinates\" : [\r\n"
    "\t\t\t[ [ -0 , 1e-7 ] , [ 1E+2 , -2.50E-3 ] ],\r\n\t\t\t[ [0.5,1], [2,3] ]\r\n\t\t] },\r\n"
    "\t\t{ \"type\": \"MultiPoint\", \"coordinates\": [ [1, 2], [3, 4] ] }\r\n\t]\r\n}\r\n",
};

TEST(GeoJsonIn, WritesADocumentThatLosesNothingByteForByte) {
    for (const char* document : kWholeDocuments) {
        TempDir dir;
        WriteFile((dir.path() / "in.geojson").string(), document);
        ASSERT_EQ(run(dir, "-r 2 in.geojson"), 0) << in(dir, "stderr.txt");
        EXPECT_EQ(in(dir, "coastline.geojson"), document);
    }
}

// A coastline as a MultiPolygon with a hole and a LineString, with its Mapgen twin.
struct Coastline {
    std::string geoJson;
    std::string mapgen;
};

Coastline wavyCoastline() {
    std::ostringstream json;
    std::ostringstream mapgen;
    const auto ring = [&](double cx, double cy, double r, int n, bool first) {
        json << (first ? "" : ",") << "[";
        mapgen << "# -b\n";
        for (int i = 0; i <= n; ++i) {
            const double a = 2 * M_PI * (i % n) / n;
            const double rr = r * (1 + 0.1 * std::sin(7 * a));
            std::ostringstream x;
            std::ostringstream y;
            x.precision(9);
            y.precision(9);
            x << cx + rr * std::cos(a);
            y << cy + rr * std::sin(a);
            json << (i == 0 ? "" : ", ") << "[" << x.str() << ", " << y.str() << ", 12]";
            mapgen << x.str() << '\t' << y.str() << '\n';
        }
        json << "]";
    };
    json << "{\"type\": \"FeatureCollection\", \"features\": [{\"type\": \"Feature\", "
            "\"properties\": {\"name\": \"isle\"}, \"geometry\": {\"type\": \"MultiPolygon\", "
            "\"coordinates\": [[";
    ring(10, 50, 1, 40, true);
    ring(10, 50, 0.4, 12, false);
    json << "], [";
    ring(20, 50, 0.2, 3, true);
    json << "]]}}, {\"type\": \"Feature\", \"properties\": {\"name\": \"shore\"}, \"geometry\": "
            "{\"type\": \"LineString\", \"coordinates\": [";
    mapgen << "# -b\n";
    for (int i = 0; i < 30; ++i) {
        json << (i == 0 ? "" : ",") << "[" << i * 0.01 << "," << 40 + 0.003 * (i % 4) << ",-3]";
        mapgen << i * 0.01 << '\t' << 40 + 0.003 * (i % 4) << '\n';
    }
    json << "]}}]}\n";
    return {json.str(), mapgen.str()};
}

// The segments of Mapgen text after the first header, as positions; a point that the ratio
// rule writes twice is one position.
std::vector<std::vector<std::pair<double, double>>> mapgenSegments(const std::string& text) {
    auto segments = ostrivel::testing::segmentPoints(text);
    segments.erase(segments.begin());
    for (auto& points : segments) {
        points.erase(std::unique(points.begin(), points.end()), points.end());
    }
    return segments;
}

TEST(GeoJsonIn, KeepsWhatTheSameCoastlineAsMapgenKeepsAndNothingElseChanges) {
    const Coastline coast = wavyCoastline();
    TempDir dir;
    WriteFile((dir.path() / "coast.json").string(), coast.geoJson);
    WriteFile((dir.path() / "coast.dat").string(), coast.mapgen);
    ASSERT_EQ(run(dir, "-r 3 coast.json -o thinned.geojson"), 0) << in(dir, "stderr.txt");
    EXPECT_NE(in(dir, "stderr.txt").find("(1 ring kept whole)"), std::string::npos)
        << in(dir, "stderr.txt");
    ASSERT_EQ(run(dir, "-r 3 coast.dat -o thinned.dat"), 0) << in(dir, "stderr.txt");

    std::vector<QJsonArray> before;
    std::vector<QJsonArray> after;
    EXPECT_EQ(withoutCoordinates(parsed(coast.geoJson).object(), before),
              withoutCoordinates(parsed(in(dir, "thinned.geojson")).object(), after));
    const auto mapgen = mapgenSegments(in(dir, "thinned.dat"));
    ASSERT_EQ(after.size(), mapgen.size());
    for (std::size_t s = 0; s < after.size(); ++s) {
        const bool smallRing = before[s].size() == 4;  // 1/3 would leave it 3 positions
        ASSERT_EQ(after[s].size(), smallRing ? before[s].size() : mapgen[s].size()) << s;
        for (qsizetype p = 0; p < after[s].size(); ++p) {
            const QJsonArray position = after[s][p].toArray();
            EXPECT_EQ(position.size(), 3) << "the altitude stays";
            if (!smallRing) {
                const auto& point = mapgen[s][static_cast<std::size_t>(p)];
                EXPECT_EQ(position[0].toDouble(), point.first) << s << ' ' << p;
                EXPECT_EQ(position[1].toDouble(), point.second) << s << ' ' << p;
            }
        }
    }
}

TEST(GeoJsonIn, ReadsStandardInputByItsFirstByteAfterAByteOrderMark) {
    const Coastline coast = wavyCoastline();
    TempDir dir;
    // As some Windows tools write it: a byte order mark, then blanks.
    WriteFile((dir.path() / "coast.txt").string(), "\xEF\xBB\xBF\n  " + coast.geoJson);
    ASSERT_EQ(run(dir, "-r 4 coast.txt -o file.geojson"), 0) << in(dir, "stderr.txt");
    ASSERT_EQ(run(dir, "-q -r 4 - < coast.txt"), 0) << in(dir, "stderr.txt");
    EXPECT_EQ(in(dir, "stdout.txt"), in(dir, "file.geojson"));
    ASSERT_EQ(run(dir, "-q --tolerance 2km - < coast.txt"), 0) << in(dir, "stderr.txt");
    std::vector<QJsonArray> rings;
    withoutCoordinates(parsed(in(dir, "stdout.txt")).object(), rings);
    ASSERT_EQ(rings.size(), 4U);
    for (std::size_t r = 0; r < 3; ++r) {
        EXPECT_GE(rings[r].size(), 4) << r;
        EXPECT_EQ(rings[r].first(), rings[r].last()) << r;
    }
}

// A Mapgen file and GeoJSON twins of it, each way a document may hold the same segments: the
// engine must read the same points from every one, so that every run writes the same.
struct Twins {
    std::string mapgen;
    std::vector<std::string> documents;
};

Twins twinCoastlines() {
    const auto positions = [](double cx, double cy, int n, bool closed, const char* altitude) {
        std::vector<std::string> texts;
        for (int i = 0; i < n; ++i) {
            const int at = closed && i == n - 1 ? 0 : i;
            std::ostringstream x;
            std::ostringstream y;
            x << cx + 0.01 * at * (at % 2 == 0 ? 1 : 1.5);
            y << cy + 0.01 * (closed ? (at * at) % 7 : at % 3);
            texts.push_back(x.str() + "," + y.str() + altitude);
        }
        return texts;
    };
    const std::vector<std::vector<std::string>> segments = {
        positions(0, 40, 7, false, ""), positions(1, 41, 9, true, ""),
        positions(1.02, 41.01, 6, true, ""), positions(2, 42, 5, false, "")};
    Twins twins;
    const auto array = [&](std::size_t s, const char* altitude) {
        std::string json = "[";
        for (std::size_t p = 0; p < segments[s].size(); ++p) {
            json += (p == 0 ? "[" : ", [") + segments[s][p] + altitude + "]";
        }
        return json + "]";
    };
    for (const auto& segment : segments) {
        twins.mapgen += "# -b\n";
        for (std::string position : segment) {
            position[position.find(',')] = '\t';
            twins.mapgen += position + "\n";
        }
    }
    const auto feature = [](const std::string& geometry) {
        return "{\"type\": \"Feature\", \"properties\": {}, \"geometry\": " + geometry + "}";
    };
    twins.documents.push_back(
        "{\"type\": \"FeatureCollection\", \"features\": [\n" +
        feature("{\"type\": \"LineString\", \"coordinates\": " + array(0, "") + "}") + ",\n" +
        feature("{\"type\": \"Polygon\", \"coordinates\": [" + array(1, "") + ", " + array(2, "") +
                "]}") +
        ",\n" + feature("{\"type\": \"LineString\", \"coordinates\": " + array(3, "") + "}") +
        "\n]}\n");
    // Altitudes, and every multi-part shape in a collection of geometries.
    twins.documents.push_back(
        "{\"type\": \"GeometryCollection\", \"geometries\": [{\"type\": \"MultiLineString\", "
        "\"coordinates\": [" +
        array(0, ", 12") + "]}, {\"type\": \"MultiPoint\", \"coordinates\": [[5, 5]]}, " +
        "{\"type\": \"MultiPolygon\", \"coordinates\": [[" + array(1, ", -3.5") + ", " +
        array(2, ", 0") + "]]}, {\"type\": \"LineString\", \"coordinates\": " + array(3, ", 1e3") +
        "}]}");
    // A byte order mark, CR LF, "type" after the coordinates, a Point among the features.
    std::string last =
        "\xEF\xBB\xBF{\r\n\"features\": [\r\n" +
        feature("{\"coordinates\": " + array(0, "") + ", \"type\": \"LineString\"}") + ",\r\n" +
        feature("{\"type\": \"Point\", \"coordinates\": [9, 9]}") + ",\r\n" +
        feature("{\"coordinates\": [" + array(1, "") + ",\r\n" + array(2, "") +
                "], \"type\": \"Polygon\"}") +
        ",\r\n" +
        feature("{\"coordinates\": [" + array(3, "") + "], \"type\": \"MultiLineString\"}") +
        "\r\n], \"type\": \"FeatureCollection\"}\r\n";
    twins.documents.push_back(last);
    return twins;
}

// A survey's figures, without what names the input and places in it.
QJsonObject surveyFigures(const std::string& json) {
    QJsonObject survey = parsed(json).object();
    survey.remove("input");
    QJsonArray ratios;
    for (const QJsonValue ratio : survey.value("ratios").toArray()) {
        QJsonObject figures = ratio.toObject();
        for (const char* place :
             {"max_deviation_line", "max_deviation_column", "max_deviation_feature"}) {
            figures.remove(place);
        }
        ratios.append(figures);
    }
    survey.insert("ratios", ratios);
    return survey;
}

TEST(GeoJsonIn, EveryTwinOfAMapgenFileIsSurveyedAsTheFileIs) {
    const Twins twins = twinCoastlines();
    TempDir dir;
    WriteFile((dir.path() / "coast.dat").string(), twins.mapgen);
    ASSERT_EQ(run(dir, "--survey --json coast.dat"), 0) << in(dir, "stderr.txt");
    const QJsonObject expected = surveyFigures(in(dir, "stdout.txt"));
    for (std::size_t d = 0; d < twins.documents.size(); ++d) {
        WriteFile((dir.path() / "twin.txt").string(), twins.documents[d]);
        ASSERT_EQ(run(dir, "--survey --json twin.txt"), 0) << in(dir, "stderr.txt");
        const QJsonObject figures = surveyFigures(in(dir, "stdout.txt"));
        EXPECT_EQ(figures, expected) << d << QJsonDocument(figures).toJson().toStdString()
                                     << QJsonDocument(expected).toJson().toStdString();
    }
}

TEST(GeoJsonIn, EveryTwinOfAMapgenFileGivesTheEngineTheSamePoints) {
    const Twins twins = twinCoastlines();
    for (const char* run : {"-r 3", "-r 10", "--tolerance 500m", "--max-deviation 5km"}) {
        TempDir dir;
        WriteFile((dir.path() / "coast.dat").string(), twins.mapgen);
        ASSERT_EQ(::run(dir, std::string(run) + " -q -o - coast.dat"), 0) << in(dir, "stderr.txt");
        const std::string expected = in(dir, "stdout.txt");
        ASSERT_EQ(std::count(expected.begin(), expected.end(), '#'), 4) << expected;
        for (std::size_t d = 0; d < twins.documents.size(); ++d) {
            SCOPED_TRACE(std::string(run) + ", twin " + std::to_string(d));
            WriteFile((dir.path() / "twin.txt").string(), twins.documents[d]);
            ASSERT_EQ(::run(dir, std::string(run) + " -q --to mapgen -o - twin.txt"), 0)
                << in(dir, "stderr.txt");
            EXPECT_EQ(in(dir, "stdout.txt"), expected);
            // The document thinned in place keeps the same positions, a ring left with fewer
            // than four whole.
            ASSERT_EQ(::run(dir, std::string(run) + " -q -o - twin.txt"), 0)
                << in(dir, "stderr.txt");
            std::vector<QJsonArray> before;
            std::vector<QJsonArray> after;
            withoutCoordinates(parsed(twins.documents[d].substr(d == 2 ? 3 : 0)).object(), before);
            withoutCoordinates(parsed(in(dir, "stdout.txt")).object(), after);
            const auto kept = mapgenSegments(expected);
            ASSERT_EQ(after.size(), kept.size());
            for (std::size_t s = 0; s < kept.size(); ++s) {
                const bool whole = kept[s].size() < 4 && s != 0 && s != 3;  // the rings
                ASSERT_EQ(after[s].size(), whole ? before[s].size() : kept[s].size()) << s;
                for (qsizetype p = 0; !whole && p < after[s].size(); ++p) {
                    const QJsonArray position = after[s][p].toArray();
                    const auto& point = kept[s][static_cast<std::size_t>(p)];
                    EXPECT_EQ(position[0].toDouble(), point.first) << s << ' ' << p;
                    EXPECT_EQ(position[1].toDouble(), point.second) << s << ' ' << p;
                }
            }
        }
    }
}

// The position that begins at 1-based `column` of a document of one line, and the index of the
// feature it lies in.
bool startsAPosition(const std::string& line, std::size_t column) {
    return column >= 1 && column <= line.size() && line[column - 1] == '[';
}

std::size_t featureAt(const std::string& line, std::size_t column) {
    std::size_t features = 0;
    for (std::size_t at = line.find("\"Feature\""); at < column;
         at = line.find("\"Feature\"", at + 1)) {
        ++features;
    }
    return features - 1;
}

// In a document of one line, as topojson-client and others write them, every report names the
// column and the feature of its place: each must be a position's own, in that feature.
TEST(GeoJsonIn, ReportsOnADocumentOfOneLineNameTheColumnAndTheFeature) {
    TempDir dir;
    WriteFile((dir.path() / "cape.dat").string(),
              ReadFile(OSTRIVEL_EXAMPLES_DIR "/cape-cod-full.dat"));
    ASSERT_EQ(run(dir, "-q --to geojson -o lines.geojson cape.dat"), 0) << in(dir, "stderr.txt");
    std::string line = in(dir, "lines.geojson");
    std::erase(line, '\n');
    WriteFile((dir.path() / "one.geojson").string(), line);
    const auto expectPlaces = [&line](const std::string& report, const std::string& column,
                                      const std::string& feature) {
        std::size_t found = 0;
        for (std::size_t at = report.find(column); at != std::string::npos;
             at = report.find(column, at + 1), ++found) {
            std::string digits = report.substr(at + column.size(), 12);
            std::erase(digits, ',');
            const std::size_t value = std::stoul(digits);
            EXPECT_TRUE(startsAPosition(line, value)) << report;
            const std::size_t named = report.find(feature, at);
            ASSERT_NE(named, std::string::npos) << report;
            EXPECT_EQ(std::stoul(report.substr(named + feature.size())), featureAt(line, value))
                << report;
        }
        EXPECT_GT(found, 0U) << report;
    };
    ASSERT_EQ(run(dir, "-q -r 10 --check -o - one.geojson"), 0) << in(dir, "stderr.txt");
    expectPlaces(in(dir, "stderr.txt"), "at line 1, column ", "in features[");
    ASSERT_EQ(run(dir, "--survey --json one.geojson"), 0) << in(dir, "stderr.txt");
    expectPlaces(in(dir, "stdout.txt"),
                 "\"max_deviation_column\": ", "\"max_deviation_feature\": ");
    ASSERT_EQ(run(dir, "--survey one.geojson"), 0) << in(dir, "stderr.txt");
    EXPECT_NE(in(dir, "stdout.txt").find(" m  1:"), std::string::npos) << in(dir, "stdout.txt");

    const std::string bad =
        "{\"type\":\"FeatureCollection\",\"features\":[{\"type\":\"Feature\","
        "\"properties\":{},\"geometry\":null},{\"type\":\"Feature\",\"properties\":"
        "{},\"geometry\":{\"type\":\"LineString\",\"coordinates\":[[0,0],[1,true]]}}]}";
    WriteFile((dir.path() / "bad.geojson").string(), bad);
    EXPECT_EQ(run(dir, "-o - bad.geojson"), 1);
    EXPECT_EQ(in(dir, "stderr.txt"),
              "ostrivel-cli: bad.geojson:1:" + std::to_string(bad.find("true") + 1) +
                  ": a position must be an array of at least two numbers (in features[1])\n");
}

// One rule says what a ring is, whatever holds it: a line closed on itself with four positions
// or more is kept whole at any ratio, as a polygon's ring is; an open line is thinned.
TEST(GeoJsonIn, KeepsALineClosedOnItselfWholeAsARing) {
    const std::string closed = "[[0,0],[1,0],[2,0],[2,1],[1,2],[0,1],[0,0]]";
    const std::string open = "[[0,0],[1,0],[2,0],[2,1],[1,2],[0,1],[0,0.5]]";
    struct Case {
        std::string geometry;
        std::string written;  // the coordinates at 1/10
    };
    const Case cases[] = {
        {"{\"type\":\"LineString\",\"coordinates\":" + closed + "}", closed},
        {"{\"type\":\"Polygon\",\"coordinates\":[" + closed + "]}", "[" + closed + "]"},
        {"{\"type\":\"MultiLineString\",\"coordinates\":[" + closed +
             ",[[5,0],[6,0],[7,0],[7,1],[6,2],[5,1],[5,0.5]]]}",
         "[" + closed + ",[[5,0],[5,0.5]]]"},
        {"{\"type\":\"LineString\",\"coordinates\":" + open + "}", "[[0,0],[0,0.5]]"},
        {"{\"type\":\"LineString\",\"coordinates\":[[0,0],[1,0],[0,0]]}", "[[0,0],[0,0]]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.geometry);
        TempDir dir;
        WriteFile((dir.path() / "in.geojson").string(), c.geometry);
        ASSERT_EQ(run(dir, "-r 10 --check in.geojson"), 0) << in(dir, "stderr.txt");
        const std::string written = in(dir, "coastline.geojson");
        EXPECT_NE(written.find("\"coordinates\":" + c.written + "}"), std::string::npos) << written;
        EXPECT_EQ(in(dir, "stderr.txt").find("warning"), std::string::npos)
            << in(dir, "stderr.txt");
    }
}

// A FIFO named on the command line, or a pipe as /dev/fd/N (as a shell's <(...) gives it), is
// read once, as standard input is: it is spooled and then recognised, for a ratio or a
// distance, GeoJSON or Mapgen alike.
TEST(GeoJsonIn, ReadsAPipeOrFifoAsTheFileItCarries) {
    const Coastline coast = wavyCoastline();
    struct WayIn {
        std::string fed;        // the file written into the pipe or FIFO
        std::string arguments;  // what the run does with it
        std::string sameAs;     // the same run on the file itself
    };
    const WayIn ways[] = {
        {"coast.txt", "-r 4 -o - /dev/fd/3", "-r 4 -o - coast.json"},
        {"coast.txt", "-r 4 -o - fifo", "-r 4 -o - coast.json"},
        {"coast.txt", "--tolerance 2km -o - /dev/fd/3", "--tolerance 2km -o - coast.json"},
        {"coast.txt", "--tolerance 2km -o - fifo", "--tolerance 2km -o - coast.json"},
        {"coast.txt", "--survey fifo", "--survey coast.json"},
        {"coast.dat", "-r 4 -o - /dev/fd/3", "-r 4 -o - coast.dat"},
        {"coast.dat", "--tolerance 2km -o - /dev/fd/3", "--tolerance 2km -o - coast.dat"},
        {"coast.dat", "--max-deviation 50km -o - fifo", "--max-deviation 50km -o - coast.dat"},
    };
    for (const WayIn& way : ways) {
        SCOPED_TRACE(way.arguments + " fed " + way.fed);
        TempDir dir;
        WriteFile((dir.path() / "coast.txt").string(), coast.geoJson);
        WriteFile((dir.path() / "coast.json").string(), coast.geoJson);
        WriteFile((dir.path() / "coast.dat").string(), coast.mapgen);
        ASSERT_EQ(run(dir, "-q " + way.sameAs), 0) << in(dir, "stderr.txt");
        const std::string expected = in(dir, "stdout.txt");
        const std::string folder = "cd '" + dir.path().string() + "' && ";
        // A writer waits on the FIFO until the run opens it; the pipe stands on descriptor 3.
        if (way.arguments.find("fifo") != std::string::npos) {
            const std::string feed =
                folder + "mkfifo fifo && { cat " + way.fed + " > fifo 2>&1 & } > /dev/null 2>&1";
            ASSERT_EQ(std::system(feed.c_str()), 0);
        }
        const std::string command = folder + "cat " + way.fed + " | " + OSTRIVEL_CLI_PATH + " -q " +
                                    way.arguments + " 3<&0 < /dev/null > stdout.txt 2> stderr.txt";
        ASSERT_EQ(std::system(command.c_str()), 0) << in(dir, "stderr.txt");
        std::string got = in(dir, "stdout.txt");
        if (way.arguments.rfind("--survey", 0) == 0) {
            // The survey's table names its input.
            got.replace(0, got.find(':'), "coast.json");
        }
        EXPECT_EQ(got, expected);
        EXPECT_GT(expected.size(), 200U) << "the coastline is there";
    }
}

TEST(GeoJsonIn, RefusesABadDocumentAtItsLineAndColumnAndKeepsTheOldOutput) {
    TempDir dir;
    WriteFile((dir.path() / "bad.geojson").string(),
              "{\"type\": \"Polygon\",\n \"coordinates\": [[[0, 0], [1, 0], [1, 1], [0, \"0\"]]]}");
    WriteFile((dir.path() / "coastline.geojson").string(), "old");
    EXPECT_EQ(run(dir, "bad.geojson"), 1);
    EXPECT_EQ(in(dir, "stderr.txt"),
              "ostrivel-cli: bad.geojson:2:47: a position must be an array of at least two "
              "numbers; \"coastline.geojson\" is left as it was\n");
    EXPECT_EQ(in(dir, "coastline.geojson"), "old");
}

// Rings that break RFC 7946's rules, as GDAL writes some, are copied as they stand, whatever
// the run, and said; a ring not closed shows it only at its end, so a run that has read it
// starts again (to a file) or finds them first (to a stream). Another format leaves them out.
TEST(GeoJsonIn, CopiesRingsThatBreakTheRulesAsTheyStand) {
    const std::string threePositions = "[[0, 0], [0.01, 0], [0, 0]]";
    const std::string notClosed = "[[0.2, 0.2], [0.3, 0.2], [0.3, 0.3], [0.25, 0.35], [0.2, 0.3]]";
    const std::string document =
        "{\"type\": \"FeatureCollection\", \"features\": [\n"
        "{\"type\": \"Feature\", \"properties\": {}, \"geometry\": {\"type\": \"MultiPolygon\", "
        "\"coordinates\": [[" +
        threePositions +
        "], [[[5, 5], [5.1, 5], [5.2, 5.1], [5.1, 5.2], [5, 5.1], [5, 5]]]]}},\n"
        "{\"type\": \"Feature\", \"properties\": {}, \"geometry\": {\"type\": \"Polygon\", "
        "\"coordinates\": [[[0, 0], [1, 0], [1, 1], [0.5, 1.5], [0, 1], [0, 0]], " +
        notClosed +
        "]}},\n"
        "{\"type\": \"Feature\", \"properties\": {}, \"geometry\": {\"type\": \"LineString\", "
        "\"coordinates\": [[0, 5], [1, 5], [2, 5.1], [3, 5], [4, 5]]}}\n]}\n";
    const std::string said =
        "warning: 2 rings of fewer than four positions or not closed are copied as they stand, "
        "the first ending at line 2, column 119";
    struct RunCase {
        std::string arguments;
        std::string output;
    };
    const RunCase cases[] = {
        {"-r 2 coast.geojson", "coastline.geojson"},
        {"-r 5 -o out.geojson coast.geojson", "out.geojson"},
        {"-r 2 -o - coast.geojson", "stdout.txt"},
        {"-r 2 -o - - < coast.geojson", "stdout.txt"},
        {"--tolerance 1km --check coast.geojson", "coastline.geojson"},
        {"--tolerance 1km -o - coast.geojson", "stdout.txt"},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.arguments);
        TempDir dir;
        WriteFile((dir.path() / "coast.geojson").string(), document);
        ASSERT_EQ(run(dir, c.arguments), 0) << in(dir, "stderr.txt");
        const std::string output = in(dir, c.output);
        EXPECT_NE(output.find("[" + threePositions + "]"), std::string::npos) << output;
        EXPECT_NE(output.find(", " + notClosed + "]"), std::string::npos) << output;
        std::vector<QJsonArray> rings;
        withoutCoordinates(parsed(output).object(), rings);
        EXPECT_EQ(rings.size(), 5U);
        EXPECT_NE(in(dir, "stderr.txt").find(said), std::string::npos) << in(dir, "stderr.txt");
        EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 5) << "written once";
    }
    TempDir dir;
    WriteFile((dir.path() / "coast.geojson").string(), document);
    ASSERT_EQ(run(dir, "-r 2 --to mapgen -o out.dat coast.geojson"), 0);
    const std::string mapgen = in(dir, "out.dat");
    EXPECT_EQ(QByteArray::fromStdString(mapgen).count("# -b"), 3) << mapgen;
    EXPECT_NE(in(dir, "stderr.txt").find("not closed are left out"), std::string::npos);
}

}  // namespace
