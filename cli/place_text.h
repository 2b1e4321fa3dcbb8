#pragma once

#include <string>

#include "conversion/grouped_number.h"
#include "format/input_place.h"

namespace ostrivel::cli {

// A place as reports say it: "line 1,204", or in a document "line 1, column 5,733, in
// features[12]".
inline std::string PlaceText(const InputPlace& place) {
    std::string text = "line " + GroupedThousands(place.line);
    if (place.column != 0) {
        text += ", column ";
        text += GroupedThousands(place.column);
    }
    if (place.feature) {
        text += ", in features[";
        text += std::to_string(*place.feature);
        text += ']';
    }
    return text;
}

// The same in a table's cell: "1,204", or "1:5,733" with a column.
inline std::string PlaceCell(const InputPlace& place) {
    std::string cell = GroupedThousands(place.line);
    if (place.column != 0) {
        cell += ':';
        cell += GroupedThousands(place.column);
    }
    return cell;
}

}  // namespace ostrivel::cli
