#pragma once

#include <string>

#include "measure/shared_points.h"
#include "measure/sharing_candidates.h"
#include "validity/repair.h"
#include "validity/thinned_lines.h"

namespace ostrivel {

// The shared positions of the reading that made `lines`, of the candidates only (`candidates`,
// their indices ascending): each is read again from `points` with its two neighbours, so that
// its copies are compared by their coordinates and sorted, in bounded memory, beside
// `scratchBeside`. What is read is a few positions around each candidate, never the input.
// Throws FileError when the scratch file cannot be made, written or read.
SharedPoints FindSharedPoints(const validity::ThinnedLines& lines, validity::LeftOutPoints& points,
                              SharingCandidates::Indices& candidates,
                              const std::string& scratchBeside);

}  // namespace ostrivel
