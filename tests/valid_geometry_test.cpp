// Thinning to a distance keeps the geometry valid: on small coastlines made to break, no
// simplified piece meets another where it may not, rings keep their points, area and turn, and
// the bound holds. Judged by the repair's own rule and, where it is found, by GEOS.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "deviation_check.h"
#include "document_text.h"
#include "format/document_positions.h"
#include "format/geojson_document.h"
#include "measure/tolerance_thinner.h"
#include "measure/valid_thinning.h"
#include "memory_stream.h"
#include "temp_dir.h"
#include "thinning/closed_ring.h"
#include "thinning/thin_mapgen.h"
#include "thinning/thinning_ratio.h"
#include "validity/geometry_report.h"
#include "validity/thinned_lines.h"
#ifdef OSTRIVEL_WITH_GEOS
#include "geos_judge.h"
#endif

namespace ostrivel {
namespace {

constexpr double kDegree = 111'195;  // metres, near the equator
constexpr double kTolerance = 100;   // metres

std::string pointLine(double x, double y) {
    char text[64];
    std::snprintf(text, sizeof text, "%.7f\t%.7f\n", x, y);
    return text;
}

// A segment of the points (x, y) in degrees.
std::string segment(const std::vector<std::pair<double, double>>& points) {
    std::string text = "# -b\n";
    for (const auto& [x, y] : points) {
        text += pointLine(x, y);
    }
    return text;
}

std::vector<std::pair<double, double>> closed(std::vector<std::pair<double, double>> points) {
    points.push_back(points.front());
    return points;
}

// A shore that winds: 250 points over 5.5 km, 220 m either side of y.
std::vector<std::pair<double, double>> windingShore(double y) {
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < 250; ++i) {
        const double x = i * 0.0002;
        points.emplace_back(x, y + 0.002 * std::sin(x * 2 * std::numbers::pi / 0.01));
    }
    return points;
}

// A fjord: a ring whose two shores wind 60 m apart.
std::string fjord() {
    std::vector<std::pair<double, double>> ring = windingShore(0);
    const std::vector<std::pair<double, double>> far = windingShore(60 / kDegree);
    ring.insert(ring.end(), far.rbegin(), far.rend());
    return segment(closed(ring));
}

// A bay 1.1 km across, and small islands 25 to 55 m off its shore, inside it.
std::string bayWithIslands() {
    constexpr double kRadius = 0.01;
    std::vector<std::pair<double, double>> shore;
    for (int i = 0; i <= 200; ++i) {
        const double angle = std::numbers::pi * i / 200;
        shore.emplace_back(kRadius * std::cos(angle), kRadius * std::sin(angle));
    }
    std::string text = segment(shore);
    const double side = 30 / kDegree;
    for (int k = 1; k < 60; ++k) {
        const double angle = std::numbers::pi * k / 60;
        const double r = kRadius - 25 / kDegree - side;
        const double x = r * std::cos(angle);
        const double y = r * std::sin(angle);
        text += segment(closed({{x, y},
                                {x + side, y},
                                {x + side, y + side / 2},
                                {x + side, y + side},
                                {x, y + side},
                                {x, y + side / 2}}));
    }
    return text;
}

// An island 2 km long and 30 m wide, bent 60 m: each shore lies within the tolerance of the
// other's ends.
std::string sliver() {
    constexpr double kLength = 2000 / kDegree;
    constexpr double kBend = 60 / kDegree;
    constexpr double kHalfWidth = 15 / kDegree;
    std::vector<std::pair<double, double>> outer;
    std::vector<std::pair<double, double>> inner;
    for (int i = 0; i <= 100; ++i) {
        const double u = i / 100.0;
        const double slope = kBend * 4 * (1 - 2 * u) / kLength;
        const double norm = std::hypot(slope, 1.0);
        const double x = u * kLength;
        const double y = kBend * 4 * u * (1 - u);
        outer.emplace_back(x - slope / norm * kHalfWidth, y + kHalfWidth / norm);
        inner.emplace_back(x + slope / norm * kHalfWidth, y - kHalfWidth / norm);
    }
    outer.insert(outer.end(), inner.rbegin(), inner.rend());
    return segment(closed(outer));
}

// One winding shore cut into three segments that meet at their ends, as tiled data is.
std::string tiles() {
    const std::vector<std::pair<double, double>> shore = windingShore(0);
    std::string text;
    for (const auto& [from, to] : {std::pair{0, 90}, std::pair{90, 170}, std::pair{170, 249}}) {
        text += segment({shore.begin() + from, shore.begin() + to + 1});
    }
    // And the other shore of a fjord, across the tiles' joints, drawn the other way.
    const std::vector<std::pair<double, double>> far = windingShore(60 / kDegree);
    return text + segment({far.rbegin(), far.rend()});
}

// A ring that crosses itself already: a figure of eight of many points.
std::string figureOfEight() {
    std::vector<std::pair<double, double>> ring;
    for (int i = 0; i < 200; ++i) {
        const double t = 2 * std::numbers::pi * i / 200;
        ring.emplace_back(0.01 * std::sin(t), 0.005 * std::sin(2 * t) + 0.0003 * std::sin(31 * t));
    }
    return segment(closed(ring));
}

// A small island across the antimeridian, its longitudes on both sides of ±180.
std::string acrossTheAntimeridian() {
    std::vector<std::pair<double, double>> ring;
    for (int i = 0; i < 120; ++i) {
        const double t = 2 * std::numbers::pi * i / 120;
        double x = 180 + 0.005 * std::cos(t) + 0.0004 * std::cos(17 * t);
        x = x > 180 ? x - 360 : x;
        ring.emplace_back(x, 0.005 * std::sin(t));
    }
    return segment(closed(ring));
}

std::string withCrLf(const std::string& text) {
    std::string out;
    for (const char c : text) {
        out += c == '\n' ? "\r\n" : std::string(1, c);
    }
    return out;
}

// Thinned to the tolerance, what was left out read again from the input, or with
// `scratchBeside` from a copy of its coordinates in that file's folder.
std::string thinValid(const std::string& input, const std::string& scratchBeside = {}) {
    MemorySource source(input);
    TextReader reader(source);
    MapgenPositions positions(reader, source, '.');
    MemorySink sink;
    TextWriter writer(sink);
    ThinToValidTolerance(positions, writer, kTolerance, true, '.', nullptr, nullptr, false,
                         scratchBeside);
    writer.close();
    return sink.bytes();
}

// What the thinning alone writes, before any repair.
std::string thinOnly(const std::string& input) {
    MemorySource source(input);
    TextReader reader(source);
    MemorySink sink;
    TextWriter writer(sink);
    measure::ToleranceThinner thinner(&writer, kTolerance, true, '.', nullptr);
    ThinMapgen(reader, nullptr, kMinRatio, nullptr, '.', scan::BestInstructionSet(), &thinner);
    writer.close();
    return sink.bytes();
}

std::pair<double, double> coordinates(const std::string& line) {
    const std::size_t tab = line.find('\t');
    return {std::stod(line.substr(0, tab)), std::stod(line.substr(tab + 1))};
}

// The output's segments as thinned lines of the input: each output point found in order among
// its segment's input points.
validity::ThinnedLines linesOf(const std::string& input, const std::string& output) {
    const auto in = testing::segmentLines(input);
    const auto out = testing::segmentLines(output);
    validity::ThinnedLines lines;
    for (std::size_t s = 0; s < in.size(); ++s) {
        if (s > 0) {
            lines.startSegment();
        }
        std::size_t next = 0;
        for (std::size_t i = 0; i < in[s].size(); ++i) {
            const bool kept = s < out.size() && next < out[s].size() && out[s][next] == in[s][i];
            next += kept ? 1 : 0;
            const auto [x, y] = coordinates(in[s][i]);
            lines.point({x, y}, i + 1, kept);
        }
        if (!in[s].empty() && IsClosedRing(s > 0, in[s].size(), in[s].front(), in[s].back())) {
            lines.markRing();
        }
    }
    lines.finish();
    return lines;
}

bool clean(const validity::GeometryReport& report) {
    return report.ringsCollapsed == 0 && report.ringsCrossingThemselves == 0 &&
           report.linesCrossingThemselves == 0 && report.segmentPairsMeeting == 0;
}

// --check's report counts each kind of fault apart: a zigzag that does not cross itself until
// its peak is left out, then also a post standing under the peak, and a ring that keeps three
// points.
TEST(ValidGeometry, TheReportCountsEachKindOfFaultApart) {
    const std::string zigzag = "# -b\n0\t0\n5\t5\n10\t0\n10\t-1\n5\t4\n0\t-1\n";
    const std::string zigzagWithoutItsPeak = "# -b\n0\t0\n10\t0\n10\t-1\n5\t4\n0\t-1\n";
    const std::string post = "# -b\n5\t-0.5\n5\t2\n";
    const std::string ring = "# -b\n0\t20\n1\t20\n1\t21\n0\t21\n0\t20\n";
    const std::string ringOfThree = "# -b\n0\t20\n1\t21\n0\t20\n";
    struct ReportCase {
        const char* name;
        std::string input;
        std::string output;
        std::uint64_t linesCrossing;
        std::uint64_t pairsMeeting;
        std::uint64_t ringsCollapsed;
    };
    const ReportCase cases[] = {
        {"an open line that crosses itself", zigzag, zigzagWithoutItsPeak, 1, 0, 0},
        {"the same line kept whole", zigzag, zigzag, 0, 0, 0},
        {"a line whose thinned piece cuts another", zigzag + post, zigzagWithoutItsPeak + post, 1,
         1, 0},
        {"a ring left with three points", ring, ringOfThree, 0, 0, 1},
    };
    for (const ReportCase& c : cases) {
        SCOPED_TRACE(c.name);
        const validity::GeometryReport report = validity::Examine(linesOf(c.input, c.output));
        EXPECT_EQ(report.linesCrossingThemselves, c.linesCrossing);
        EXPECT_EQ(report.segmentPairsMeeting, c.pairsMeeting);
        EXPECT_EQ(report.ringsCollapsed, c.ringsCollapsed);
        EXPECT_EQ(report.ringsCrossingThemselves, 0u);
        EXPECT_EQ(report.firstLineCrossingLine, c.linesCrossing > 0 ? 1u : 0u);
    }
}

struct Case {
    std::string name;
    std::string input;
    bool breaksWithoutRepair;  // the fixture shows the fault it is made for
};

TEST(ValidGeometry, NoPieceMeetsAnotherWhereItMayNot) {
    const std::vector<Case> cases = {
        {"a fjord whose shores wind 60 m apart", fjord(), true},
        {"islands 40 m off a bay's shore", bayWithIslands(), true},
        {"a sliver island", sliver(), false},
        {"tiles that meet at their ends, and a shore across their joints", tiles(), true},
        {"a ring that crosses itself already", figureOfEight(), false},
        {"an island across the antimeridian", acrossTheAntimeridian(), false},
        {"a fjord with CR LF", withCrLf(fjord()), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.breaksWithoutRepair) {
            EXPECT_FALSE(clean(validity::Examine(linesOf(c.input, thinOnly(c.input)))));
        }
        const std::string output = thinValid(c.input);
        const testing::DeviationCheck check = testing::checkDeviations(c.input, output);
        EXPECT_TRUE(check.subsequence);
        EXPECT_LE(check.largest, kTolerance);
        EXPECT_LT(check.pointsKept, testing::checkDeviations(c.input, c.input).pointsKept);
        const validity::ThinnedLines lines = linesOf(c.input, output);
        const validity::GeometryReport report = validity::Examine(lines);
        if (c.breaksWithoutRepair) {
            EXPECT_TRUE(clean(report)) << report.segmentPairsMeeting << " pairs, "
                                       << report.ringsCrossingThemselves << " rings crossing";
        }
        EXPECT_EQ(report.segmentPairsMeeting, 0u);
        for (std::size_t s = 0; s < lines.segmentCount(); ++s) {
            if (lines.segment(s).ring && lines.segment(s).orientation != 0) {
                EXPECT_EQ(lines.keptOrientation(s), lines.segment(s).orientation) << s;
            }
        }
#ifdef OSTRIVEL_WITH_GEOS
        std::vector<bool> rings;
        for (const auto& lineTexts : testing::segmentLines(c.input)) {
            rings.push_back(!rings.empty() && lineTexts.size() >= 4 &&
                            lineTexts.front() == lineTexts.back());
        }
        testing::GeosJudge geos;
        const testing::GeosVerdict verdict =
            geos.judge(testing::segmentPoints(c.input), testing::segmentPoints(output), rings);
        EXPECT_EQ(verdict.ringsCollapsed, 0u);
        EXPECT_EQ(verdict.ringsMadeInvalid, 0u);
        EXPECT_EQ(verdict.newMeetingPairs, 0u);
#endif
    }
}

// A GeoJSON Polygon whose hole winds 40 m inside its shell's winding shore.
std::string polygonWithAHole() {
    const auto positions = [](const std::vector<std::pair<double, double>>& ring) {
        std::string text = "[";
        for (const auto& [x, y] : ring) {
            char position[64];
            std::snprintf(position, sizeof position, "%s[%.8f, %.8f]", text.size() > 1 ? ", " : "",
                          x, y);
            text += position;
        }
        return text + "]";
    };
    std::vector<std::pair<double, double>> shell = windingShore(0);
    shell.emplace_back(shell.back().first, 0.01);
    shell.emplace_back(0, 0.01);
    std::vector<std::pair<double, double>> hole;
    for (const auto& point : windingShore(40 / kDegree)) {
        if (point.first > 0.005 && point.first < 0.045) {
            hole.push_back(point);
        }
    }
    hole.emplace_back(hole.back().first, 0.0035);
    hole.emplace_back(hole.front().first, 0.0035);
    return R"({"type":"Feature","properties":{"name":"lagoon"},"geometry":{"type":"Polygon",)"
           R"("coordinates":[)" +
           positions(closed(shell)) + "," + positions(closed(hole)) + "]}}";
}

// The Mapgen text of a document's segments, as the engine reads them.
std::string segmentsOf(const std::string& document) {
    return MapgenTextOfDocument(document);
}

// A document thinned to the tolerance into valid geometry and written again, as a run does.
std::string thinDocument(const std::string& document) {
    MemorySource read(document);
    GeoJsonSegments segments(read);
    DocumentPlaces places;
    DocumentPositions positions(segments, &places);
    MemorySource copied(document);
    MemorySink out;
    GeoJsonDocumentWriter writer(places, copied, out, false);
    TextWriter dropped(writer);
    ThinToValidTolerance(positions, dropped, kTolerance, true, '.', nullptr, &writer, false);
    EXPECT_TRUE(dropped.close());
    return out.bytes();
}

// A hole stays inside its shell and apart from it, and both stay rings, in the document as it
// is written again.
TEST(ValidGeometry, KeepsAHoleApartFromItsShellInAGeoJsonDocument) {
    const std::string document = polygonWithAHole();
    const std::string input = segmentsOf(document);
    EXPECT_FALSE(clean(validity::Examine(linesOf(input, thinOnly(input)))));
    const std::string written = thinDocument(document);
    EXPECT_EQ(written.rfind(R"({"type":"Feature","properties":{"name":"lagoon"})", 0), 0U);
    const std::string output = segmentsOf(written);
    const testing::DeviationCheck check = testing::checkDeviations(input, output);
    EXPECT_TRUE(check.subsequence);
    EXPECT_LE(check.largest, kTolerance);
    EXPECT_TRUE(clean(validity::Examine(linesOf(input, output))));
#ifdef OSTRIVEL_WITH_GEOS
    testing::GeosJudge geos;
    const testing::GeosVerdict verdict = geos.judge(
        testing::segmentPoints(input), testing::segmentPoints(output), {false, true, true});
    EXPECT_EQ(verdict.ringsCollapsed, 0U);
    EXPECT_EQ(verdict.ringsMadeInvalid, 0U);
    EXPECT_EQ(verdict.newMeetingPairs, 0U);
#endif
}

// The coordinates read back from the scratch copy are those of the input: every fixture
// thins to the same text either way, and the copy is gone afterwards.
TEST(ValidGeometry, ReadsBackFromTheScratchCopyAsFromTheInput) {
    testing::TempDir dir;
    for (const std::string& input : {fjord(), bayWithIslands(), tiles(), withCrLf(fjord())}) {
        EXPECT_EQ(thinValid(input, dir.file("coastline.dat")), thinValid(input));
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// A source whose text is another once it is read again, as a file rewritten during a run.
class ChangingSource : public RewindableSource {
public:
    ChangingSource(std::string first, std::string again)
        : first_(std::move(first)), again_(std::move(again)), source_(first_) {}
    std::size_t read(char* buffer, std::size_t size) override { return source_.read(buffer, size); }
    std::error_code error() const override { return {}; }
    bool rewind() override {
        source_ = MemorySource(again_);
        return true;
    }

private:
    std::string first_;
    std::string again_;
    MemorySource source_;
};

// An input that changes between its readings ends the thinning all the same, without a crash
// or a repair that goes on for ever; the run then reports that it changed.
TEST(ValidGeometry, EndsWhenTheInputChangesBetweenItsReadings) {
    const std::string fjordText = fjord();
    for (const std::string& again :
         {std::string(), fjordText + tiles(), tiles(), fjordText.substr(0, fjordText.size() / 2)}) {
        ChangingSource source(fjordText, again);
        TextReader reader(source);
        MapgenPositions positions(reader, source, '.');
        MemorySink sink;
        TextWriter writer(sink);
        ThinToValidTolerance(positions, writer, kTolerance, true, '.', nullptr, nullptr, false);
        EXPECT_TRUE(writer.close());
    }
}

// The CR LF fixture keeps the points the LF one does.
TEST(ValidGeometry, CrLfKeepsWhatLfKeeps) {
    std::string lf = thinValid(fjord());
    std::string crlf = thinValid(withCrLf(fjord()));
    EXPECT_EQ(testing::segmentLines(lf), testing::segmentLines(crlf));
}

}  // namespace
}  // namespace ostrivel
