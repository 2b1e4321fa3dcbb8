#pragma once

// What GEOS, a library of its own, finds of a thinned coastline against its input: rings left
// with fewer than four points, rings made invalid, and pairs of segments that meet in the
// output but not in the input. Built only where GEOS is found (Linux).

#include <geos_c.h>

#include <cstdarg>
#include <cstddef>
#include <utility>
#include <vector>

namespace ostrivel::testing {

using Line = std::vector<std::pair<double, double>>;

// The points as a coordinate sequence of GEOS's, the caller's to give to a geometry.
inline GEOSCoordSequence* GeosSequence(GEOSContextHandle_t context, const Line& line) {
    GEOSCoordSequence* points =
        GEOSCoordSeq_create_r(context, static_cast<unsigned>(line.size()), 2);
    for (std::size_t i = 0; i < line.size(); ++i) {
        GEOSCoordSeq_setXY_r(context, points, static_cast<unsigned>(i), line[i].first,
                             line[i].second);
    }
    return points;
}

struct GeosVerdict {
    std::size_t ringsCollapsed = 0;
    std::size_t ringsMadeInvalid = 0;
    std::size_t newMeetingPairs = 0;
};

class GeosJudge {
public:
    GeosJudge() : context_(GEOS_init_r()) {}
    ~GeosJudge() { GEOS_finish_r(context_); }
    GeosJudge(const GeosJudge&) = delete;
    GeosJudge& operator=(const GeosJudge&) = delete;

    // `rings` tells which input segments are closed rings; output segment i is input's i.
    GeosVerdict judge(const std::vector<Line>& input, const std::vector<Line>& output,
                      const std::vector<bool>& rings) {
        GeosVerdict verdict;
        for (std::size_t s = 0; s < output.size(); ++s) {
            if (!rings[s]) {
                continue;
            }
            if (output[s].size() < 4) {
                ++verdict.ringsCollapsed;
            } else if (polygonIsValid(input[s]) && !polygonIsValid(output[s])) {
                ++verdict.ringsMadeInvalid;
            }
        }
        for (std::size_t a = 0; a < output.size(); ++a) {
            for (std::size_t b = a + 1; b < output.size(); ++b) {
                if (meet(output[a], output[b]) && !meet(input[a], input[b])) {
                    ++verdict.newMeetingPairs;
                }
            }
        }
        return verdict;
    }

private:
    GEOSCoordSequence* sequence(const Line& line) { return GeosSequence(context_, line); }
    bool polygonIsValid(const Line& ring) {
        GEOSGeometry* shell = GEOSGeom_createLinearRing_r(context_, sequence(ring));
        GEOSGeometry* polygon = GEOSGeom_createPolygon_r(context_, shell, nullptr, 0);
        const bool valid = GEOSisValid_r(context_, polygon) == 1;
        GEOSGeom_destroy_r(context_, polygon);
        return valid;
    }
    bool meet(const Line& a, const Line& b) {
        if (a.size() < 2 || b.size() < 2) {
            return false;
        }
        GEOSGeometry* first = GEOSGeom_createLineString_r(context_, sequence(a));
        GEOSGeometry* second = GEOSGeom_createLineString_r(context_, sequence(b));
        const bool meeting = GEOSIntersects_r(context_, first, second) == 1;
        GEOSGeom_destroy_r(context_, first);
        GEOSGeom_destroy_r(context_, second);
        return meeting;
    }

    GEOSContextHandle_t context_;
};

}  // namespace ostrivel::testing
