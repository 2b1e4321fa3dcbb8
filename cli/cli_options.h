#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "format/formats.h"
#include "measure/distance_limit.h"
#include "thinning/thinning_ratio.h"
#include "version.h"

namespace ostrivel::cli {

inline constexpr const char* kProgramName = "ostrivel-cli";
inline constexpr const char* kVersion = OSTRIVEL_VERSION;

// A command line that cannot be carried out; the message says what is wrong.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct CliOptions {
    enum class Action { Convert, Survey, ShowHelp, ShowVersion };

    Action action = Action::Convert;
    int ratio = kDefaultRatio;
    bool ratioGiven = false;
    // Convert at the largest ratio whose largest deviation is at most this; none for -r's.
    std::optional<measure::DistanceLimit> maxDeviation;
    // Thin to this distance instead of a ratio.
    std::optional<measure::DistanceLimit> tolerance;
    // Leave out the closed rings that enclose less than this.
    std::optional<measure::AreaLimit> minArea;
    bool json = false;             // the survey as JSON
    std::optional<Format> format;  // --to; none: by the output's extension
    std::string input;
    std::string output;   // empty: coastline.dat beside the input
    std::string preview;  // the SVG picture to draw as well; empty for none
    bool quiet = false;
    bool check = false;  // report what the thinning did to the geometry
    // What the input reads as, by its name or first byte; told once it is prepared.
    std::optional<Format> inputFormat;
};

// An option of the command line: its long name, its short one (empty for none), and whether it
// takes a value. One table for the parser, and for the tests that hold the usage text and the
// manual page to it.
struct CliOption {
    std::string_view name;
    std::string_view shortName;
    bool takesValue;
};
const std::vector<CliOption>& CliOptionTable();

// Parses the arguments after the program name; throws UsageError.
CliOptions ParseCliOptions(const std::vector<std::string>& arguments);

// The --help text.
std::string UsageText();

}  // namespace ostrivel::cli
