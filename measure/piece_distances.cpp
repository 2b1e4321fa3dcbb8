#include "piece_distances.h"

#if defined(OSTRIVEL_SCAN_SSE2)
#include <immintrin.h>
#endif

namespace ostrivel::measure {
namespace {

inline void scalarDistances(const Piece& piece, const double* xs, const double* ys,
                            std::size_t count, double* distances) {
    for (std::size_t i = 0; i < count; ++i) {
        distances[i] = piece.distanceTo({xs[i], ys[i]});
    }
}

#if defined(OSTRIVEL_SCAN_SSE2)

// Each step below is Piece::distanceTo's, in its order, on two points at a time, the last pair
// whole; std::clamp's
// comparisons are made as it makes them, so that even a NaN comes out alike.
inline void sse2Distances(const Piece& piece, const double* xs, const double* ys, std::size_t count,
                          double* distances) {
    const Plane& plane = piece.plane();
    const __m128d originX = _mm_set1_pd(plane.originX);
    const __m128d originY = _mm_set1_pd(plane.originY);
    const __m128d scaleX = _mm_set1_pd(plane.scaleX);
    const __m128d scaleY = _mm_set1_pd(plane.scaleY);
    const __m128d pieceX = _mm_set1_pd(piece.x());
    const __m128d pieceY = _mm_set1_pd(piece.y());
    const __m128d inverse = _mm_set1_pd(piece.inverseLength());
    const __m128d low = _mm_set1_pd(-180);
    const __m128d high = _mm_set1_pd(180);
    const __m128d zero = _mm_setzero_pd();
    const __m128d one = _mm_set1_pd(1);
    for (std::size_t i = 0; i < count; i += 2) {
        const __m128d shift = _mm_sub_pd(_mm_loadu_pd(xs + i), originX);
        const __m128d inRange = _mm_and_pd(_mm_cmpge_pd(shift, low), _mm_cmplt_pd(shift, high));
        if (plane.wraps && _mm_movemask_pd(inRange) != 3) {
            scalarDistances(piece, xs + i, ys + i, 2, distances + i);  // one needs wrapping
            continue;
        }
        const __m128d px = _mm_mul_pd(shift, scaleX);
        const __m128d py = _mm_mul_pd(_mm_sub_pd(_mm_loadu_pd(ys + i), originY), scaleY);
        __m128d along =
            _mm_mul_pd(_mm_add_pd(_mm_mul_pd(px, pieceX), _mm_mul_pd(py, pieceY)), inverse);
        const __m128d above = _mm_cmplt_pd(one, along);
        along = _mm_or_pd(_mm_and_pd(above, one), _mm_andnot_pd(above, along));
        along = _mm_andnot_pd(_mm_cmplt_pd(along, zero), along);
        const __m128d dx = _mm_sub_pd(px, _mm_mul_pd(along, pieceX));
        const __m128d dy = _mm_sub_pd(py, _mm_mul_pd(along, pieceY));
        _mm_storeu_pd(distances + i,
                      _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(dx, dx), _mm_mul_pd(dy, dy))));
    }
}

#endif

#if defined(OSTRIVEL_SCAN_AVX2)

// Whether a longitude's shift in some lane lies outside [-180, 180).
OSTRIVEL_TARGET_AVX2 inline bool avx2NeedsWrapping(__m256d shift) {
    const __m256d inRange = _mm256_and_pd(_mm256_cmp_pd(shift, _mm256_set1_pd(-180), _CMP_GE_OQ),
                                          _mm256_cmp_pd(shift, _mm256_set1_pd(180), _CMP_LT_OQ));
    return _mm256_movemask_pd(inRange) != 15;
}

// Piece::distanceInPlane's steps, in its order, on four points (px, py) of pieces (x, y) with
// `inverse` their lengths' inverses; std::clamp's comparisons as it makes them.
OSTRIVEL_TARGET_AVX2 inline __m256d avx2DistancesInPlane(__m256d px, __m256d py, __m256d x,
                                                         __m256d y, __m256d inverse) {
    const __m256d zero = _mm256_setzero_pd();
    const __m256d one = _mm256_set1_pd(1);
    __m256d along =
        _mm256_mul_pd(_mm256_add_pd(_mm256_mul_pd(px, x), _mm256_mul_pd(py, y)), inverse);
    along = _mm256_blendv_pd(along, one, _mm256_cmp_pd(one, along, _CMP_LT_OQ));
    along = _mm256_blendv_pd(along, zero, _mm256_cmp_pd(along, zero, _CMP_LT_OQ));
    const __m256d dx = _mm256_sub_pd(px, _mm256_mul_pd(along, x));
    const __m256d dy = _mm256_sub_pd(py, _mm256_mul_pd(along, y));
    return _mm256_sqrt_pd(_mm256_add_pd(_mm256_mul_pd(dx, dx), _mm256_mul_pd(dy, dy)));
}

