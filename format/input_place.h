#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace ostrivel {

// Where a report points in an input: its line, and in a document, whose lines may each hold
// a whole coastline, the column and the feature too.
struct InputPlace {
    std::uint64_t line = 0;                // from 1; 0 for nowhere
    std::uint64_t column = 0;              // from 1; 0 for the line as a whole
    std::optional<std::uint64_t> feature;  // its index in "features", from 0
};

// The places that a run's reports, which count lines of what the engine read, stand for in the
// input: a Mapgen input's lines are its own.
class InputPlaces {
public:
    void add(std::uint64_t engineLine, const InputPlace& place) {
        places_.emplace_back(engineLine, place);
    }
    InputPlace at(std::uint64_t engineLine) const {
        for (const auto& [line, place] : places_) {
            if (line == engineLine) {
                return place;
            }
        }
        return InputPlace{engineLine, 0, std::nullopt};
    }

private:
    std::vector<std::pair<std::uint64_t, InputPlace>> places_;  // a few: a report's firsts
};

}  // namespace ostrivel
