// Feeds arbitrary bytes to the thinning engine and checks what must hold for every input.
//
// Input layout: byte 0 chooses the ratio (2 to 10) and the decimal separator, byte 1 the size of
// the pieces the source hands out; the rest is the file.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "measure/coordinate_value.h"
#include "measure/tolerance_thinner.h"
#include "measure/valid_thinning.h"
#include "memory_stream.h"
#include "platform/convert_error.h"
#include "platform/float_text.h"
#include "thinning/closed_ring.h"
#include "thinning/thin_mapgen.h"
#include "validity/geometry_report.h"
#include "validity/thinned_lines.h"

namespace {

using namespace ostrivel;

struct Outcome {
    std::string output;
    std::optional<EConvertError> error;
};

Outcome thin(std::string_view text, int ratio, char separator, std::size_t pieceSize,
             std::size_t blockSize,
             scan::InstructionSet instructionSet = scan::BestInstructionSet()) {
    MemorySource source(text, pieceSize);
    TextReader reader(source, blockSize);
    MemorySink sink;
    TextWriter writer(sink, 64);
    Outcome outcome;
    try {
        ThinMapgen(reader, &writer, ratio, nullptr, separator, instructionSet);
    } catch (const EConvertError& error) {
        outcome.error = error;
    }
    writer.close();
    outcome.output = sink.bytes();
    return outcome;
}

void check(bool condition, const char* what) {
    if (!condition) {
        __builtin_trap();  // libFuzzer keeps the input that broke `what`
    }
    static_cast<void>(what);
}

// The text as the engine sees it: CR dropped, cut at SUB.
std::string textMode(std::string_view raw) {
    std::string text;
    for (const char c : raw) {
        if (c == '\x1A') {
            break;
        }
        if (c != '\r') {
            text += c;
        }
    }
    return text;
}

// Complete lines of `text`, each without its LF.
std::vector<std::string_view> completeLines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t lf = text.find('\n'); lf != std::string_view::npos; lf = text.find('\n')) {
        lines.push_back(text.substr(0, lf));
        text.remove_prefix(lf + 1);
    }
    return lines;
}

// A field's text: up to its first NUL; a field over 37 bytes in all has none that counts.
std::optional<std::string_view> fieldText(std::string_view field) {
    if (field.size() > 37) {
        return std::nullopt;
    }
    return field.substr(0, field.find('\0'));
}

bool isHeaderLine(std::string_view line) {
    const std::size_t tab = line.rfind('\t');
    const std::string_view last = tab == std::string_view::npos ? line : line.substr(tab + 1);
    return fieldText(last) == std::optional<std::string_view>("# -b");
}

// Byte offset in `text` where line `number` (1-based) starts.
std::size_t lineStart(std::string_view text, std::uint64_t number) {
    std::size_t offset = 0;
    for (std::uint64_t line = 1; line < number; ++line) {
        offset = text.find('\n', offset) + 1;
    }
    return offset;
}

void checkOutputLines(const Outcome& outcome, std::string_view text, char separator) {
    std::string_view output = outcome.output;
    check(output.empty() || output.substr(output.size() - 2) == "\r\n", "output ends a line");
    for (std::size_t end = output.find("\r\n"); end != std::string_view::npos;
         end = output.find("\r\n")) {
        const std::string_view line = output.substr(0, end);
        output.remove_prefix(end + 2);
        if (line == "# -b") {
            continue;
        }
        const std::size_t tab = line.find('\t');
        check(tab != std::string_view::npos, "a point line holds a TAB");
        for (const std::string_view field : {line.substr(0, tab), line.substr(tab + 1)}) {
            check(field.size() <= 37, "fields are short");
            check(field.find('\t') == std::string_view::npos, "one TAB only");
            check(IsFloatText(field, separator), "written fields are numbers");
            check(text.find(field) != std::string_view::npos, "written fields stand in the input");
        }
    }
}

std::size_t countHeaders(std::string_view output) {
    std::size_t count = 0;
    for (std::size_t at = output.find("# -b\r\n"); at != std::string_view::npos;
         at = output.find("# -b\r\n", at + 1)) {
        count += at == 0 || output[at - 1] == '\n';
    }
    return count;
}

