/*
 * Builds GEOS geometry for polygons before and after thinning and reduces the comparison to one
 * verdict. Validity and area are taken polygon by polygon, overlap from pairs of the output, and
 * holes from the union of each whole set. The union step takes over the geometry and destroys it,
 * so it must come last. One GEOS context serves all these calls.
 */
#pragma once

// What GEOS, a library of its own, finds of a thinned coverage: polygons (a shell and its holes)
// made invalid, the area where two of them overlap, and holes in their union that the input's
// had not. Built only where GEOS is found (Linux).

#include <geos_c.h>

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "geos_judge.h"

namespace ostrivel::testing {

using Ring = Line;
using Polygon = std::vector<Ring>;  // its shell, then its holes

struct CoverageVerdict {
    std::size_t polygonsMadeInvalid = 0;
    double overlapArea = 0;
    // Sum over the output polygons, so ground covered by two of them counts twice.
    double area = 0;
    std::size_t newHoles = 0;  // in the union, beyond the input's
    bool unionFailed = false;  // GEOS could not join them
};

// Owns its context and cannot be copied, since two copies would finish the same context twice.
class GeosCoverage {
public:
    GeosCoverage() : context_(GEOS_init_r()) {}
    ~GeosCoverage() { GEOS_finish_r(context_); }
    GeosCoverage(const GeosCoverage&) = delete;
    GeosCoverage& operator=(const GeosCoverage&) = delete;

    // Polygon p of the output must be the thinned polygon p of the input, and each needs at least
    // a shell.
    CoverageVerdict judge(const std::vector<Polygon>& input, const std::vector<Polygon>& output) {
        CoverageVerdict verdict;
        std::vector<GEOSGeometry*> in;
        std::vector<GEOSGeometry*> out;
        for (std::size_t p = 0; p < input.size(); ++p) {
            in.push_back(polygon(input[p]));
            out.push_back(polygon(output[p]));
            // GEOS answers 1 for valid, 0 for invalid and 2 on an exception, so an output it
            // cannot test counts as made invalid.
            if (GEOSisValid_r(context_, in.back()) == 1 &&
                GEOSisValid_r(context_, out.back()) != 1) {
                ++verdict.polygonsMadeInvalid;
            }
            double area = 0;
            GEOSArea_r(context_, out.back(), &area);
            verdict.area += area;
        }
        // Takes each pair once: three polygons over the same unit square add 3. Neighbours that
        // share only a border add 0.
        for (std::size_t a = 0; a < out.size(); ++a) {
            for (std::size_t b = a + 1; b < out.size(); ++b) {
                GEOSGeometry* both = GEOSIntersection_r(context_, out[a], out[b]);
                double area = 0;
                if (both != nullptr) {
                    GEOSArea_r(context_, both, &area);
                    GEOSGeom_destroy_r(context_, both);
                }
                verdict.overlapArea += area;
            }
        }
        // Both calls run even when the first finds no union, because each also frees its polygons.
        // The pointers in both vectors are dead afterwards.
        const std::optional<std::size_t> holesBefore = holesOfUnion(in);
        const std::optional<std::size_t> holesAfter = holesOfUnion(out);
        verdict.unionFailed = !holesBefore || !holesAfter;
        if (!verdict.unionFailed) {
            // The counts are unsigned: 3 holes before and 1 after must give 0, not wrap round.
            verdict.newHoles = *holesAfter > *holesBefore ? *holesAfter - *holesBefore : 0;
        }
        return verdict;
    }

private:
    GEOSGeometry* ring(const Ring& points) {
        return GEOSGeom_createLinearRing_r(context_, GeosSequence(context_, points));
    }
    GEOSGeometry* polygon(const Polygon& rings) {
        std::vector<GEOSGeometry*> holes;
        for (std::size_t r = 1; r < rings.size(); ++r) {
            holes.push_back(ring(rings[r]));
        }
        // The polygon takes over the rings but not the array, so the local vector may go.
        return GEOSGeom_createPolygon_r(context_, ring(rings[0]), holes.data(),
                                        static_cast<unsigned>(holes.size()));
    }
    // Takes the polygons. None when GEOS cannot join them.
    std::optional<std::size_t> holesOfUnion(std::vector<GEOSGeometry*>& polygons) {
        // The collection now owns the polygons, and destroying it frees them on either way out.
        GEOSGeometry* all =
            GEOSGeom_createCollection_r(context_, GEOS_GEOMETRYCOLLECTION, polygons.data(),
                                        static_cast<unsigned>(polygons.size()));
        GEOSGeometry* joined = GEOSUnaryUnion_r(context_, all);
        if (joined == nullptr) {
            GEOSGeom_destroy_r(context_, all);
            return std::nullopt;
        }
        std::size_t holes = 0;
        const int parts = GEOSGetNumGeometries_r(context_, joined);
        for (int k = 0; k < parts; ++k) {
            const GEOSGeometry* part = GEOSGetGeometryN_r(context_, joined, k);
            if (GEOSGeomTypeId_r(context_, part) == GEOS_POLYGON) {
                holes += static_cast<std::size_t>(GEOSGetNumInteriorRings_r(context_, part));
            }
        }
        GEOSGeom_destroy_r(context_, joined);
        GEOSGeom_destroy_r(context_, all);
        return holes;
    }

    GEOSContextHandle_t context_;
};

}  // namespace ostrivel::testing
