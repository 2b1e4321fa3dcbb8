/*
 * Turns the figures of a survey into text: an aligned table for people, or one JSON object for
 * programs. The table rounds distances, areas and shares, groups thousands and pads its cells,
 * while the JSON takes counts ungrouped and deviations without that rounding. In both, the
 * geographic flag of the figures decides whether numbers are in metres or in the file's own units.
 * Lines of largest deviations are looked up in the places, with 0 standing for no line. The
 * distance and area wording also serves the summary of a conversion. The functions share no state
 * and print nothing; the caller gets a string.
 */
#include "survey_report.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "conversion/grouped_number.h"
#include "format/json_text.h"
#include "place_text.h"

namespace ostrivel::cli {
namespace {

constexpr double kKilometre = 1000;
// From 10 km up distances change to kilometres, so 9,999 m stays in metres and 10,000 m reads
// "10.00 km".
constexpr double kKilometresFrom = 10 * kKilometre;
constexpr double kDecimetresBelow = 10;
// Beyond a billion kilometres the fixed digits would only show the double's rounding.
constexpr double kKilometresBeyondDigits = 1e12 * kKilometre;

// The decimal point is "." whatever locale the program has set, because std::to_chars ignores it;
// groupedDecimal and withoutTrailingZeros search for that character. A number whose digits
// overflow the 64 bytes, such as 1e100, comes back as "?".
std::string fixed(double value, int decimals) {
    char text[64];
    const auto [end, error] =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return error == std::errc() ? std::string(text, end) : "?";
}

// Four significant digits: 1234, 0.0125, 1e+20.
std::string significant(double value) {
    char text[64];
    // The general format drops trailing zeros and turns to an exponent once the whole part needs a
    // fifth digit: 2.5 gives "2.5", 12346 gives "1.235e+04".
    const auto [end, error] =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, 4);
    return error == std::errc() ? std::string(text, end) : "?";
}

// `digits` ("1234.50") with its whole part's thousands grouped. Grouped as text, since a
// distance a user may give (1e23 m) has more whole digits than any integer type holds.
std::string groupedDecimal(const std::string& digits) {
    const std::size_t point = digits.find('.');
    // Without a point, substr up to npos takes the whole text. With one, the tail is added back
    // from the point on, so the decimals are never grouped.
    const std::string whole = digits.substr(0, point);
    std::string grouped = GroupedDigits(whole.empty() ? "0" : whole);
    return point == std::string::npos ? grouped : grouped + digits.substr(point);
}

// "12.50" as "12.5", "12.00" as "12".
std::string withoutTrailingZeros(std::string digits) {
    // Whole numbers must leave here, or "100" would shrink to "1". Past this check the point stops
    // the loop at the latest, so the text cannot run empty: "0.0" becomes "0.", then "0".
    if (digits.find('.') == std::string::npos) {
        return digits;
    }
    while (digits.back() == '0') {
        digits.pop_back();
    }
    if (digits.back() == '.') {
        digits.pop_back();
    }
    return digits;
}

// Right-aligns by size in bytes. The comparison comes first because the unsigned subtraction would
// wrap for a text wider than the column.
std::string padded(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string share(std::uint64_t part, std::uint64_t whole) {
    // An input without points gives "0.0 %" instead of dividing zero by zero. 160 of 1,204 points
    // gives "13.3 %".
    const double percent =
        whole == 0 ? 0 : 100.0 * static_cast<double>(part) / static_cast<double>(whole);
    return fixed(percent, 1) + " %";
}

}  // namespace

std::string HumanDistance(double value, bool metres) {
    if (!std::isfinite(value)) {
        return "?";
    }
    if (!metres) {
        return significant(value);
    }
    if (value >= kKilometresBeyondDigits) {
        return significant(value / kKilometre) + " km";
    }
    if (value >= kKilometresFrom) {
        return groupedDecimal(fixed(value / kKilometre, 2)) + " km";
    }
    // The number of decimals is chosen before rounding: 9.96 m is below ten, so it keeps one
    // decimal and reads "10.0 m".
    return groupedDecimal(fixed(value, value < kDecimetresBelow ? 1 : 0)) + " m";
}

std::string HumanArea(double value, bool squareMetres) {
    if (!std::isfinite(value)) {
        return "?";
    }
    if (!squareMetres) {
        return significant(value) + " square units";
    }
    constexpr double kSquareKilometre = kKilometre * kKilometre;
    if (value >= kSquareKilometre) {
        // Exactly 1 km² already takes this branch. 2,500,000 m² becomes "2.500", then "2.5 km²".
        return groupedDecimal(withoutTrailingZeros(fixed(value / kSquareKilometre, 3))) + " km²";
    }
    return groupedDecimal(withoutTrailingZeros(fixed(value, 1))) + " m²";
}

namespace {

// The k-th of the areas the survey counts rings below, in its unit: square metres for a
// geographic file.
double surveyArea(const measure::SurveyFigures& figures, std::size_t k) {
    // The table of areas holds square kilometres for a geographic file and is scaled to the square
    // metres HumanArea expects: an entry of 100 would become 1e8 and print as "100 km²". For other
    // files the same numbers count as square file units.
    return measure::kSurveyAreas[k] *
           (figures.geographic ? measure::kSquareMetresPerSquareKilometre : 1);
}

// The closed rings below each area the survey counts, for choosing --min-area.
std::string smallRingsLine(const measure::SurveyFigures& figures) {
    std::string line = "closed rings below";
    for (std::size_t k = 0; k < measure::kSurveyAreas.size(); ++k) {
        // One index serves both lists, so the ring figures must stand in the order of kSurveyAreas
        // and be at least as many.
        const measure::SmallRingFigures& below = figures.smallRings[k];
        line += k == 0 ? " " : "; ";
        line += HumanArea(surveyArea(figures, k), figures.geographic);
        line += ": " + GroupedThousands(below.rings) + " (" + GroupedThousands(below.points) +
                " points)";
    }
    return line + "\n";
}

}  // namespace

std::string SurveyTable(const std::string& inputName, const measure::SurveyFigures& figures,
                        const InputPlaces& places) {
    const bool metres = figures.geographic;
    std::string table = inputName + ": " + GroupedThousands(figures.pointsRead) + " points in " +
                        GroupedThousands(figures.segments) + " segments; deviations " +
                        (metres ? "in metres" : "in the file's units") + "\n";
    const std::vector<std::string> heading = {"ratio",          "points kept",       "share",
                                              "bytes",          "largest deviation", "at line",
                                              "mean deviation", "rings collapsed"};
    // The heading is a row like the others, so it counts towards the column widths. The widths are
    // sized by it: a row with more cells than the heading would be written past their end.
    std::vector<std::vector<std::string>> rows = {heading};
    for (const measure::RatioFigures& ratio : figures.ratios) {
        const measure::DeviationFigures& deviation = ratio.deviation;
        rows.push_back(
            {"1/" + std::to_string(ratio.ratio), GroupedThousands(ratio.pointsKept),
             share(ratio.pointsKept, figures.pointsRead), GroupedThousands(ratio.outputBytes),
             HumanDistance(deviation.largest, metres),
             deviation.largestLine == 0 ? "-" : PlaceCell(places.at(deviation.largestLine)),
             HumanDistance(deviation.mean(), metres), GroupedThousands(ratio.ringsCollapsed)});
    }
    std::vector<std::size_t> widths(heading.size(), 0);
    // A first pass finds the widest cell of each column; padding can only start once every row has
    // been seen.
    for (const auto& row : rows) {
        for (std::size_t column = 0; column < row.size(); ++column) {
            widths[column] = std::max(widths[column], row[column].size());
        }
    }
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t column = 0; column < row.size(); ++column) {
            line += (column == 0 ? "" : "  ") + padded(row[column], widths[column]);
        }
        table += line + "\n";
    }
    return table + smallRingsLine(figures);
}