// What a thinning to a distance told of its points: each segment's points in order, and which
// were kept.
class PointRecord : public PointSink {
public:
    struct Point {
        std::string line;
        std::size_t tab;
        bool kept;
    };
    std::vector<std::vector<Point>> segments{1};

    void readPoint(std::string_view line, std::size_t tab, bool /*plain*/, std::uint64_t,
                   std::uint64_t) override {
        segments.back().push_back({std::string(line), tab, false});
    }
    void wrotePoint() override { segments.back().back().kept = true; }
    void startedSegment() override { segments.emplace_back(); }
    void ended() override {}
};

measure::Coordinates coordinatesOf(const PointRecord::Point& point, char separator) {
    return {*measure::CoordinateValue(point.line.substr(0, point.tab), separator, false),
            *measure::CoordinateValue(point.line.substr(point.tab + 1), separator, false)};
}

// What a thinning to a distance told of its points must show: every segment keeps its ends,
// the output is its points kept in order, and every point left out lies within the distance of
// the piece between its kept neighbours, by the measure (in metres, or in the file's units).
void checkBound(const PointRecord& record, const MemorySink& sink, char separator, double tolerance,
                bool metres) {
    std::string expected;
    for (std::size_t s = 0; s < record.segments.size(); ++s) {
        const auto& points = record.segments[s];
        expected += s == 0 ? "" : "# -b\r\n";
        if (points.empty()) {
            continue;
        }
        check(points.front().kept && points.back().kept, "a segment keeps its ends");
        std::size_t a = 0;
        for (std::size_t b = 0; b < points.size(); ++b) {
            if (!points[b].kept) {
                continue;
            }
            expected += points[b].line + "\r\n";
            const measure::Coordinates from = coordinatesOf(points[a], separator);
            const measure::Coordinates to = coordinatesOf(points[b], separator);
            for (std::size_t i = a + 1; i < b; ++i) {
                const measure::Coordinates p = coordinatesOf(points[i], separator);
                const double deviation = metres ? measure::GeographicDeviation(
                                                      p, from, to, measure::LatitudeCosine(from))
                                                : measure::PlanarDeviation(p, from, to);
                check(!(deviation > tolerance), "every point left out lies within the distance");
            }
            a = b;
        }
    }
    check(sink.bytes() == expected, "the output is the points kept, in order");
}

// Thinning to a distance, in the file's units, as the thinner alone does it.
void checkTolerance(std::string_view raw, char separator, double tolerance) {
    MemorySource source(raw);
    TextReader reader(source);
    MemorySink sink;
    TextWriter writer(sink, 64);
    PointRecord record;
    measure::ToleranceThinner thinner(&writer, tolerance, false, separator, &record);
    try {
        ThinMapgen(reader, nullptr, 2, nullptr, separator, scan::BestInstructionSet(), &thinner);
    } catch (const EConvertError&) {
        return;  // a bad number, or a value beyond a double: no bound to hold
    }
    writer.close();
    checkBound(record, sink, separator, tolerance, false);
}

// A point scaled to whole numbers, where the file's are exact in 1/1024ths of a unit and not
// too large: then orientation is exact in 128-bit integers, with nothing of the code it checks.
struct Exact {
    __int128 x;
    __int128 y;
    bool operator==(const Exact&) const = default;
};

std::optional<Exact> exactOf(const measure::Coordinates& at) {
    constexpr double kScale = 1024;
    constexpr double kLargest = 1099511627776.0;  // 2^40: products stay within 128 bits
    const double x = at.x * kScale;
    const double y = at.y * kScale;
    if (!(std::fabs(x) <= kLargest && std::fabs(y) <= kLargest) || std::nearbyint(x) != x ||
        std::nearbyint(y) != y) {
        return std::nullopt;
    }
    return Exact{static_cast<__int128>(x), static_cast<__int128>(y)};
}

