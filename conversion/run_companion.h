#pragma once

#include <string>

#include "thinning/point_sink.h"
#include "thinning/thin_mapgen.h"

namespace ostrivel {

// A file a run makes beside its output from the points it reads and writes, such as a picture
// of the thinning. It is put in place only when the whole input was converted and the output
// was; otherwise it is thrown away and whatever stood in its place stays.
class RunCompanion {
public:
    virtual ~RunCompanion() = default;

    // What the run tells of its points; null when the companion needs none of them.
    virtual PointSink* points() = 0;
    // The run is over and its output written: completes the file. Throws FileError when it
    // cannot be written.
    virtual void finish(const ThinSummary& summary) = 0;
    // The file as messages name it.
    virtual const std::string& name() const = 0;
    // Puts the completed file in place; throws FileError, ending with what is left of the file,
    // when it cannot.
    virtual void commit() = 0;
    // Throws the file away.
    virtual void discard() = 0;
};

}  // namespace ostrivel
