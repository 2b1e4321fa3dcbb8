/*
 * Checks the values of kept points on their way to the next sink. Reading a point only remembers
 * it; the check waits until the point is written, so an oversized value in a point that is thinned
 * away does not end the run.
 */
#include "value_check.h"

#include "measure/coordinate_value.h"
#include "platform/convert_error.h"

namespace ostrivel {

void FormatValueCheck::readPoint(std::string_view line, std::size_t tab, bool plain,
                                 std::uint64_t textOffset, std::uint64_t lineNumber) {
    lastPlain_ = plain;
    if (!plain) {
        // Copied because the point may be reported as written after the caller's view has gone.
        lastLine_.assign(line);
        lastTab_ = tab;
        lastLineNumber_ = lineNumber;
    }
    PointSinkRelay::readPoint(line, tab, plain, textOffset, lineNumber);
}

void FormatValueCheck::wrotePoint() {
    if (!lastPlain_) {
        const std::string_view line = lastLine_;
        // The tab itself belongs to neither field.
        for (const std::string_view field : {line.substr(0, lastTab_), line.substr(lastTab_ + 1)}) {
            if (!measure::CoordinateValue(field, separator_, false)) {
                EConvertError error("'" + std::string(field) + "' is too large for " + formatName_,
                                    std::string(field));
                error.setLineNumber(lastLineNumber_);
                throw error;
            }
        }
    }
    PointSinkRelay::wrotePoint();
}

}  // namespace ostrivel
