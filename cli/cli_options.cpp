/*
 * Turns the program's arguments into one CliOptions value, or throws UsageError with a sentence
 * for the user. ParseCliOptions walks the arguments once from left to right: it splits an option
 * from a value glued to it, looks the name up in the table, and lets applyOption store the effect,
 * taking the next argument where a value is still needed. Rules that involve several options wait
 * until the walk is over, so the order in which they were typed does not matter to them. The help
 * text is written by hand beside the table and shares just the ratio limits with the parser.
 */
#include "cli_options.h"

#include "platform/command_line.h"
#include "thinning/thinning_ratio.h"

#include <charconv>
#include <optional>
#include <utility>

namespace ostrivel::cli {
namespace {

// The names --to takes, as a sentence lists them: "mapgen, geojson or bna".
std::string formatNames() {
    // The separator goes before a name, so one name alone gets none. With three formats, i = 1
    // adds ", " because 2 is not 3, and i = 2 adds " or " because 3 is the count.
    std::string names;
    const auto formats = Formats();
    for (std::size_t i = 0; i < formats.size(); ++i) {
        if (i > 0) {
            names += i + 1 == formats.size() ? " or " : ", ";
        }
        names += formats[i].name;
    }
    return names;
}

// Accepts plain decimal digits with nothing before or after them: from_chars skips no blanks and
// takes no plus sign.
int parseRatio(const std::string& text) {
    int ratio = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, ratio);
    // Text that is empty or too large for an int sets error; "3x" sets none but stops at the x, so
    // the test of stop is what refuses it. The range comes last, once ratio is known to hold the
    // whole number.
    if (error != std::errc() || stop != end || ratio < kMinRatio || ratio > kMaxRatio) {
        throw UsageError("ratio must be a whole number from " + std::to_string(kMinRatio) + " to " +
                         std::to_string(kMaxRatio) + ", not '" + text + "'");
    }
    return ratio;
}

// A cursor over the arguments, shared by the main loop and the options that take a value, so an
// argument used up as a value is not seen again as an option or input.
class ArgumentList {
public:
    // Keeps a reference, not a copy: the vector must outlive the list and stay unchanged while it
    // is read.
    explicit ArgumentList(const std::vector<std::string>& arguments) : arguments_(arguments) {}
    bool done() const { return next_ == arguments_.size(); }
    // Call it only when done() is false; there is no bounds check here.
    const std::string& take() { return arguments_[next_++]; }
    // The value of option `name`: glued on (`-r3`, `--ratio=3`) or the next argument.
    std::string valueOf(const std::string& name, const std::optional<std::string>& glued) {
        // A glued value counts even when it is empty: "--output=" yields "" and does not reach for
        // the next argument. Callers that cannot use an empty value must refuse it themselves.
        if (glued) {
            return *glued;
        }
        if (done()) {
            throw UsageError("option " + name + " needs a value");
        }
        // The next argument is taken whatever it looks like. That lets "-o -" work, and it also
        // means that in "-r -q" the "-q" becomes the ratio's text and is refused as a number.
        return take();
    }

private:
    const std::vector<std::string>& arguments_;
    std::size_t next_ = 0;
};

// Splits "--ratio=3" into "--ratio" and "3", and "-r3" into "-r" and "3".
std::pair<std::string, std::optional<std::string>> splitOption(const std::string& argument) {
    const bool isLong = argument.rfind("--", 0) == 0;
    // A short name is two characters long, so its value starts at index 2; a long name ends at its
    // first '=', and later ones belong to the value.
    const std::size_t nameEnd = isLong ? argument.find('=') : 2;
    // Covers both ways of having no glued value: find gives npos for "--ratio", and "-r" has size
    // 2.
    if (nameEnd >= argument.size()) {
        return {argument, std::nullopt};
    }
    // The '=' is dropped for a long option only: "--ratio=3" has nameEnd 7 and its value starts at
    // 8. "-r=3" therefore gives "=3", which parseRatio refuses.
    return {argument.substr(0, nameEnd), argument.substr(nameEnd + (isLong ? 1 : 0))};
}

void setInput(CliOptions& options, const std::string& input) {
    if (!options.input.empty()) {
        throw UsageError("only one input file can be given");
    }
    options.input = input;
}

// The pointer leads into the static table and stays valid after the call; null means the name is
// unknown.
const CliOption* optionNamed(const std::string& name) {
    for (const CliOption& option : CliOptionTable()) {
        if (name == option.name || (!option.shortName.empty() && name == option.shortName)) {
            return &option;
        }
    }
    return nullptr;
}

// Applies one option; false when `name` is none of ours.
bool applyOption(CliOptions& options, ArgumentList& list, const std::string& name,
                 const std::optional<std::string>& glued) {
    // The table decides which names exist and which may have a glued value; the branches below
    // decide what they do. A new option needs both, since a name with no branch ends as unknown.
    const CliOption* option = optionNamed(name);
    if (option == nullptr) {
        return false;
    }
    // Catches "--quiet=yes" and also "-qh", which splits into "-q" and "h": short options cannot
    // be bundled.
    if (!option->takesValue && glued) {
        throw UsageError("option " + name + " takes no value");
    }
    if (name == "-r" || name == "--ratio") {
        options.ratio = parseRatio(list.valueOf(name, glued));
        // Remembers that a ratio was asked for, so that even -r with the default number conflicts
        // with --max-deviation.
        options.ratioGiven = true;
    } else if (name == "--max-deviation") {
        const std::string text = list.valueOf(name, glued);
        options.maxDeviation = measure::ParseDistanceLimit(text);
        // An empty result means the text could not be read. Throwing here lets later code take a
        // filled maxDeviation as a limit that was given and understood.
        if (!options.maxDeviation) {
            throw UsageError("--max-deviation needs a distance such as 250m, 1.5km or 100, not '" +
                             text + "'");
        }
    } else if (name == "--tolerance") {
        const std::string text = list.valueOf(name, glued);
        options.tolerance = measure::ParseDistanceLimit(text);
        if (!options.tolerance) {
            throw UsageError("--tolerance needs a distance such as 100m, 1.5km or 100, not '" +
                             text + "'");
        }
    } else if (name == "--min-area") {
        const std::string text = list.valueOf(name, glued);
        options.minArea = measure::ParseAreaLimit(text);
        if (!options.minArea) {
            throw UsageError("--min-area needs an area such as 5000m2, 25km2 or 100, not '" + text +
                             "'");
        }
    } else if (name == "--to") {
        const std::string text = list.valueOf(name, glued);
        options.format = FormatNamed(text);
        if (!options.format) {
            throw UsageError("--to takes " + formatNames() + ", not '" + text + "'");
        }
    } else if (name == "--survey") {
        // Survey, help and version share one field, so the last of them on the command line
        // decides.
        options.action = CliOptions::Action::Survey;
    } else if (name == "--json") {
        options.json = true;
    } else if (name == "--check") {
        options.check = true;
    } else if (name == "-o" || name == "--output") {
        options.output = list.valueOf(name, glued);
        // An empty output stands for "no -o" in checkCombinations, so an empty name must stop here
        // or it would pass as not given.
        if (options.output.empty()) {
            throw UsageError("option " + name + " needs a file name");
        }
    } else if (name == "--preview") {
        options.preview = list.valueOf(name, glued);
        // Unlike -o, the preview has no standard output form, so "-" is refused too.
        if (options.preview.empty() || options.preview == "-") {
            throw UsageError("option --preview needs a file name");
        }
    } else if (name == "-q" || name == "--quiet") {
        options.quiet = true;
    } else if (name == "-h" || name == "--help") {
        options.action = CliOptions::Action::ShowHelp;
    } else if (name == "--version") {
        options.action = CliOptions::Action::ShowVersion;
    } else {
        return false;
    }
    return true;
}

// Refuses options that cannot go together, before any file is touched.
void checkCombinations(const CliOptions& options) {
    // Help and version are left out, as they need no input.
    const bool runs = options.action == CliOptions::Action::Convert ||
                      options.action == CliOptions::Action::Survey;
    if (runs && options.input.empty()) {
        throw UsageError("no input file given");
    }
    if (options.ratioGiven && options.maxDeviation) {
        throw UsageError("-r and --max-deviation cannot be used together");
    }
    if (options.tolerance && (options.ratioGiven || options.maxDeviation)) {
        // The check above has already refused both together, so exactly one of the two was given
        // and the message can name it.
        throw UsageError(std::string(options.ratioGiven ? "-r" : "--max-deviation") +
                         " and --tolerance cannot be used together");
    }
    // A name that asks for a format of another program is no Mapgen or GeoJSON to write into.
    if (const auto foreign = ForeignFormatOfFileName(options.output);
        foreign && !options.format && options.action == CliOptions::Action::Convert) {
        // Reached only without --to: an explicit format overrules what the file name suggests.
        throw UsageError("-o " + options.output + ": Ostrivel does not write " +
                         std::string(*foreign) +
                         " files; give --to geojson and convert the output with ogr2ogr");
    }
    if (options.check && options.action == CliOptions::Action::Survey) {
        throw UsageError("--check looks at what a conversion writes: it takes no --survey");
    }
    if (options.json && options.action != CliOptions::Action::Survey) {
        throw UsageError("--json goes with --survey only");
    }
    if (options.action == CliOptions::Action::Survey &&
        (options.ratioGiven || options.maxDeviation || !options.output.empty() ||
         !options.preview.empty() || options.minArea)) {
        throw UsageError(
            "--survey writes no file and tries every ratio: it takes no -r, -o, "
            "--preview, --max-deviation or --min-area (it counts the rings below each area)");
    }
}

}  // namespace

