#pragma once

#include <string>

#include "measure/ratio_survey.h"

namespace ostrivel::cli {

// A deviation as people read it: metres below 10 km ("812 m", "3.2 m" below 10 m), kilometres
// with two decimals above ("12.40 km"), thousands grouped; in the file's units, four significant
// digits.
std::string HumanDistance(double value, bool metres);

// The survey as a table: a line that names the input, its points and segments and the unit,
// then a row for each ratio.
std::string SurveyTable(const std::string& inputName, const measure::SurveyFigures& figures);

// The survey as one JSON document, `input` as the user gave it.
std::string SurveyJson(const std::string& input, const measure::SurveyFigures& figures);

}  // namespace ostrivel::cli
