// Runs ostrivel-cli --to geojson and --to bna on the samples as a user does and reads the files
// back: GeoJSON with Qt's JSON parser, BNA with a small reader of the format. Every position
// must be, as a double, the point the Mapgen output holds.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cli_run.h"
#include "mapgen_lines.h"
#include "temp_dir.h"

namespace {

using ostrivel::testing::ReadFile;
using ostrivel::testing::TempDir;
using ostrivel::testing::WriteFile;

const std::string kExamples = OSTRIVEL_EXAMPLES_DIR;

using Position = std::pair<double, double>;

// A segment as a format holds it: its number, whether it is closed, its positions.
struct Segment {
    long long number = 0;
    bool closed = false;
    std::vector<Position> positions;
};

int run(const TempDir& dir, const std::string& arguments) {
    return ostrivel::testing::RunCliIn(dir, "-q " + arguments);
}

// The segments of Mapgen text that have points, numbered as the formats number them.
std::vector<Segment> mapgenSegments(const std::string& text) {
    std::vector<Segment> withPoints;
    long long number = 0;
    for (std::vector<Position>& points : ostrivel::testing::segmentPoints(text)) {
        if (!points.empty()) {
            withPoints.push_back({number, false, std::move(points)});
        }
        ++number;
    }
    return withPoints;
}

Position positionOf(const QJsonArray& array) {
    return {array[0].toDouble(), array[1].toDouble()};
}

std::vector<Segment> geoJsonSegments(const std::string& text, std::string& error) {
    QJsonParseError parseError{};
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromStdString(text), &parseError);
    error =
        parseError.error == QJsonParseError::NoError ? "" : parseError.errorString().toStdString();
    std::vector<Segment> segments;
    const QJsonObject collection = document.object();
    if (collection.value("type").toString() != "FeatureCollection") {
        error += " not a FeatureCollection";
    }
    for (const QJsonValue feature : collection.value("features").toArray()) {
        const QJsonObject geometry = feature.toObject().value("geometry").toObject();
        const QJsonObject properties = feature.toObject().value("properties").toObject();
        Segment segment{
            properties.value("segment").toInteger(-1), properties.value("closed").toBool(), {}};
        const QString type = geometry.value("type").toString();
        if (type == "Point") {
            segment.positions.push_back(positionOf(geometry.value("coordinates").toArray()));
        } else if (type == "LineString") {
            for (const QJsonValue position : geometry.value("coordinates").toArray()) {
                segment.positions.push_back(positionOf(position.toArray()));
            }
            if (segment.positions.size() < 2) {
                error += " a LineString of fewer than two positions";
            }
        } else {
            error += " geometry " + type.toStdString();
        }
        segments.push_back(std::move(segment));
    }
    return segments;
}

// BNA: "<i>","1",<count> then |count| lines "x,y", each line ending in CR LF.
std::vector<Segment> bnaSegments(const std::string& text, std::string& error) {
    std::vector<Segment> segments;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line.back() != '\r') {
            error += " a line without CR LF";
            break;
        }
        line.pop_back();
        Segment segment;
        long long count = 0;
        if (std::sscanf(line.c_str(), "\"%lld\",\"1\",%lld", &segment.number, &count) != 2) {
            error += " a record header: " + line;
            break;
        }
        segment.closed = count >= 4;
        if (count == 2) {
            error += " a two-point record that BNA reads as an ellipse";
        }
        for (long long i = 0; i < (count < 0 ? -count : count) && std::getline(lines, line); ++i) {
            const std::size_t comma = line.find(',');
            segment.positions.emplace_back(std::stod(line.substr(0, comma)),
                                           std::stod(line.substr(comma + 1)));
        }
        segments.push_back(std::move(segment));
    }
    return segments;
}

void expectSameSegments(const std::vector<Segment>& written, const std::vector<Segment>& mapgen,
                        const std::string& what) {
    ASSERT_EQ(written.size(), mapgen.size()) << what;
    for (std::size_t i = 0; i < written.size(); ++i) {
        EXPECT_EQ(written[i].number, mapgen[i].number) << what;
        EXPECT_EQ(written[i].positions, mapgen[i].positions) << what << " segment " << i;
        const auto& positions = mapgen[i].positions;
        EXPECT_EQ(written[i].closed, positions.size() >= 4 && positions.front() == positions.back())
            << what << " segment " << i;
    }
}