// sse2Distances on four points at a time, the last three as four; a last one or two go to
// sse2Distances, as two, whose root costs half of four's.
OSTRIVEL_TARGET_AVX2 inline void avx2Distances(const Piece& piece, const double* xs,
                                               const double* ys, std::size_t count,
                                               double* distances) {
    const Plane& plane = piece.plane();
    const __m256d originX = _mm256_set1_pd(plane.originX);
    const __m256d originY = _mm256_set1_pd(plane.originY);
    const __m256d scaleX = _mm256_set1_pd(plane.scaleX);
    const __m256d scaleY = _mm256_set1_pd(plane.scaleY);
    const __m256d pieceX = _mm256_set1_pd(piece.x());
    const __m256d pieceY = _mm256_set1_pd(piece.y());
    const __m256d inverse = _mm256_set1_pd(piece.inverseLength());
    std::size_t i = 0;
    for (; i + 3 <= count; i += 4) {
        const __m256d shift = _mm256_sub_pd(_mm256_loadu_pd(xs + i), originX);
        if (plane.wraps && avx2NeedsWrapping(shift)) {
            scalarDistances(piece, xs + i, ys + i, 4, distances + i);
            continue;
        }
        const __m256d px = _mm256_mul_pd(shift, scaleX);
        const __m256d py = _mm256_mul_pd(_mm256_sub_pd(_mm256_loadu_pd(ys + i), originY), scaleY);
        _mm256_storeu_pd(distances + i, avx2DistancesInPlane(px, py, pieceX, pieceY, inverse));
    }
    if (i < count) {
        sse2Distances(piece, xs + i, ys + i, count - i, distances + i);
    }
}

#endif

// Each gap's piece, and its points' distances by `pointsKernel`, or by distanceTo for a gap of
// one point (half of them, those of 1/2), too short to pay for the kernel's set-up.
template <class PointsKernel>
inline void gapsWith(PointsKernel pointsKernel, const BlockPoints& points, const Gap* gaps,
                     std::size_t count, bool metres, double* distances) {
    for (std::size_t i = 0; i < count; ++i) {
        const Gap& gap = gaps[i];
        const Coordinates a{points.x[gap.a], points.y[gap.a]};
        const Coordinates b{points.x[gap.b], points.y[gap.b]};
        const Piece piece =
            metres ? GeographicPiece(a, b, points.cosine[gap.a]) : PlanarPiece(a, b);
        const std::size_t leftOut = gap.b - gap.from;
        if (leftOut == 1) {
            *distances = piece.distanceTo({points.x[gap.from], points.y[gap.from]});
        } else {
            pointsKernel(piece, &points.x[gap.from], &points.y[gap.from], leftOut, distances);
        }
        distances += leftOut;
    }
}

void scalarGaps(const BlockPoints& points, const Gap* gaps, std::size_t count, bool metres,
                double* distances) {
    gapsWith(scalarDistances, points, gaps, count, metres, distances);
}

#if defined(OSTRIVEL_SCAN_SSE2)
void sse2Gaps(const BlockPoints& points, const Gap* gaps, std::size_t count, bool metres,
              double* distances) {
    gapsWith(sse2Distances, points, gaps, count, metres, distances);
}
#endif

#if defined(OSTRIVEL_SCAN_AVX2)

// The value at each of four gaps' slots, a lane each.
template <class Slot>
OSTRIVEL_TARGET_AVX2 inline __m256d avx2Lanes(const double* values, const Gap* gaps, Slot slot) {
    return _mm256_setr_pd(values[slot(gaps[0])], values[slot(gaps[1])], values[slot(gaps[2])],
                          values[slot(gaps[3])]);
}

