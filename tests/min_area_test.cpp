// --min-area as a user runs it: the closed rings below the area go, whole, from every format,
// and every other segment keeps what it keeps without it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli_run.h"
#include "geos_judge.h"
#include "mapgen_lines.h"
#include "temp_dir.h"

namespace {

using ostrivel::testing::ReadFile;
using ostrivel::testing::segmentLines;
using ostrivel::testing::segmentPoints;
using ostrivel::testing::TempDir;
using ostrivel::testing::WriteFile;

const std::string kExamples = OSTRIVEL_EXAMPLES_DIR;
const std::string kOldOutput = "an earlier coastline.dat\r\n";

// Segment 1 an islet of 0.98 km², 2 one of 1.0016 km², 3 an open line, 4 and 5 two small
// squares sharing a side, 6 a large island: a degree square of 40 points.
std::string islands() {
    std::string text =
        "# -b\n0\t0\n0.0089\t0\n0.0089\t0.0089\n0\t0.0089\n0\t0\n"
        "# -b\n1\t0\n1.009\t0\n1.009\t0.009\n1\t0.009\n1\t0\n"
        "# -b\n2\t0\n2\t0.001\n2.001\t0.001\n"
        "# -b\n3\t0\n3.001\t0\n3.001\t0.001\n3\t0.001\n3\t0\n"
        "# -b\n3.001\t0\n3.002\t0\n3.002\t0.001\n3.001\t0.001\n3.001\t0\n"
        "# -b\n";
    const auto side = [&text](double x0, double y0, double dx, double dy) {
        for (int k = 0; k < 10; ++k) {
            std::ostringstream line;
            line << x0 + dx * k / 10 << '\t' << y0 + dy * k / 10 + (k % 2) * 0.01 << '\n';
            text += line.str();
        }
    };
    side(10, 10, 1, 0);
    side(11, 10, 0, 1);
    side(11, 11, -1, 0);
    side(10, 11, 0, -1);
    return text + "10\t10\n";
}

std::string withCrLf(const std::string& text) {
    std::string out;
    for (const char c : text) {
        out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    return out;
}

// A planar file: a square of 0.98 square units, one of 1.02, and a large one.
const std::string kPlanar =
    "# -b\n500\t0\n500.99\t0\n500.99\t0.99\n500\t0.99\n500\t0\n"
    "# -b\n510\t0\n511.01\t0\n511.01\t1.01\n510\t1.01\n510\t0\n"
    "# -b\n600\t0\n620\t0\n620\t1\n620\t20\n600\t20\n600\t0\n";

void writeFixtures(const TempDir& dir) {
    WriteFile(dir.file("islands.dat"), islands());
    WriteFile(dir.file("islands-crlf.dat"), withCrLf(islands()));
    WriteFile(dir.file("planar.dat"), kPlanar);
    WriteFile(dir.file("coastline.dat"), kOldOutput);
}

struct Outcome {
    int status;
    std::string output;  // coastline.dat
    std::string err;
};

// Runs `command` (a shell line in which `cli` is the program) in a folder of the fixtures.
Outcome run(const std::string& command) {
    TempDir dir;
    writeFixtures(dir);
    const std::string line = "cd '" + dir.path().string() + "' && cli() { '" + OSTRIVEL_CLI_PATH +
                             "' \"$@\"; }; { " + command + "; } 2> stderr.txt";
    const int status = std::system(line.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(dir.file("coastline.dat")),
            ReadFile(dir.file("stderr.txt"))};
}

// `command` with its %A replaced by `option`.
std::string replaced(std::string command, const std::string& option) {
    return command.replace(command.find("%A"), 2, option);
}

// The segments of `without` but those numbered in `leftOut`, in order.
std::vector<std::vector<std::string>> without(std::vector<std::vector<std::string>> segments,
                                              const std::set<std::size_t>& leftOut) {
    std::vector<std::vector<std::string>> kept;
    for (std::size_t s = 0; s < segments.size(); ++s) {
        if (!leftOut.contains(s)) {
            kept.push_back(std::move(segments[s]));
        }
    }
    return kept;
}

TEST(MinArea, LeavesOutTheRingsBelowTheAreaAndKeepsTheRestAsTheyWere) {
    struct Case {
        std::string command;  // %A for --min-area and its value
        std::string option;
        std::set<std::size_t> leftOut;  // the input's segments
        std::string message;
    };
    const std::vector<Case> cases = {
        {"cli -r 2 %A islands.dat",
         "--min-area 1km2",
         {1},
         "kept 35 of 64 points in 6 segments, 1 ring below 1 km² left out (2 kept, sharing a "
         "point), wrote coastline.dat"},
        {"cli -r 3 %A islands.dat", "--min-area 1000000", {1}, "1 ring below 1 km² left out"},
        {"cli -r 2 %A islands.dat", "--min-area 1.001km2", {1}, "1 ring below 1.001 km² left out"},
        {"cli -r 2 %A islands.dat",
         "--min-area 1.002km2",
         {1, 2},
         "2 rings below 1.002 km² left out"},
        {"cli -r2 %A islands.dat", "--min-area=5000m2", {}, "0 rings below 5,000 m² left out"},
        {"cli --tolerance 100m %A islands.dat",
         "--min-area 1km2",
         {1},
         "within 100 m, 1 ring below"},
        {"cli --tolerance 1km %A islands-crlf.dat",
         "--min-area 1km2",
         {1},
         "1 ring below 1 km² left out"},
        {"cli --max-deviation 2km %A islands.dat",
         "--min-area 1km2",
         {1},
         "1 ring below 1 km² left out"},
        {"cat islands-crlf.dat | cli -r 4 %A -o coastline.dat -",
         "--min-area 1km2",
         {1},
         "1 ring below 1 km² left out"},
        {"cat islands.dat | cli --tolerance 10m %A -o - - > coastline.dat",
         "--min-area 1km2",
         {1},
         "1 ring below 1 km² left out"},
        {"cli -r 2 %A planar.dat", "--min-area 1", {1}, "1 ring below 1 square units left out"},
        {"cli --tolerance 0.1 %A planar.dat",
         "--min-area 1.01",
         {1},
         "within 0.1, 1 ring below 1.01"},
        {"cli -r 2 %A --preview p.svg islands.dat", "--min-area 1km2", {1}, "1 ring below 1 km²"},
    };
    for (const Case& c : cases) {
        const Outcome before = run(replaced(c.command, ""));
        const Outcome after = run(replaced(c.command, c.option));
        ASSERT_EQ(before.status, 0) << c.command << "\n" << before.err;
        ASSERT_EQ(after.status, 0) << c.command << "\n" << after.err;
        EXPECT_EQ(segmentLines(after.output), without(segmentLines(before.output), c.leftOut))
            << c.command;
        EXPECT_NE(after.err.find(c.message), std::string::npos) << c.command << "\n" << after.err;
    }
}

// A bad area, or one in square metres of a file that is not geographic, leaves the old output.
TEST(MinArea, RefusesAnAreaItCannotMeasureAndKeepsTheOldOutput) {
    struct Case {
        std::string command;
        int status;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"cli --min-area -5km2 islands.dat", 2, "not '-5km2'"},
        {"cli --min-area nan islands.dat", 2, "not 'nan'"},
        {"cli --min-area 5km islands.dat", 2,
         "--min-area needs an area such as 5000m2, 25km2 or 100, not '5km'"},
        {"cli --min-area 1km2 planar.dat", 1,
         "planar.dat:2: '500\t0' is no longitude and latitude, which an area in square metres "
         "needs; \"coastline.dat\" is left as it was"},
        {"cli --tolerance 0.1 --min-area 1km2 planar.dat", 1,
         "'1km2' is an area in square metres, but the file is not geographic"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = run(c.command);
        EXPECT_EQ(outcome.status, c.status) << c.command << "\n" << outcome.err;
        EXPECT_EQ(outcome.output, kOldOutput) << c.command;
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << c.command << "\n"
                                                                  << outcome.err;
    }
}

// A ring left out is not there to collapse: --check does not count it.
TEST(MinArea, TheCheckLooksOnlyAtWhatWasWritten) {
    const Outcome all = run("cli -r 10 --check islands.dat");
    EXPECT_NE(all.err.find("closed rings are left with fewer than 4 points"), std::string::npos)
        << all.err;
    const Outcome some = run("cli -r 10 --check --min-area 1.1km2 islands.dat");
    EXPECT_NE(some.err.find("warning: 2 closed rings are left with fewer than 4 points"),
              std::string::npos)
        << some.err;
}

// A ring of 300,000 points, a circle of 0.04 km², goes whole as a small one does.
TEST(MinArea, AHugeRingGoesWhole) {
    TempDir dir;
    std::string text = "# -b\n";
    constexpr int kPoints = 300000;
    for (int k = 0; k < kPoints; ++k) {
        const double turn = 2 * 3.141592653589793 * k / kPoints;
        std::ostringstream line;
        line.precision(12);
        line << 0.001 * std::cos(turn) << '\t' << 0.001 * std::sin(turn) << '\n';
        text += line.str();
    }
    text += "0.001\t0\n# -b\n0\t0\n1\t0\n1\t1\n0\t1\n0\t0\n";
    WriteFile(dir.file("huge.dat"), text);
    for (const std::string method : {"-r 5", "--tolerance 1m"}) {
        ASSERT_EQ(
            ostrivel::testing::RunCliIn(dir, method + " --min-area 100km2 -o out.dat huge.dat"), 0)
            << ReadFile(dir.file("stderr.txt"));
        const auto segments = segmentLines(ReadFile(dir.file("out.dat")));
        ASSERT_EQ(segments.size(), 2u) << method;
        EXPECT_EQ(segments[1].front(), "0\t0") << method;
    }
}

// Thinned to a distance, what stays of a real coastline is as valid as without the islets.
TEST(MinArea, WhatStaysIsValidByGeos) {
    TempDir dir;
    const std::string input = ReadFile(kExamples + "/cape-cod-high-crlf.dat");
    WriteFile(dir.file("east.dat"), input);
    ASSERT_EQ(ostrivel::testing::RunCliIn(dir, "--tolerance 100m -o all.dat east.dat"), 0);
    ASSERT_EQ(
        ostrivel::testing::RunCliIn(dir, "--tolerance 100m --min-area 1km2 -o some.dat east.dat"),
        0);
    const auto all = segmentLines(ReadFile(dir.file("all.dat")));
    const auto some = segmentLines(ReadFile(dir.file("some.dat")));
    // The segments that stay, matched in order: each is the same as without --min-area.
    const auto inputPoints = segmentPoints(input);
    std::vector<ostrivel::testing::Line> stayedInput;
    std::vector<bool> rings;
    std::size_t next = 0;
    for (std::size_t s = 0; s < all.size() && next < some.size(); ++s) {
        if (all[s] == some[next]) {
            stayedInput.push_back(inputPoints[s]);
            rings.push_back(inputPoints[s].size() >= 4 &&
                            inputPoints[s].front() == inputPoints[s].back());
            ++next;
        }
    }
    ASSERT_EQ(next, some.size()) << "a segment that stays changed";
    EXPECT_GT(all.size() - some.size(), 100u);
    const auto written = segmentPoints(ReadFile(dir.file("some.dat")));
    ostrivel::testing::GeosJudge judge;
    const ostrivel::testing::GeosVerdict verdict = judge.judge(stayedInput, written, rings);
    EXPECT_EQ(verdict.ringsCollapsed, 0u);
    EXPECT_EQ(verdict.ringsMadeInvalid, 0u);
    EXPECT_EQ(verdict.newMeetingPairs, 0u);
}

// Every format loses the same rings: a Mapgen input written as GeoJSON features or BNA records.
TEST(MinArea, EveryFormatLosesTheSameRings) {
    TempDir dir;
    WriteFile(dir.file("islands.dat"), islands());
    for (const std::string area : {"", "--min-area 1.002km2 "}) {
        ASSERT_EQ(ostrivel::testing::RunCliIn(dir, "-r 2 " + area + "-o out.bna islands.dat"), 0);
        ASSERT_EQ(ostrivel::testing::RunCliIn(dir, "-r 2 " + area + "-o out.json islands.dat"), 0);
        const auto count = [](const std::string& text, const std::string& what) {
            std::size_t found = 0;
            for (std::size_t at = text.find(what); at != std::string::npos;
                 at = text.find(what, at + 1)) {
                ++found;
            }
            return found;
        };
        const std::string bna = ReadFile(dir.file("out.bna"));
        const std::string json = ReadFile(dir.file("out.json"));
        EXPECT_EQ(count(bna, "\",\"1\","), area.empty() ? 6u : 4u) << bna;
        EXPECT_EQ(count(json, "\"Feature\""), area.empty() ? 6u : 4u) << json;
    }
}

// A document keeps its text byte for byte but for what goes: a hole from its polygon, a shell
// with its holes, a MultiPolygon's polygon, a closed line from its MultiLineString; a Feature
// left with nothing gets a null geometry, a bare geometry empty coordinates, and what is no
// segment (a collection's Point) stays.
TEST(MinArea, ADocumentLosesWhatGoesAndKeepsEverythingElse) {
    // From (x, y), a square a side of half a degree (big) or a thousandth (tiny), as text.
    const auto ring = [](int x, int y, bool big) {
        const std::string x0 = std::to_string(x) + (big ? "" : ".2");
        const std::string y0 = std::to_string(y) + (big ? "" : ".2");
        const std::string x1 = std::to_string(x) + (big ? ".5" : ".201");
        const std::string y1 = std::to_string(y) + (big ? ".5" : ".201");
        return "[[" + x0 + "," + y0 + "],[" + x1 + "," + y0 + "],[" + x1 + "," + y1 + "],[" + x0 +
               "," + y1 + "],[" + x0 + "," + y0 + "]]";
    };
    const bool big = true;
    const bool tiny = false;
    struct Case {
        std::string name;
        std::string input;
        std::string output;
    };
    const std::string props = R"("properties": {"n": 1}, )";
    const std::vector<Case> cases = {
        {"a hole below the area",
         R"({"type": "Feature", )" + props + R"("geometry": {"type": "Polygon", "coordinates": [)" +
             ring(0, 0, big) + ", " + ring(0, 0, tiny) + "]}}",
         R"({"type": "Feature", )" + props + R"("geometry": {"type": "Polygon", "coordinates": [)" +
             ring(0, 0, big) + "]}}"},
        {"a shell below the area, with its hole",
         R"({"type": "Feature", )" + props + R"("geometry": {"type": "Polygon", "coordinates": [)" +
             ring(0, 0, tiny) +
             ", [[0.2002,0.2002],[0.2002,0.2008],[0.2008,0.2008],[0.2008,0.2002],[0.2002,0.2002]]"
             R"(]}, "id": 7})",
         R"({"type": "Feature", )" + props + R"("geometry": null, "id": 7})"},
        {"a MultiPolygon losing its first polygon",
         R"({"type": "MultiPolygon", "coordinates": [ [)" + ring(0, 0, tiny) + "], [" +
             ring(2, 2, big) + "] ]}",
         R"({"type": "MultiPolygon", "coordinates": [ [)" + ring(2, 2, big) + "] ]}"},
        {"a MultiPolygon losing every polygon",
         R"({"type": "FeatureCollection", "features": [{"type": "Feature", "bbox": [0, 0, 3, 3], )"
         R"("geometry": {"type": "MultiPolygon", "coordinates": [[)" +
             ring(0, 0, tiny) + "],[" + ring(3, 3, tiny) + R"(]]}, "properties": null}]})",
         R"({"type": "FeatureCollection", "features": [{"type": "Feature", "bbox": [0, 0, 3, 3], )"
         R"("geometry": null, "properties": null}]})"},
        {"a closed line of a MultiLineString",
         R"({"type": "MultiLineString", "coordinates": [)" + ring(0, 0, tiny) + ", [[5,5],[7,7]]]}",
         R"({"type": "MultiLineString", "coordinates": [ [[5,5],[7,7]]]})"},
        // A collection keeps its members, the Point too; a bare Polygon, empty coordinates.
        {"a collection of a Polygon and a Point",
         R"({"type": "Feature", )" + props +
             R"("geometry": {"type": "GeometryCollection", "geometries": [{"type": "Polygon", )"
             R"("coordinates": [)" +
             ring(0, 0, tiny) + R"(]}, {"type": "Point", "coordinates": [5, 5]}]}})",
         R"({"type": "Feature", )" + props +
             R"("geometry": {"type": "GeometryCollection", "geometries": [{"type": "Polygon", )"
             R"("coordinates": []}, {"type": "Point", "coordinates": [5, 5]}]}})"},
        {"a bare Polygon", R"({"type": "Polygon", "coordinates": [)" + ring(0, 0, tiny) + "]}",
         R"({"type": "Polygon", "coordinates": []})"},
        // Rings that break the rules are copied as they stand, and the commas stay right.
        {"a shell not closed, a hole below the area and one above",
         R"({"type":"Polygon","coordinates":[[[0,0],[3,0],[3,3],[0,3]], )" + ring(0, 0, tiny) +
             ", [[1,1],[1,2],[2,2],[2,1],[1,1]]]}",
         R"({"type":"Polygon","coordinates":[[[0,0],[3,0],[3,3],[0,3]], )"
         "[[1,1],[1,2],[2,2],[2,1],[1,1]]]}"},
        {"a MultiPolygon losing its first polygon before one of three positions",
         R"({"type":"MultiPolygon","coordinates":[[)" + ring(0, 0, tiny) +
             "], [[[5,5],[6,5],[6,6]]], [" + ring(7, 7, big) + "]]}",
         R"({"type":"MultiPolygon","coordinates":[ [[[5,5],[6,5],[6,6]]], [)" + ring(7, 7, big) +
             "]]}"},
        {"a closed LineString",
         R"({"type": "LineString", "coordinates": )" + ring(0, 0, tiny) + "}",
         R"({"type": "LineString", "coordinates": []})"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        WriteFile(dir.file("in.geojson"), c.input);
        ASSERT_EQ(
            ostrivel::testing::RunCliIn(dir, "-r 2 --min-area 1km2 -o out.geojson in.geojson"), 0)
            << c.name << ReadFile(dir.file("stderr.txt"));
        EXPECT_EQ(ReadFile(dir.file("out.geojson")), c.output) << c.name;
        ASSERT_EQ(ostrivel::testing::RunCliIn(
                      dir, "--tolerance 10m --min-area 1km2 -o out.geojson in.geojson"),
                  0)
            << c.name << ReadFile(dir.file("stderr.txt"));
        EXPECT_EQ(ReadFile(dir.file("out.geojson")), c.output) << c.name << ", to a distance";
    }
}

// GNOME paints a "2" record as water over the land before it: a polygon's holes follow their
// shell so, and a hole left out goes.
TEST(MinArea, BnaWritesAPolygonsHolesAsWater) {
    TempDir dir;
    WriteFile(dir.file("lake.geojson"),
              R"({"type": "Polygon", "coordinates": [[[0,0],[1,0],[1,1],[0,1],[0,0]], )"
              R"([[0.2,0.2],[0.2,0.4],[0.4,0.4],[0.4,0.2],[0.2,0.2]], )"
              R"([[0.5,0.5],[0.5,0.501],[0.501,0.501],[0.501,0.5],[0.5,0.5]]]})");
    ASSERT_EQ(ostrivel::testing::RunCliIn(dir, "--tolerance 1m -o all.bna lake.geojson"), 0);
    EXPECT_EQ(ReadFile(dir.file("all.bna")),
              "\"1\",\"1\",5\r\n0,0\r\n1,0\r\n1,1\r\n0,1\r\n0,0\r\n"
              "\"2\",\"2\",5\r\n0.2,0.2\r\n0.2,0.4\r\n0.4,0.4\r\n0.4,0.2\r\n0.2,0.2\r\n"
              "\"3\",\"2\",5\r\n0.5,0.5\r\n0.5,0.501\r\n0.501,0.501\r\n0.501,0.5\r\n0.5,0.5\r\n");
    ASSERT_EQ(
        ostrivel::testing::RunCliIn(dir, "--tolerance 1m --min-area 1km2 -o some.bna lake.geojson"),
        0);
    EXPECT_EQ(ReadFile(dir.file("some.bna")),
              "\"1\",\"1\",5\r\n0,0\r\n1,0\r\n1,1\r\n0,1\r\n0,0\r\n"
              "\"2\",\"2\",5\r\n0.2,0.2\r\n0.2,0.4\r\n0.4,0.4\r\n0.4,0.2\r\n0.2,0.2\r\n");
    // A Mapgen file has no holes: its rings stay land.
    WriteFile(dir.file("lake.dat"),
              "# -b\n0\t0\n1\t0\n1\t1\n0\t1\n0\t0\n"
              "# -b\n0.2\t0.2\n0.2\t0.4\n0.4\t0.4\n0.4\t0.2\n0.2\t0.2\n");
    ASSERT_EQ(ostrivel::testing::RunCliIn(dir, "--tolerance 1m -o mapgen.bna lake.dat"), 0);
    EXPECT_EQ(ReadFile(dir.file("mapgen.bna")).find("\"2\",\"2\""), std::string::npos);
}

}  // namespace