TEST(Formats, BothSamplesInBothFormatsHoldTheMapgenOutputsPoints) {
    for (const char* sample : {"cape-cod-full.dat", "cape-cod-high-crlf.dat"}) {
        for (const int ratio : {2, 7}) {
            TempDir dir;
            WriteFile(dir.file("east.dat"), ReadFile(kExamples + "/" + sample));
            const std::string r = "-r " + std::to_string(ratio) + " ";
            ASSERT_EQ(run(dir, r + "east.dat"), 0);
            ASSERT_EQ(run(dir, r + "--to geojson east.dat"), 0) << ReadFile(dir.file("stderr.txt"));
            ASSERT_EQ(run(dir, r + "-o east.bna east.dat"), 0) << ReadFile(dir.file("stderr.txt"));
            const std::vector<Segment> mapgen = mapgenSegments(ReadFile(dir.file("coastline.dat")));
            std::string error;
            const std::string geojson = ReadFile(dir.file("coastline.geojson"));
            expectSameSegments(geoJsonSegments(geojson, error), mapgen, "GeoJSON");
            EXPECT_EQ(error, "") << sample;
            EXPECT_EQ(geojson.back(), '\n');
            expectSameSegments(bnaSegments(ReadFile(dir.file("east.bna")), error), mapgen, "BNA");
            EXPECT_EQ(error, "") << sample;
        }
    }
}

// A segment longer than BNA keeps in memory goes through its scratch file whole.
TEST(Formats, ALongSegmentPassesThroughBnasScratchFile) {
    TempDir dir;
    std::string input = "# -b\n";
    for (int i = 0; i < 240000; ++i) {
        input += std::to_string(i) + ".125\t-" + std::to_string(i % 90) + ".5\n";
    }
    input += "# -b\n1\t1\n";
    WriteFile(dir.file("long.dat"), input);
    ASSERT_EQ(run(dir, "long.dat"), 0);
    ASSERT_EQ(run(dir, "--to bna long.dat"), 0) << ReadFile(dir.file("stderr.txt"));
    std::string error;
    expectSameSegments(bnaSegments(ReadFile(dir.file("coastline.bna")), error),
                       mapgenSegments(ReadFile(dir.file("coastline.dat"))), "BNA");
    EXPECT_EQ(error, "");
}

// Points before the first header are segment 0; a segment of one point is a Point (BNA 1);
// two open points are -2; a closed ring is closed, and what comes before the first header never
// is; an empty input is an empty collection.
TEST(Formats, WriteTheSmallCasesAsTheFormatsWantThem) {
    TempDir dir;
    WriteFile(dir.file("small.dat"),
              "9\t9\n8\t8\n# -b\n1\t1\n# -b\n+1\t.5\n2\t2\n# -b\n0\t0\n1\t0\n2\t0\n2\t1\n2\t2\n"
              "1\t2\n0\t2\n0\t1\n0\t0\n");
    WriteFile(dir.file("empty.dat"), "");
    ASSERT_EQ(run(dir, "--to geojson small.dat"), 0);
    const std::string geojson = ReadFile(dir.file("coastline.geojson"));
    EXPECT_NE(geojson.find(R"({"type":"Point","coordinates":[1,1]},"properties":{"segment":1,)"),
              std::string::npos)
        << geojson;
    EXPECT_NE(geojson.find(R"("coordinates":[[1,0.5],[2,2]]},"properties":{"segment":2,)"),
              std::string::npos)
        << geojson;
    EXPECT_NE(geojson.find(R"("properties":{"segment":3,"closed":true})"), std::string::npos);
    EXPECT_NE(geojson.find(R"("properties":{"segment":0,"closed":false})"), std::string::npos);
    ASSERT_EQ(run(dir, "--to bna small.dat"), 0);
    const std::string bna = ReadFile(dir.file("coastline.bna"));
    EXPECT_EQ(bna.rfind("\"0\",\"1\",-2\r\n8,8\r\n8,8\r\n\"1\",\"1\",1\r\n1,1\r\n\"2\",\"1\",-2\r\n"
                        "1,0.5\r\n2,2\r\n\"3\",\"1\",5\r\n0,0\r\n",
                        0),
              0u)
        << bna;
    // Before the first header the points are sampled, not bounded by their ends: what is
    // written there ends where it began (1 1 at 1/2) and still is no ring.
    WriteFile(dir.file("prelude.dat"), "0\t0\n1\t1\n0\t0\n2\t0\n0\t0\n3\t3\n0\t0\n1\t1\n# -b\n");
    ASSERT_EQ(run(dir, "--to geojson prelude.dat"), 0);
    EXPECT_NE(ReadFile(dir.file("coastline.geojson"))
                  .find(R"("properties":{"segment":0,"closed":false})"),
              std::string::npos);
    ASSERT_EQ(run(dir, "--to bna prelude.dat"), 0);
    EXPECT_EQ(ReadFile(dir.file("coastline.bna")).rfind("\"0\",\"1\",-5\r\n1,1\r\n", 0), 0u)
        << ReadFile(dir.file("coastline.bna"));
    ASSERT_EQ(run(dir, "--to geojson -o - empty.dat"), 0);
    EXPECT_EQ(ReadFile(dir.file("stdout.txt")),
              "{\"type\":\"FeatureCollection\",\"features\":[]}\n");
}

}  // namespace
