#include "cli/cli_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ostrivel::cli {
namespace {

using Args = std::vector<std::string>;

struct GoodCase {
    Args args;
    int ratio;
    std::string input;
    std::string output;
    bool quiet;
};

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

TEST(ParseCliOptions, HelpAndVersionNeedNoInput) {
    EXPECT_EQ(ParseCliOptions({"--help"}).action, CliOptions::Action::ShowHelp);
    EXPECT_EQ(ParseCliOptions({"-h"}).action, CliOptions::Action::ShowHelp);
    EXPECT_EQ(ParseCliOptions({"--version"}).action, CliOptions::Action::ShowVersion);
}

TEST(ParseCliOptions, RefusesWhatItCannotCarryOut) {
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
    };
    for (const auto& [args, message] : cases) {
        try {
            ParseCliOptions(args);
            ADD_FAILURE() << "accepted: " << message;
        } catch (const UsageError& error) {
            EXPECT_EQ(error.what(), message);
        }
    }
}

}  // namespace
}  // namespace ostrivel::cli