// Four gaps of one length side by side, a lane each: their pieces made at once as Piece's
// constructor makes them, then their points measured a place at a time as distanceTo measures
// them, in avx2Distances' steps. A gap alone paid more for its piece and its kernel's
// set-up than for its points. False where a longitude needs wrapping; the gap-by-gap way then
// writes the four gaps' distances again.
OSTRIVEL_TARGET_AVX2 inline bool avx2FourGaps(const BlockPoints& points, const Gap* gaps,
                                              std::size_t leftOut, bool metres, double* distances) {
    const auto start = [](const Gap& gap) { return std::size_t{gap.a}; };
    const auto end = [](const Gap& gap) { return std::size_t{gap.b}; };
    const __m256d zero = _mm256_setzero_pd();
    const __m256d one = _mm256_set1_pd(1);
    const __m256d originX = avx2Lanes(points.x, gaps, start);
    const __m256d originY = avx2Lanes(points.y, gaps, start);
    const __m256d scaleX = metres ? _mm256_mul_pd(avx2Lanes(points.cosine, gaps, start),
                                                  _mm256_set1_pd(kMetresPerDegree))
                                  : one;
    const __m256d scaleY = metres ? _mm256_set1_pd(kMetresPerDegree) : one;
    const __m256d endShift = _mm256_sub_pd(avx2Lanes(points.x, gaps, end), originX);
    if (metres && avx2NeedsWrapping(endShift)) {
        return false;
    }
    const __m256d pieceX = _mm256_mul_pd(endShift, scaleX);
    const __m256d pieceY =
        _mm256_mul_pd(_mm256_sub_pd(avx2Lanes(points.y, gaps, end), originY), scaleY);
    const __m256d length =
        _mm256_add_pd(_mm256_mul_pd(pieceX, pieceX), _mm256_mul_pd(pieceY, pieceY));
    const __m256d inverse =
        _mm256_and_pd(_mm256_cmp_pd(length, zero, _CMP_GT_OQ), _mm256_div_pd(one, length));
    for (std::size_t place = 0; place < leftOut; ++place) {
        // Four loads, not a gather, which the processor's mitigations make slow.
        const auto point = [place](const Gap& gap) { return std::size_t{gap.from} + place; };
        const __m256d shift = _mm256_sub_pd(avx2Lanes(points.x, gaps, point), originX);
        if (metres && avx2NeedsWrapping(shift)) {
            return false;
        }
        const __m256d px = _mm256_mul_pd(shift, scaleX);
        const __m256d py =
            _mm256_mul_pd(_mm256_sub_pd(avx2Lanes(points.y, gaps, point), originY), scaleY);
        const __m256d distance = avx2DistancesInPlane(px, py, pieceX, pieceY, inverse);
        const __m128d first = _mm256_castpd256_pd128(distance);
        const __m128d second = _mm256_extractf128_pd(distance, 1);
        _mm_storel_pd(distances + place, first);
        _mm_storeh_pd(distances + leftOut + place, first);
        _mm_storel_pd(distances + 2 * leftOut + place, second);
        _mm_storeh_pd(distances + 3 * leftOut + place, second);
    }
    return true;
}

// Four gaps of one length at a time where they come so, as a ratio's nearly all do; the rest,
// and any four that need wrapping, gap by gap.
OSTRIVEL_TARGET_AVX2 void avx2Gaps(const BlockPoints& points, const Gap* gaps, std::size_t count,
                                   bool metres, double* distances) {
    std::size_t i = 0;
    while (i < count) {
        const std::size_t leftOut = gaps[i].b - gaps[i].from;
        const auto sameLength = [&](std::size_t j) {
            return static_cast<std::size_t>(gaps[j].b - gaps[j].from) == leftOut;
        };
        const std::size_t done = i + 4 <= count && sameLength(i + 1) && sameLength(i + 2) &&
                                         sameLength(i + 3) &&
                                         avx2FourGaps(points, gaps + i, leftOut, metres, distances)
                                     ? 4
                                     : 1;
        if (done == 1) {
            gapsWith(avx2Distances, points, gaps + i, 1, metres, distances);
        }
        distances += done * leftOut;
        i += done;
    }
}

#endif

}  // namespace

DistancesKernel PieceDistancesFor(scan::InstructionSet set) {
    switch (set) {
#if defined(OSTRIVEL_SCAN_AVX2)
        case scan::InstructionSet::Avx2:
            return avx2Distances;
#endif
#if defined(OSTRIVEL_SCAN_SSE2)
        case scan::InstructionSet::Sse2:
            return sse2Distances;
#endif
        default:
            return scalarDistances;
    }
}

GapsKernel GapDistancesFor(scan::InstructionSet set) {
    switch (set) {
#if defined(OSTRIVEL_SCAN_AVX2)
        case scan::InstructionSet::Avx2:
            return avx2Gaps;
#endif
#if defined(OSTRIVEL_SCAN_SSE2)
        case scan::InstructionSet::Sse2:
            return sse2Gaps;
#endif
        default:
            return scalarGaps;
    }
}

}  // namespace ostrivel::measure
