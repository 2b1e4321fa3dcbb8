/*
 * Feeds ParseCliOptions argument lists built in memory, without the program's own name at the
 * front, and checks the CliOptions it returns or the UsageError it throws. No data file named in
 * the arguments has to exist; the one file opened here is the manual page. Accepted lines are
 * checked field by field or, for the options in CliOptionTable, by comparing the summaryOf text of
 * one spelling with that of another. Refused lines are checked by their exact message, so a
 * reworded message has to be changed here as well.
 */
#include "cli/cli_options.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ostrivel::cli {
namespace {

using Args = std::vector<std::string>;

// One accepted command line and the fields it must give. An option left out of args is expected at
// its default: ratio 2, an empty output, quiet false.
struct GoodCase {
    Args args;
    int ratio;
    std::string input;
    std::string output;
    bool quiet;
};

// The last two rows hold the special arguments: a lone "-" is accepted as input and as output, and
// after "--" even "-r" is an input name, so the ratio there stays 2.
TEST(ParseCliOptions, AcceptsEveryFormOfTheOptions) {
    const std::vector<GoodCase> cases = {
        {{"east.dat"}, 2, "east.dat", "", false},
        {{"-r", "3", "east.dat"}, 3, "east.dat", "", false},
        {{"-r10", "east.dat"}, 10, "east.dat", "", false},
        {{"--ratio", "4", "east.dat"}, 4, "east.dat", "", false},
        {{"east.dat", "--ratio=5", "-q"}, 5, "east.dat", "", true},
        {{"-o", "out.dat", "--quiet", "east.dat"}, 2, "east.dat", "out.dat", true},
        {{"--output=-", "-"}, 2, "-", "-", false},
        {{"--", "-r"}, 2, "-r", "", false},
    };
    for (const GoodCase& c : cases) {
        const CliOptions options = ParseCliOptions(c.args);
        EXPECT_EQ(options.action, CliOptions::Action::Convert);
        EXPECT_EQ(options.ratio, c.ratio);
        EXPECT_EQ(options.input, c.input);
        EXPECT_EQ(options.output, c.output);
        EXPECT_EQ(options.quiet, c.quiet);
    }
}

// What a parse gave, as text to compare.
std::string summaryOf(const CliOptions& o) {
    // Optional values get a letter in front and vanish when unset, so an option that was not taken
    // changes the text. For example, -r 3 e.dat gives the action's number, then "3 e.dat" and
    // empty places for the output, the preview and the flags.
    std::string text = std::to_string(static_cast<int>(o.action)) + " " + std::to_string(o.ratio);
    text += o.maxDeviation ? " d" + std::to_string(o.maxDeviation->value) : "";
    text += o.tolerance ? " t" + std::to_string(o.tolerance->value) : "";
    text += o.minArea ? " a" + std::to_string(o.minArea->value) : "";
    text += o.format ? " f" + std::to_string(static_cast<int>(*o.format)) : "";
    text += " " + o.input + " " + o.output + " " + o.preview;
    text += std::string(" ") + (o.json ? "j" : "") + (o.quiet ? "q" : "") + (o.check ? "c" : "");
    return text;
}

// Every option of the table, in every spelling it has: a value given as the next argument or
// after '=' (a short one glued on) gives the same, and the usage text and the manual page name
// each option.
TEST(ParseCliOptions, TakesEveryOptionOfTheTableInEverySpelling) {
    // An option that takes a value needs an entry here once it is in the table, or the test stops
    // at the count check below.
    const std::map<std::string_view, std::string> sampleValues = {
        {"--ratio", "3"},        {"--max-deviation", "1km"}, {"--tolerance", "100m"},
        {"--min-area", "25km2"}, {"--to", "geojson"},        {"--output", "out.dat"},
        {"--preview", "p.svg"},
    };
    std::ifstream manual(OSTRIVEL_MANUAL_PAGE);
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration. If the page cannot be opened the text is empty, and the search for each
    // option's name fails.
    const std::string manualText((std::istreambuf_iterator<char>(manual)),
                                 std::istreambuf_iterator<char>());
    // The manual's source writes a hyphen as a backslash and a hyphen, so --to is searched for as
    // \-\-to.
    const auto roff = [](std::string_view name) {
        std::string escaped;
        for (const char c : name) {
            escaped += c == '-' ? "\\-" : std::string(1, c);
        }
        return escaped;
    };
    for (const CliOption& option : CliOptionTable()) {
        SCOPED_TRACE(std::string(option.name));
        EXPECT_NE(UsageText().find(option.name), std::string::npos);
        EXPECT_NE(manualText.find(roff(option.name)), std::string::npos);
        // What each needs beside it: --json goes with --survey; help and version take no input.
        Args input{"e.dat"};
        if (option.name == "--help" || option.name == "--version") {
            input.clear();
        } else if (option.name == "--json") {
            input.emplace_back("--survey");
        }
        // Puts the input after the option under test: {"--ratio", "3"} is parsed as --ratio 3
        // e.dat, and --json as --json e.dat --survey.
        const auto parse = [&input](Args args) {
            args.insert(args.end(), input.begin(), input.end());
            return summaryOf(ParseCliOptions(args));
        };
        if (!option.takesValue) {
            const std::string plain = parse({std::string(option.name)});
            if (!option.shortName.empty()) {
                EXPECT_EQ(parse({std::string(option.shortName)}), plain);
            }
            continue;
        }
        // Ends the whole test before at() could throw for a missing key.
        ASSERT_EQ(sampleValues.count(option.name), 1u) << "no sample value";
        const std::string& value = sampleValues.at(option.name);
        const std::string apart = parse({std::string(option.name), value});
        EXPECT_EQ(parse({std::string(option.name) + "=" + value}), apart);
        if (!option.shortName.empty()) {
            // With -r and 3 these are "-r" "3" and "-r3", both held against "--ratio" "3".
            EXPECT_EQ(parse({std::string(option.shortName), value}), apart);
            EXPECT_EQ(parse({std::string(option.shortName) + value}), apart);
        }
    }
}

TEST(ParseCliOptions, ReadsAnAreaInSquareMetresOrTheFilesUnits) {
    struct Case {
        std::string text;
        double value;
        bool squareMetres;
    };
    // A square kilometre is 1,000,000 square metres, so 25km2 becomes 25e6 and 0.5km2 becomes 5e5.
    // A bare number keeps its value with squareMetres false, and zero is accepted.
    for (const Case& c : std::vector<Case>{{"25km2", 25e6, true},
                                           {"5000m2", 5000, true},
                                           {"0.5km2", 5e5, true},
                                           {"100", 100, false},
                                           {"0", 0, false}}) {
        const CliOptions options = ParseCliOptions({"--min-area", c.text, "-r", "3", "e.dat"});
        // Must stop the test when unset, since the next lines dereference the optional.
        ASSERT_TRUE(options.minArea) << c.text;
        EXPECT_EQ(options.minArea->value, c.value) << c.text;
        EXPECT_EQ(options.minArea->squareMetres, c.squareMetres) << c.text;
    }
}

// Without one of these options, a line that names no input is refused with "no input file given".
TEST(ParseCliOptions, HelpAndVersionNeedNoInput) {
    EXPECT_EQ(ParseCliOptions({"--help"}).action, CliOptions::Action::ShowHelp);
    EXPECT_EQ(ParseCliOptions({"-h"}).action, CliOptions::Action::ShowHelp);
    EXPECT_EQ(ParseCliOptions({"--version"}).action, CliOptions::Action::ShowVersion);
}

TEST(ParseCliOptions, RefusesWhatItCannotCarryOut) {
    // The ratios 1 and 11 lie just outside the accepted range. A missing value and an empty one
    // get different messages, as "e.dat -r" and -o "" show. The extension is matched in either
    // case: coast.GPKG is refused as .gpkg. 1e304km2 would be 1e310 square metres, more than a
    // double can hold.
    const std::vector<std::pair<Args, std::string>> cases = {
        {{}, "no input file given"},
        {{"-r", "1", "e.dat"}, "ratio must be a whole number from 2 to 10, not '1'"},
        {{"-r", "11", "e.dat"}, "ratio must be a whole number from 2 to 10, not '11'"},
        {{"-r", "3x", "e.dat"}, "ratio must be a whole number from 2 to 10, not '3x'"},
        {{"--ratio=", "e.dat"}, "ratio must be a whole number from 2 to 10, not ''"},
        {{"e.dat", "-r"}, "option -r needs a value"},
        {{"-o", "", "e.dat"}, "option -o needs a file name"},
        {{"a.dat", "b.dat"}, "only one input file can be given"},
        {{"-x", "e.dat"}, "unknown option '-x'"},
        {{"--quiet=yes", "e.dat"}, "option --quiet takes no value"},
        {{"-o", "out.shp", "e.dat"},
         "-o out.shp: Ostrivel does not write .shp files; give --to geojson and convert the "
         "output with ogr2ogr"},
        {{"--output=coast.GPKG", "e.geojson"},
         "-o coast.GPKG: Ostrivel does not write .gpkg files; give --to geojson and convert the "
         "output with ogr2ogr"},
        // An area is not negative, a number, and in square metres or square kilometres.
        {{"--min-area", "-5km2", "e.dat"},
         "--min-area needs an area such as 5000m2, 25km2 or 100, not '-5km2'"},
        {{"--min-area=nan", "e.dat"},
         "--min-area needs an area such as 5000m2, 25km2 or 100, not 'nan'"},
        {{"--min-area", "5km", "e.dat"},
         "--min-area needs an area such as 5000m2, 25km2 or 100, not '5km'"},
        {{"--min-area", "1e304km2", "e.dat"},
         "--min-area needs an area such as 5000m2, 25km2 or 100, not '1e304km2'"},
        {{"--survey", "--min-area", "1km2", "e.dat"},
         "--survey writes no file and tries every ratio: it takes no -r, -o, --preview, "
         "--max-deviation or --min-area (it counts the rings below each area)"},
    };
    for (const auto& [args, message] : cases) {
        try {
            ParseCliOptions(args);
            // Reached only when the parse did not throw. An exception of another type is not
            // caught here and fails the test, leaving the later cases untried.
            ADD_FAILURE() << "accepted: " << message;
        } catch (const UsageError& error) {
            EXPECT_EQ(error.what(), message);
        }
    }
}

}  // namespace
}  // namespace ostrivel::cli
