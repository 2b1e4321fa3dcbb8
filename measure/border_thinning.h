#pragma once

#include "measure/shared_points.h"
#include "validity/repair.h"
#include "validity/shared_borders.h"
#include "validity/thinned_lines.h"

namespace ostrivel {

// Thins again, so that neighbours keep one border, the segments of `lines` that hold shared
// positions (`shared`, found in the same reading): each keeps every junction and every position
// that a closed ring starts at, and each run of a border between two such points is thinned
// once from its lesser end, by Douglas and Peucker's rule, with the bound held whichever way
// along it a point is measured, so that every copy keeps the same positions along it; the runs
// between that share nothing are thinned by the same rule in the segment's direction. A run
// that closes on itself keeps two points between its ends. Segments that share nothing stay as
// they are. Their points are read from `points`, some segments at a time: memory holds a
// batch's points, never the input's. Returns the stretches of the borders kept, for the repair
// and the check.
validity::SharedBorders ThinSharedBorders(validity::ThinnedLines& lines, SharedPoints& shared,
                                          validity::LeftOutPoints& points,
                                          const validity::PieceMeasure& measure);

}  // namespace ostrivel
