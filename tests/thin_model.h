/*
 * One pass writes each header's first point and every ratio-th interior point at once, and holds
 * the newest later point until a header or the end writes it.
 */
#pragma once

#include <sstream>
#include <string>

namespace ostrivel::testing {

// An independent, line-by-line model of the thinning for well-formed files.
inline std::string modelThin(const std::string& input, int ratio) {
    std::istringstream lines(input);
    std::string line;
    std::string output;
    std::string pending;
    int counter = 0;
    int pointInSegment = 3;  // points before any header count as interior
    while (std::getline(lines, line)) {
        std::erase(line, '\r');
        if (line == "# -b") {
            output += pending + "# -b\r\n";
            // Otherwise a next segment of one point or none would write this one's last point
            // again.
            pending.clear();
            pointInSegment = 1;
            continue;
        }
        const std::size_t tab = line.rfind('\t');
        if (tab == std::string::npos) {
            continue;
        }
        const std::size_t before = line.rfind('\t', tab - 1);
        const std::string point =
            line.substr(before == std::string::npos ? 0 : before + 1) + "\r\n";
        if (pointInSegment == 1) {
            output += point;
        } else if (pointInSegment == 2) {
            // Held but not counted, so it is written only if the segment ends here.
            pending = point;
        } else {
            pending = point;
            // The counter runs on across headers; at ratio 3 it goes 0, 1, 2, writing the third.
            if (counter == ratio - 1) {
                output += point;
                counter = 0;
            } else {
                ++counter;
            }
        }
        ++pointInSegment;
    }
    return output + pending;
}

}  // namespace ostrivel::testing
