#pragma once

#include <string>

#include "format/input_place.h"
#include "measure/ratio_survey.h"

namespace ostrivel::cli {

// A deviation as people read it: metres below 10 km ("812 m", "3.2 m" below 10 m), kilometres
// with two decimals above ("12.40 km"), thousands grouped; in the file's units, four significant
// digits.
std::string HumanDistance(double value, bool metres);
// An area as the summary and the survey show it: "5,000 m²", "25 km²", or in the file's units
// squared, "0.5 square units".
std::string HumanArea(double value, bool squareMetres);

// The survey as a table: a line that names the input, its points and segments and the unit,
// then a row for each ratio; `places` tell where the figures' lines stand in the input.
std::string SurveyTable(const std::string& inputName, const measure::SurveyFigures& figures,
                        const InputPlaces& places);

// The survey as one JSON document, `input` as the user gave it; a place with a column (in a
// document) gives it, and its feature, beside its line.
std::string SurveyJson(const std::string& input, const measure::SurveyFigures& figures,
                       const InputPlaces& places);

}  // namespace ostrivel::cli