int orientation(const Exact& a, const Exact& b, const Exact& c) {
    const __int128 turn = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    return (turn > 0) - (turn < 0);
}

// Whether p, on the line through a and b, lies within the piece a–b.
bool within(const Exact& p, const Exact& a, const Exact& b) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

// Whether the pieces a and b have a point in common that is not an end of both.
bool meetElsewhere(const Exact& a0, const Exact& a1, const Exact& b0, const Exact& b1) {
    const int o1 = orientation(a0, a1, b0);
    const int o2 = orientation(a0, a1, b1);
    const int o3 = orientation(b0, b1, a0);
    const int o4 = orientation(b0, b1, a1);
    if (o1 * o2 < 0 && o3 * o4 < 0) {
        return true;  // they cross
    }
    if (o1 == 0 && o2 == 0) {
        // On one line: they meet wrongly where they overlap in more than a point (one point in
        // common is an end of both).
        const bool alongX = a0.x != a1.x;
        const auto low = [alongX](const Exact& p, const Exact& q) {
            return alongX ? std::min(p.x, q.x) : std::min(p.y, q.y);
        };
        const auto high = [alongX](const Exact& p, const Exact& q) {
            return alongX ? std::max(p.x, q.x) : std::max(p.y, q.y);
        };
        return std::min(high(a0, a1), high(b0, b1)) > std::max(low(a0, a1), low(b0, b1));
    }
    const auto sharedEnd = [&](const Exact& p) {
        return (p == a0 || p == a1) && (p == b0 || p == b1);
    };
    const auto touches = [&](const Exact& p, int turn, const Exact& from, const Exact& to) {
        return turn == 0 && within(p, from, to) && !sharedEnd(p);
    };
    return touches(b0, o1, a0, a1) || touches(b1, o2, a0, a1) || touches(a0, o3, b0, b1) ||
           touches(a1, o4, b0, b1);
}

// The output's pieces, brute force, pair by pair: no piece that left out points meets
// another anywhere but at an end of both. Only for files small and exact enough to judge so,
// with no piece of no length.
void checkNoNewIntersection(const PointRecord& record, char separator) {
    struct Piece {
        Exact from;
        Exact to;
        bool simplified;
    };
    std::vector<Piece> pieces;
    for (const auto& points : record.segments) {
        std::optional<Exact> last;
        std::size_t lastIndex = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (!points[i].kept) {
                continue;
            }
            const std::optional<Exact> at = exactOf(coordinatesOf(points[i], separator));
            if (!at) {
                return;
            }
            if (last) {
                if (*last == *at) {
                    return;
                }
                pieces.push_back({*last, *at, i - lastIndex > 1});
            }
            last = at;
            lastIndex = i;
        }
    }
    if (pieces.size() > 400) {
        return;
    }
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        for (std::size_t j = i + 1; j < pieces.size(); ++j) {
            const Piece& a = pieces[i];
            const Piece& b = pieces[j];
            check(!(a.simplified || b.simplified) || !meetElsewhere(a.from, a.to, b.from, b.to),
                  "no simplified piece meets another but at an end of both (brute force)");
        }
    }
}