namespace {

// The line of a place and, in a document, its column and feature: `12`, or `1, "..._column":
// 5733, "..._feature": 12`; null for none.
std::string jsonPlace(std::uint64_t line, const InputPlaces& places) {
    if (line == 0) {
        return "null";
    }
    const InputPlace place = places.at(line);
    std::string json = std::to_string(place.line);
    // This yields more than a value: further keys are spliced into the object around it, so the
    // result must directly follow "max_deviation_line". The two extra keys come together, the
    // feature as null when unknown, and both are absent when there is no column.
    if (place.column != 0) {
        json += ", \"max_deviation_column\": " + std::to_string(place.column);
        json += ", \"max_deviation_feature\": ";
        json += place.feature ? std::to_string(*place.feature) : "null";
    }
    return json;
}

}  // namespace

std::string SurveyJson(const std::string& input, const measure::SurveyFigures& figures,
                       const InputPlaces& places) {
    std::string json = "{\"input\": " + JsonString(input) +
                       ", \"points_read\": " + std::to_string(figures.pointsRead) +
                       ", \"segments\": " + std::to_string(figures.segments) +
                       ", \"units\": " + (figures.geographic ? "\"m\"" : "\"file\"") +
                       ", \"ratios\": [";
    for (const measure::RatioFigures& ratio : figures.ratios) {
        const measure::DeviationFigures& deviation = ratio.deviation;
        // The first entry is recognised by its ratio, not its position. The list must therefore
        // begin with kMinRatio and hold it once, or the commas would make invalid JSON.
        json += (ratio.ratio == kMinRatio ? "" : ", ");
        json += "{\"ratio\": " + std::to_string(ratio.ratio) +
                ", \"points_kept\": " + std::to_string(ratio.pointsKept) +
                ", \"output_bytes\": " + std::to_string(ratio.outputBytes) +
                ", \"max_deviation\": " + JsonNumber(deviation.largest) +
                ", \"max_deviation_line\": " + jsonPlace(deviation.largestLine, places) +
                ", \"mean_deviation\": " + JsonNumber(deviation.mean()) +
                ", \"rings_collapsed\": " + std::to_string(ratio.ringsCollapsed) + "}";
    }
    json += "], \"rings_below\": [";
    for (std::size_t k = 0; k < measure::kSurveyAreas.size(); ++k) {
        const measure::SmallRingFigures& below = figures.smallRings[k];
        json += k == 0 ? "" : ", ";
        json += "{\"area\": " + JsonNumber(surveyArea(figures, k)) +
                ", \"rings\": " + std::to_string(below.rings) +
                ", \"points\": " + std::to_string(below.points) + "}";
    }
    return json + "]}\n";
}

}  // namespace ostrivel::cli