// A row holds the long name, the short name or "" for none, and whether a value follows. The table
// is built on the first call and lives until the program ends, which optionNamed relies on.
const std::vector<CliOption>& CliOptionTable() {
    static const std::vector<CliOption> table = {
        {"--ratio", "-r", true},  {"--max-deviation", "", true}, {"--tolerance", "", true},
        {"--min-area", "", true}, {"--survey", "", false},       {"--json", "", false},
        {"--to", "", true},       {"--output", "-o", true},      {"--preview", "", true},
        {"--check", "", false},   {"--quiet", "-q", false},      {"--help", "-h", false},
        {"--version", "", false},
    };
    return table;
}

CliOptions ParseCliOptions(const std::vector<std::string>& arguments) {
    CliOptions options;
    ArgumentList list(arguments);
    bool optionsEnded = false;
    while (!list.done()) {
        const std::string& argument = list.take();
        // Asked before the input test, so a help request that does not start with a dash is not
        // taken for a file name. After "--" it is not asked, and such text is an input.
        if (!optionsEnded && IsSystemHelpRequest(argument)) {
            options.action = CliOptions::Action::ShowHelp;
        } else if (optionsEnded || argument == "-" || argument.size() < 2 || argument[0] != '-') {
            // A lone "-" is standard input, not an option. Since optionsEnded is tested first, "--
            // -x.dat" names the file "-x.dat", and a second "--" would itself be an input.
            setInput(options, argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (const auto [name, glued] = splitOption(argument);
                   !applyOption(options, list, name, glued)) {
            throw UsageError("unknown option '" + argument + "'");
        }
    }
    // Must follow the loop: "--json --survey" is valid, though at "--json" the action is not yet
    // Survey.
    checkCombinations(options);
    return options;
}

std::string UsageText() {
    // Starting from a std::string makes the + signs join text; neighbouring literals without one
    // are joined by the compiler. An option added to the table needs its own lines here.
    return std::string("Usage: ") + kProgramName +
           " [-r N | --max-deviation D | --tolerance D] [--min-area A]\n"
           "                    [--to FORMAT] [-o FILE] [--preview FILE.svg] [--check] [-q]\n"
           "                    INPUT\n" +
           "       " + kProgramName + " --survey [--json] INPUT\n" +
           "Thin a coastline, in Mapgen text format or as a GeoJSON document: of every segment\n"
           "keep the first and the last point and every N-th point between, the numbers\n"
           "copied unchanged. A Mapgen file becomes coastline.dat beside it, a GeoJSON\n"
           "document coastline.geojson, the same document but for the positions left out.\n"
           "\n"
           "  -r, --ratio N    keep 1 point in N, N from " +
           std::to_string(kMinRatio) + " to " + std::to_string(kMaxRatio) + " (default " +
           std::to_string(kDefaultRatio) + ")\n" +
           "      --max-deviation D\n"
           "                   convert at the largest N whose largest deviation is at most D:\n"
           "                   250m, 1.5km, or a plain number (metres for a geographic file,\n"
           "                   else the file's units)\n"
           "      --tolerance D\n"
           "                   instead of a ratio, keep as few points as leave every other\n"
           "                   within D of the thinned line (D as for --max-deviation);\n"
           "                   neighbours that share a border keep it the same\n"
           "      --min-area A leave out every closed ring (island, lake) that encloses less\n"
           "                   than A and shares no point with another: 5000m2, 25km2, or a\n"
           "                   plain number (square metres for a geographic file, else the\n"
           "                   file's units squared); with any of the above\n"
           "      --survey     write nothing; show for every N the points kept, the size, and\n"
           "                   how far the points left out lie from the thinned line\n"
           "      --json       the survey as one JSON document\n"
           "      --to FORMAT  write mapgen (the default), geojson or bna; with -o and no\n"
           "                   --to, the format follows the output's extension (.geojson,\n"
           "                   .json, .bna)\n"
           "  -o, --output F   write to F instead of coastline.dat beside INPUT;\n"
           "                   '-' writes to standard output\n"
           "      --preview P  also draw P, an SVG picture of the input in grey and the\n"
           "                   thinned coastline over it in red\n"
           "      --check      after the summary, warn of closed rings left with fewer than 4\n"
           "                   points or crossing themselves, of open lines crossing\n"
           "                   themselves, and of segments that meet where the input's do\n"
           "                   not (--tolerance leaves none of them); after a ratio, of\n"
           "                   shared points kept on one side of their border only\n"
           "  -q, --quiet      no summary at the end\n"
           "  -h, --help       show this text and exit\n"
           "      --version    show the version and exit\n"
           "\n"
           "INPUT '-' reads standard input and then writes to standard output unless -o is\n"
           "given. Mapgen and BNA output has CR LF line ends; a GeoJSON document keeps its\n"
           "own. Exit status: 0 when converted, 1 when the conversion was refused or failed,\n"
           "2 for a wrong command line.\n";
}

}  // namespace ostrivel::cli
