/*
 * Pairs the segments of both texts by position, marks which input points survived in each pair,
 * then walks from one marked point to the next and measures the points in between. One measure
 * serves the whole text, the geographic one only if every input point is geographic, so all the
 * points are looked at before any distance is taken.
 */
#pragma once

// Checks a thinned Mapgen text against its input by the survey's measure: that each segment's
// output is a subsequence of its input's point lines with both ends kept, and how far the
// points left out lie from the piece between their kept neighbours.

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "mapgen_lines.h"
#include "measure/coordinate_value.h"
#include "measure/deviation.h"

namespace ostrivel::testing {

struct DeviationCheck {
    bool subsequence = true;  // every segment's output is its input's lines, in order, ends kept
    bool geographic = true;
    // Stays 0 when no point was left out, but segments that fail the match are not measured
    // either, so read it only when subsequence is true.
    double largest = 0;
    std::size_t pointsKept = 0;
};

inline measure::Coordinates coordinatesOf(const std::string& line, char separator) {
    const std::size_t tab = line.find('\t');
    return {measure::CoordinateValue(line.substr(0, tab), separator, false).value_or(NAN),
            measure::CoordinateValue(line.substr(tab + 1), separator, false).value_or(NAN)};
}

inline DeviationCheck checkDeviations(const std::string& input, const std::string& output,
                                      char separator = '.') {
    const auto in = segmentLines(input);
    const auto out = segmentLines(output);
    DeviationCheck check;
    for (const auto& segment : in) {
        for (const std::string& line : segment) {
            check.geographic =
                check.geographic && measure::IsGeographic(coordinatesOf(line, separator));
        }
    }
    // With unequal counts, pairing by index would compare unrelated segments.
    if (in.size() != out.size()) {
        check.subsequence = false;
        return check;
    }
    for (std::size_t s = 0; s < in.size(); ++s) {
        const auto& points = in[s];
        const auto& kept = out[s];
        check.pointsKept += kept.size();
        if (points.empty() != kept.empty() ||
            (!points.empty() && (kept.front() != points.front() || kept.back() != points.back()))) {
            check.subsequence = false;
            continue;
        }
        std::vector<bool> isKept(points.size(), false);
        std::size_t next = 0;
        for (std::size_t i = 0; i < points.size() && next < kept.size(); ++i) {
            // The last kept line may match only the last input point. If A, B, A, C, A is thinned
            // to A, A, the middle A is passed over; taking it would leave C unmeasured.
            if (points[i] == kept[next] && (next + 1 < kept.size() || i + 1 == points.size())) {
                isKept[i] = true;
                ++next;
            }
        }
        if (next != kept.size()) {
            check.subsequence = false;
            continue;
        }
        std::size_t a = 0;
        // Here a is the start of the current piece and b its end: with points 0 and 3 kept, points
        // 1 and 2 are measured against the piece from 0 to 3.
        for (std::size_t b = 1; b < points.size(); ++b) {
            if (!isKept[b]) {
                continue;
            }
            const measure::Coordinates from = coordinatesOf(points[a], separator);
            const measure::Coordinates to = coordinatesOf(points[b], separator);
            for (std::size_t i = a + 1; i < b; ++i) {
                const measure::Coordinates p = coordinatesOf(points[i], separator);
                check.largest = std::max(
                    check.largest,
                    check.geographic
                        ? measure::GeographicDeviation(p, from, to, measure::LatitudeCosine(from))
                        : measure::PlanarDeviation(p, from, to));
            }
            a = b;
        }
    }
    return check;
}

}  // namespace ostrivel::testing
