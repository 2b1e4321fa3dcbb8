#pragma once

// Mapgen text read back by the tests: the point lines of each segment, and their coordinates.

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace ostrivel::testing {

// The point lines of each segment of Mapgen text, CR dropped; points before the first header
// form segment 0.
inline std::vector<std::vector<std::string>> segmentLines(const std::string& text) {
    std::vector<std::vector<std::string>> segments(1);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line == "# -b") {
            segments.emplace_back();
        } else if (line.find('\t') != std::string::npos) {
            segments.back().push_back(line);
        }
    }
    return segments;
}

// The same segments as coordinates, of lines "x TAB y".
inline std::vector<std::vector<std::pair<double, double>>> segmentPoints(const std::string& text) {
    std::vector<std::vector<std::pair<double, double>>> segments;
    for (const std::vector<std::string>& lines : segmentLines(text)) {
        segments.emplace_back();
        for (const std::string& line : lines) {
            const std::size_t tab = line.find('\t');
            segments.back().emplace_back(std::stod(line.substr(0, tab)),
                                         std::stod(line.substr(tab + 1)));
        }
    }
    return segments;
}

}  // namespace ostrivel::testing