// And as a run does it, into valid geometry: the bound holds all the same, no simplified piece
// meets another where it may not, and no closed ring collapses or turns. A distance in metres
// asked of a file that is not geographic is tried again in its units, as a plain number is.
void checkValidTolerance(std::string_view raw, char separator, double tolerance, bool metres) {
    MemorySource source(raw);
    TextReader reader(source);
    MapgenPositions positions(reader, source, separator);
    MemorySink sink;
    TextWriter writer(sink, 64);
    PointRecord record;
    std::optional<validity::GeometryReport> report;
    try {
        report = ThinToValidTolerance(positions, writer, tolerance, metres, separator, nullptr,
                                      &record, true)
                     .geometry;
    } catch (const measure::NotGeographicError&) {
        if (metres) {
            checkValidTolerance(raw, separator, tolerance / 1000, false);
        }
        return;
    } catch (const EConvertError&) {
        return;
    }
    writer.close();
    checkBound(record, sink, separator, tolerance, metres);
    checkNoNewIntersection(record, separator);
    validity::ThinnedLines lines;
    for (std::size_t s = 0; s < record.segments.size(); ++s) {
        const auto& points = record.segments[s];
        if (s > 0) {
            lines.startSegment();
        }
        for (const PointRecord::Point& point : points) {
            const measure::Coordinates at = coordinatesOf(point, separator);
            lines.point({at.x, at.y}, 0, point.kept);
        }
        if (!points.empty() &&
            IsClosedRing(s > 0, points.size(), points.front().line, points.back().line)) {
            lines.markRing();
        }
    }
    lines.finish();
    // The meetings by the run's own report, which takes a shared border's copies for one piece
    // (the lines rebuilt here do not know them); what collapsed by both.
    check(report && report->segmentPairsMeeting == 0 && report->ringsCrossingThemselves == 0,
          "no new intersection");
    const validity::GeometryReport rebuilt = validity::Examine(lines);
    check(report->ringsCollapsed == 0 && rebuilt.ringsCollapsed == 0, "no ring collapsed");
    for (std::size_t s = 0; s < lines.segmentCount(); ++s) {
        const validity::Segment segment = lines.segment(s);
        check(!segment.ring || segment.orientation == 0 ||
                  lines.keptOrientation(s) == segment.orientation,
              "every ring turns as it did");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const int ratio = 2 + data[0] % 9;
    const char separator = (data[0] & 0x80) != 0 ? ',' : '.';
    const std::size_t pieceSize = 1 + data[1] % 64;
    const std::string_view raw(reinterpret_cast<const char*>(data) + 2, size - 2);

    const Outcome first = thin(raw, ratio, separator, static_cast<std::size_t>(-1), 4096);
    // The same input gives the same, however the reads fall.
    const Outcome again = thin(raw, ratio, separator, pieceSize, 1 + pieceSize % 17);
    check(first.output == again.output, "same output");
    check(first.error.has_value() == again.error.has_value(), "same ending");
    if (first.error) {
        check(first.error->lineNumber() == again.error->lineNumber(), "same error line");
        check(first.error->fieldText() == again.error->fieldText(), "same error field");
    }
    // And whichever instruction set scans it.
    for (const scan::InstructionSet set : scan::UsableInstructionSets()) {
        const Outcome scanned =
            thin(raw, ratio, separator, static_cast<std::size_t>(-1), 4096, set);
        check(scanned.output == first.output, "same output on every instruction set");
        check(scanned.error.has_value() == first.error.has_value(), "same ending on every set");
        if (first.error) {
            check(scanned.error->lineNumber() == first.error->lineNumber(), "same error line");
        }
    }

    checkTolerance(raw, separator, static_cast<double>(data[1] % 8) * 0.5);
    checkValidTolerance(raw, separator, static_cast<double>(data[1] % 8) * 0.5, false);
    checkValidTolerance(raw, separator, static_cast<double>(data[1] % 8) * 20000, true);

    const std::string text = textMode(raw);
    checkOutputLines(first, text, separator);

    // Every header read (before the bad line, if any) is written once.
    const std::vector<std::string_view> lines = completeLines(text);
    const std::size_t linesRead =
        first.error ? static_cast<std::size_t>(first.error->lineNumber() - 1) : lines.size();
    std::size_t headers = 0;
    for (std::size_t i = 0; i < linesRead && i < lines.size(); ++i) {
        headers += isHeaderLine(lines[i]);
    }
    check(countHeaders(first.output) == headers, "headers written as read");

    // Stopped by a bad field, what the engine wrote (what a stream receives; a file output
    // commits none of it) is the start of what the input cut before it gives.
    if (first.error) {
        const std::string_view cut =
            std::string_view(text).substr(0, lineStart(text, first.error->lineNumber()));
        const Outcome shorter = thin(cut, ratio, separator, static_cast<std::size_t>(-1), 4096);
        check(!shorter.error, "the cut input has no bad field");
        check(shorter.output.compare(0, first.output.size(), first.output) == 0,
              "output before the error is a prefix");
    }
    return 0;
}
