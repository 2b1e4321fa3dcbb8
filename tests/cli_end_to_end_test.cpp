// Runs the built ostrivel-cli on the sample coastlines and checks what a user sees.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "deviation_check.h"
#include "temp_dir.h"
#include "thin_model.h"
#include "version.h"

namespace {

using ostrivel::testing::modelThin;
using ostrivel::testing::ReadFile;
using ostrivel::testing::TempDir;
using ostrivel::testing::WriteFile;

const std::string kCli = OSTRIVEL_CLI_PATH;
const std::string kExamples = OSTRIVEL_EXAMPLES_DIR;

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// Runs a shell command line in `dir`, capturing its output and error streams.
Outcome runIn(const TempDir& dir, const std::string& commandLine) {
    const std::string command =
        "cd '" + dir.path().string() + "' && " + commandLine + " > stdout.txt 2> stderr.txt";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(dir.file("stdout.txt")),
            ReadFile(dir.file("stderr.txt"))};
}

TEST(CliEndToEnd, ThinsTheSamplesLikeTheModel) {
    struct Case {
        std::string sample;
        int ratio;
    };
    for (const Case& c : std::vector<Case>{{"cape-cod-full.dat", 2},
                                           {"cape-cod-full.dat", 7},
                                           {"cape-cod-high-crlf.dat", 3},
                                           {"cape-cod-high-crlf.dat", 10}}) {
        TempDir dir;
        const std::string input = ReadFile(kExamples + "/" + c.sample);
        WriteFile(dir.file("east.dat"), input);
        const Outcome outcome = runIn(dir, kCli + " -r " + std::to_string(c.ratio) + " east.dat");
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_EQ(ReadFile(dir.file("coastline.dat")), modelThin(input, c.ratio)) << c.sample;
        EXPECT_NE(outcome.err.find("segments, wrote coastline.dat\n"), std::string::npos)
            << outcome.err;
    }
}

TEST(CliEndToEnd, PipesFromStandardInputToStandardOutput) {
    TempDir dir;
    const std::string input = ReadFile(kExamples + "/cape-cod-high-crlf.dat");
    WriteFile(dir.file("east.dat"), input);
    const Outcome outcome = runIn(dir, "cat east.dat | " + kCli + " -q -r 4 -");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, modelThin(input, 4));
    EXPECT_EQ(outcome.err, "") << "quiet";
    EXPECT_FALSE(std::filesystem::exists(dir.file("coastline.dat")));
}

// Runs a shell command line in `dir` for its effect; true when it succeeded.
bool shell(const TempDir& dir, const std::string& commandLine) {
    const std::string command = "cd '" + dir.path().string() + "' && " + commandLine;
    return std::system(command.c_str()) == 0;
}

const std::string kOldOutput = "an earlier coastline.dat\r\n";
const std::string kEast = "# -b\n1\t2\n3\t4\n";

// The temporary files a run left in `dir`.
std::vector<std::string> temporaryFiles(const TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        if (entry.path().extension() == ".tmp") {
            names.push_back(entry.path().filename().string());
        }
    }
    return names;
}

// A shell line in which `cli` runs the program under test.
std::string withCli(const std::string& commandLine) {
    return "cli() { '" + kCli + "' \"$@\"; }; { " + commandLine + "; }";
}

// Every refused or failed run names the file and the reason, and destroys nothing.
TEST(CliEndToEnd, ReportsFailuresWithTheFileAndTheReasonAndKeepsFiles) {
    struct Case {
        std::string setup;    // shell commands run first in the folder
        std::string command;  // `cli` is the program
        int status;
        std::string error;  // '%' stands for the folder
    };
    const std::string bigInput = "cp " + kExamples + "/cape-cod-full.dat big.dat";
    const std::vector<Case> cases = {
        {"", "cli missing.dat", 1,
         ": Cannot open \"missing.dat\": No such file or directory; \"coastline.dat\" is left as "
         "it was\n"},
        {"mkdir folder.dat", "cli -o new.dat folder.dat", 1,
         ": Cannot read \"folder.dat\": Is a directory; \"new.dat\" was not created\n"},
        {"rm coastline.dat && mkdir coastline.dat", "cli east.dat", 1,
         ": Cannot create \"coastline.dat\": Is a directory; \"coastline.dat\" is left as it "
         "was\n"},
        {"", "cli -o missing/new.dat east.dat", 1,
         ": Cannot create \"missing/new.dat\": No such file or directory; \"missing/new.dat\" was "
         "not created\n"},
        {"rm coastline.dat && ln -s /dev/full coastline.dat", "cli east.dat", 1,
         ": Cannot write \"coastline.dat\": No space left on device\n"},
        {"", "cli -o /dev/full east.dat", 1,
         ": Cannot write \"/dev/full\": No space left on device\n"},
        {"", "cli coastline.dat", 1, ": Same File Name\n"},
        {"ln coastline.dat hard.dat", "cli hard.dat", 1, ": Same File Name\n"},
        {"ln -s coastline.dat soft.dat", "cli soft.dat", 1, ": Same File Name\n"},
        {"", "cli %//coastline.dat", 1, ": Same File Name\n"},
        {"mkdir sub && ln -s .. sub/up", "cli sub/up/coastline.dat", 1, ": Same File Name\n"},
        // The standard streams are what they are open on.
        {"", "cli -o east.dat - < east.dat", 1, ": Same File Name\n"},
        {"", "cli -o /dev/stdin - < east.dat", 1, ": Same File Name\n"},
        {"", "cli -o /proc/self/fd/0 - < east.dat", 1, ": Same File Name\n"},
        {"", "cli -o - east.dat >> east.dat", 1, ": Same File Name\n"},
        {"", "cli -q -o - east.dat 1<>east.dat", 1, ": Same File Name\n"},
        {"", "cli - < east.dat 1<>east.dat", 1, ": Same File Name\n"},
        // A run that cannot read or write leaves the old output as it was.
        {"mkdir folder", "cli -o coastline.dat - < folder", 1,
         ": Cannot read \"standard input\": Is a directory; \"coastline.dat\" is left as it "
         "was\n"},
        {bigInput, "ulimit -f 8 && trap '' XFSZ && cli big.dat", 1,
         ": Cannot write \"coastline.dat\": File too large; \"coastline.dat\" is left as it was\n"},
        {"rm coastline.dat && " + bigInput, "ulimit -f 8 && trap '' XFSZ && cli big.dat", 1,
         ": Cannot write \"coastline.dat\": File too large; \"coastline.dat\" was not created\n"},
        // A bad number commits nothing: what came before it is no whole coastline.
        {"printf '# -b\\n1\\t2\\n3\\t4,5\\n' > bad.dat", "cli -o new.dat bad.dat", 1,
         ": bad.dat:3: '4,5' は浮動小数点数ではありません; \"new.dat\" was not created\n"},
        {"printf '# -b\\n1\\t2\\n3\\t4,5\\n' > bad.dat", "cli --preview p.svg bad.dat", 1,
         ": bad.dat:3: '4,5' は浮動小数点数ではありません; \"coastline.dat\" is left as it was\n"},
        // What GeoJSON and BNA cannot hold ends the run as a bad number does.
        {"printf '# -b\\n1\\t2\\n1E400\\t2\\n' > big.dat", "cli --to geojson -o new.dat big.dat", 1,
         ": big.dat:3: '1E400' is too large for GeoJSON; \"new.dat\" was not created\n"},
        {"printf '# -b\\n1E400\\t2\\n' > big.dat", "cli --to bna big.dat", 1,
         ": big.dat:2: '1E400' is too large for BNA; \"coastline.bna\" was not created\n"},
        {"printf '# -b\\n1\\t2\\n3\\t4,5\\n' > bad.dat", "cli -o new.dat --to geojson bad.dat", 1,
         ": bad.dat:3: '4,5' は浮動小数点数ではありません; \"new.dat\" was not created\n"},
        {"", "cli --to json east.dat", 2, ": --to takes mapgen, geojson or bna, not 'json'\n"},
        // Bytes of the file reach a message that goes to a file as they stand.
        {"printf '# -b\\n1\\t\\033[2Kok\\n' > esc.dat", "cli -o new.dat esc.dat", 1,
         ": esc.dat:2: '\033[2Kok' は浮動小数点数ではありません; \"new.dat\" was not created\n"},
        {"", "cli -r 1 east.dat", 2, ": ratio must be a whole number from 2 to 10, not '1'\n"},
        // A picture that cannot be made stops the run before it starts; one over the input or
        // the output is refused.
        {"", "cli --preview east.dat east.dat", 1,
         ": Cannot create \"east.dat\": it is the input itself\n"},
        {"", "cli --preview coastline.dat east.dat", 1,
         ": Cannot create \"coastline.dat\": it is the output itself\n"},
        {"", "cli -o - --preview /dev/stdout east.dat", 1,
         ": Cannot create \"/dev/stdout\": it is the output itself\n"},
        {"", "cli --preview missing/p.svg east.dat", 1,
         ": Cannot create \"missing/p.svg\": No such file or directory; \"missing/p.svg\" was not "
         "created\n"},
        // Two names of one file that is not there yet: the same folder and the same final name.
        {"rm coastline.dat", "cli --preview ./coastline.dat east.dat", 1,
         ": Cannot create \"./coastline.dat\": it is the output itself\n"},
        {"", "cli -o n.svg --preview %/n.svg east.dat", 1,
         ": Cannot create \"%/n.svg\": it is the output itself\n"},
        {"", "cli -o n.svg --preview .//n.svg east.dat", 1,
         ": Cannot create \".//n.svg\": it is the output itself\n"},
        {"mkdir x", "cli -o n.svg --preview x/../n.svg east.dat", 1,
         ": Cannot create \"x/../n.svg\": it is the output itself\n"},
        {"mkdir x && ln -s .. x/up", "cli -o x/n.svg --preview x/up/x/n.svg east.dat", 1,
         ": Cannot create \"x/up/x/n.svg\": it is the output itself\n"},
        {"ln -s new.dat p.svg", "cli -o new.dat --preview p.svg east.dat", 1,
         ": Cannot create \"p.svg\": it is the output itself\n"},
        // A closed standard output is not taken by the first file opened.
        {"", "cli --preview p.svg -o - east.dat >&-", 1,
         ": Cannot write \"standard output\": Bad file descriptor\n"},
        {"", "cli --preview /dev/full east.dat", 1,
         ": Cannot write \"/dev/full\": No space left on device; \"coastline.dat\" is left as it "
         "was\n"},
        {"", "cli --help > /dev/full", 1,
         ": cannot write to standard output: No space left on device\n"},
        {"", "cli --version >&-", 1, ": cannot write to standard output: Bad file descriptor\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string here = dir.path().string();
        const auto placed = [&here](std::string text) {
            for (std::size_t at = text.find('%'); at != std::string::npos;
                 at = text.find('%', at + here.size())) {
                text.replace(at, 1, here);
            }
            return text;
        };
        WriteFile(dir.file("east.dat"), kEast);
        WriteFile(dir.file("coastline.dat"), kOldOutput);
        ASSERT_TRUE(c.setup.empty() || shell(dir, c.setup)) << c.setup;
        const Outcome outcome = runIn(dir, withCli(placed(c.command)));
        EXPECT_EQ(outcome.status, c.status) << c.command;
        EXPECT_NE(outcome.err.find("ostrivel-cli" + placed(c.error)), std::string::npos)
            << c.command << "\n"
            << outcome.err;
        EXPECT_EQ(ReadFile(dir.file("east.dat")), kEast) << c.command;
        if (std::filesystem::is_regular_file(dir.file("coastline.dat"))) {
            EXPECT_EQ(ReadFile(dir.file("coastline.dat")), kOldOutput) << c.command;
        }
        EXPECT_EQ(temporaryFiles(dir), std::vector<std::string>{}) << c.command;
        EXPECT_FALSE(std::filesystem::exists(dir.file("n.svg"))) << c.command;
        EXPECT_FALSE(std::filesystem::exists(dir.file("new.dat"))) << c.command;
        EXPECT_FALSE(std::filesystem::exists(dir.file("p.svg"))) << c.command;
    }
}

// Points that the format's rules pass over are lost with a warning; the run still converts.
TEST(CliEndToEnd, WarnsOfPointsTheFormatPassesOver) {
    struct Case {
        std::string input;
        std::string command;
        std::string warning;  // empty for none
    };
    const std::vector<Case> cases = {
        {"# -b\n1 2\n 3  4.5 \n5 6 7\n", "cli in.dat",
         "warning: no point lines (two numbers separated by a TAB) were found; 3 lines hold "
         "numbers separated by blanks"},
        {"# -b\n1\t2\nsome words\n", "cli in.dat", ""},
        {"# -b\n1 2\n3\t4\n", "cli in.dat", ""},
        {"# -b\n1\t2\n3\t4", "cli in.dat",
         "warning: the last line has no line end and was not read"},
        {"# -b\n1\t2\n# -b", "cli in.dat", ""},
        {"# -b\n1\t2\n3\x1a\t4\n5\t6\n", "cli in.dat",
         "warning: a SUB byte at line 3 ended the input; 7 bytes after it were not read"},
        {"# -b\n1\t2\n\x1a\n", "cli -o - - < in.dat",
         "warning: a SUB byte at line 3 ended the input; the bytes after it were not read"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        WriteFile(dir.file("in.dat"), c.input);
        const Outcome outcome = runIn(dir, withCli(c.command));
        EXPECT_EQ(outcome.status, 0) << c.input;
        const std::string expected = c.warning.empty() ? "" : "ostrivel-cli: " + c.warning + "\n";
        EXPECT_EQ(outcome.err.substr(0, outcome.err.find("ostrivel-cli: kept")), expected)
            << c.input;
    }
}

// --max-deviation converts at the largest ratio within the distance, exactly as -r does, from a
// file or standard input; a distance that even 1/2 exceeds writes nothing.
TEST(CliEndToEnd, ChoosesTheRatioByTheLargestDeviation) {
    const std::string sample = ReadFile(kExamples + "/cape-cod-full.dat");
    struct Case {
        std::string command;
        int status;
        int ratio;  // of the output expected in out.dat; 0 for none
        std::string message;
    };
    const std::vector<Case> cases = {
        {"cli -o out.dat --max-deviation 800m east.dat", 0, 5,
         "kept 3,315 of 15,298 points in 160 segments at 1/5 (largest deviation 773 m, line 122), "
         "wrote out.dat"},
        {"cli -o out.dat --max-deviation=1km east.dat", 0, 8,
         "kept 2,192 of 15,298 points in 160 segments at 1/8 (largest deviation 955 m, line "
         "10,271), wrote out.dat"},
        {"cat east.dat | cli -o out.dat --max-deviation 0.8km -", 0, 5, ""},
        {"cli -o out.dat --max-deviation 250m east.dat", 1, 0,
         "even 1/2 moves line 11,700 by 319 m, more than 250 m; \"out.dat\" is left as it was"},
        {"cli -o out.dat --max-deviation 100000 east.dat", 0, 10, ""},
        {"cli -o out.dat -r 3 --max-deviation 1km east.dat", 2, 0,
         "-r and --max-deviation cannot be used together"},
        {"cli -o out.dat --max-deviation 1mile east.dat", 2, 0,
         "--max-deviation needs a distance such as 250m, 1.5km or 100, not '1mile'"},
        {"cli --survey -o out.dat east.dat", 2, 0, ""},
        {"cli --json east.dat", 2, 0, "--json goes with --survey only"},
        {"cli --survey missing.dat", 1, 0,
         "Cannot open \"missing.dat\": No such file or directory"},
        {"cli --survey bad.dat", 1, 0, "bad.dat:3: 'x' は浮動小数点数ではありません"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        WriteFile(dir.file("east.dat"), sample);
        WriteFile(dir.file("out.dat"), kOldOutput);
        WriteFile(dir.file("bad.dat"), "# -b\n1\t2\n3\tx\n");
        const Outcome outcome = runIn(dir, withCli(c.command));
        EXPECT_EQ(outcome.status, c.status) << c.command << "\n" << outcome.err;
        EXPECT_EQ(ReadFile(dir.file("out.dat")),
                  c.ratio == 0 ? kOldOutput : modelThin(sample, c.ratio))
            << c.command;
        if (!c.message.empty()) {
            EXPECT_NE(outcome.err.find("ostrivel-cli: " + c.message + "\n"), std::string::npos)
                << c.command << "\n"
                << outcome.err;
        }
        if (c.status != 0) {
            EXPECT_EQ(outcome.out, "") << c.command;
        }
        EXPECT_EQ(temporaryFiles(dir), std::vector<std::string>{}) << c.command;
    }
}

// The format follows --to, else the output's extension, else the input's; beside the input it
// names the file.
TEST(CliEndToEnd, NamesAndWritesTheOutputByItsFormat) {
    struct Case {
        std::string command;
        std::string file;
        std::string start;
    };
    const std::vector<Case> cases = {
        {"cli --to geojson east.dat", "coastline.geojson", "{\"type\":\"FeatureCollection\""},
        {"cli --to bna east.dat", "coastline.bna", "\"1\",\"1\",-2\r\n1,2\r\n3,4\r\n"},
        {"cli -o out.json east.dat", "out.json", "{\"type\":\"FeatureCollection\""},
        {"cli -o OUT.GeoJSON east.dat", "OUT.GeoJSON", "{\"type\":\"FeatureCollection\""},
        {"cli -o out.bna east.dat", "out.bna", "\"1\",\"1\",-2\r\n"},
        {"cli --to mapgen -o out.json east.dat", "out.json", "# -b\r\n1\t2\r\n"},
        {"cli --to bna -o - east.dat > out.txt", "out.txt", "\"1\",\"1\",-2\r\n"},
        {"cli --to geojson --max-deviation 1km east.dat", "coastline.geojson", "{\"type\""},
        {"cli --to geojson --preview p.svg east.dat", "p.svg", "<?xml"},
        {"cli --to bna --tolerance 1km east.dat", "coastline.bna", "\"1\",\"1\",-2\r\n"},
        // A GeoJSON input's own format is the document: beside it, and for a name that names
        // no format.
        {"cli shore.geojson", "coastline.geojson", "{\"type\":\"LineString\""},
        {"cli -o out.txt shore.geojson", "out.txt", "{\"type\":\"LineString\""},
        {"cli -o out.dat shore.geojson", "out.dat", "# -b\r\n1\t2\r\n"},
        {"cli --to bna shore.geojson", "coastline.bna", "\"1\",\"1\",-2\r\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        WriteFile(dir.file("east.dat"), kEast);
        WriteFile(dir.file("shore.geojson"),
                  R"({"type":"LineString","coordinates":[[1,2],[3,4]]})");
        const Outcome outcome = runIn(dir, withCli(c.command));
        EXPECT_EQ(outcome.status, 0) << c.command << "\n" << outcome.err;
        EXPECT_EQ(ReadFile(dir.file(c.file)).rfind(c.start, 0), 0u) << c.command;
        EXPECT_EQ(temporaryFiles(dir), std::vector<std::string>{}) << c.command;
    }
}

// --tolerance holds its bound on both samples at every scale, by the survey's measure, keeping
// fewer points the larger the distance.
TEST(CliEndToEnd, ThinsTheSamplesWithinTheTolerance) {
    for (const char* sample : {"cape-cod-full.dat", "cape-cod-high-crlf.dat"}) {
        const std::string input = ReadFile(kExamples + "/" + sample);
        TempDir dir;
        WriteFile(dir.file("east.dat"), input);
        auto before = static_cast<std::size_t>(-1);
        for (const auto& [text, metres] : std::vector<std::pair<std::string, double>>{
                 {"10m", 10}, {"100m", 100}, {"1km", 1000}, {"10km", 10000}}) {
            const Outcome outcome = runIn(dir, withCli("cli --tolerance " + text + " east.dat"));
            EXPECT_EQ(outcome.status, 0) << outcome.err;
            const ostrivel::testing::DeviationCheck check =
                ostrivel::testing::checkDeviations(input, ReadFile(dir.file("coastline.dat")));
            EXPECT_TRUE(check.subsequence) << sample << " " << text;
            EXPECT_TRUE(check.geographic);
            EXPECT_LE(check.largest, metres) << sample << " " << text;
            EXPECT_LT(check.pointsKept, before) << sample << " " << text;
            before = check.pointsKept;
            EXPECT_NE(outcome.err.find(" points in "), std::string::npos);
            EXPECT_NE(outcome.err.find(" segments within "), std::string::npos) << outcome.err;
        }
    }
}

// Everything around a conversion holds for one to a distance, and --check tells what a run did
// to the geometry.
TEST(CliEndToEnd, ThinsToADistanceAsItConverts) {
    struct Case {
        std::string command;
        int status;
        std::string message;  // empty: not checked
        bool outputKept;      // coastline.dat is the old one afterwards
    };
    const std::vector<Case> cases = {
        {"cli --tolerance 100m east.dat", 0,
         "kept 2 of 2 points in 1 segment within 100 m, wrote coastline.dat", false},
        {"cat east.dat | cli --tolerance 100 -o coastline.dat -", 0, "", false},
        {"cat ring.dat | cli --tolerance 100km --check -o coastline.dat -", 0,
         "check: no closed ring collapsed or crossing itself, no open line crossing itself, no "
         "segments meeting anew",
         false},
        {"cli --tolerance 1 planar.dat", 0, "within 1, wrote coastline.dat", false},
        {"cat planar.dat | cli --tolerance 1 -o coastline.dat -", 0, "within 1, wrote", false},
        {"cli --tolerance 1m planar.dat", 1,
         "planar.dat:3: '500\t1' is no longitude and latitude, which a tolerance in metres needs; "
         "\"coastline.dat\" is left as it was",
         true},
        // A document's position is quoted as the document holds it, at its line and column.
        {"cli --tolerance 1m planar.geojson", 1,
         "planar.geojson:2:3: '[500, 1 ]' is no longitude and latitude, which a tolerance in "
         "metres needs; \"coastline.geojson\" was not created",
         true},
        {"cli --tolerance 100m bad.dat", 1,
         "bad.dat:3: 'x' は浮動小数点数ではありません; \"coastline.dat\" is left as it was", true},
        {"cli -r 3 --tolerance 100m east.dat", 2, "-r and --tolerance cannot be used together",
         true},
        {"cli --max-deviation 1km --tolerance 100m east.dat", 2,
         "--max-deviation and --tolerance cannot be used together", true},
        {"cli --tolerance 100m --preview p.svg east.dat", 0, "", false},
        // Distances too large for any shore: taken and said in full, or refused before the run.
        {"cli --tolerance 1e23 east.dat", 0, "within 1e+20 km, wrote coastline.dat", false},
        {"cli --tolerance 1e306km east.dat", 2,
         "--tolerance needs a distance such as 100m, 1.5km or 100, not '1e306km'", true},
        {"cli --tolerance 1e309 east.dat", 2,
         "--tolerance needs a distance such as 100m, 1.5km or 100, not '1e309'", true},
        {"cli -r 3 --check ring.dat", 0,
         "warning: 1 closed ring is left with fewer than 4 points, the first in the segment at "
         "line 2",
         false},
        {"cli -q --max-deviation 1000km --check ring.dat", 0, "warning: 1 closed ring", false},
        // Two squares share a border of five points, which a ratio keeps apart.
        {"cli -r 2 --check squares.dat", 0,
         "warning: 5 shared points are kept on one side of their border only, the first at line 3",
         false},
        {"cli -r 2 --check squares.geojson", 0,
         "warning: 5 shared points are kept on one side of their border only, the first at line "
         "1, column 126, in features[0]",
         true},
        // Thinned to a distance, the border is kept the same on both sides: its two copies are
        // one piece, which the check does not count as segments meeting.
        {"cli --tolerance 100km --check squares.dat", 0,
         "check: no closed ring collapsed or crossing itself, no open line crossing itself, no "
         "segments meeting anew",
         false},
        {"cli --tolerance 100km --check squares.geojson", 0,
         "check: no closed ring collapsed or crossing itself, no open line crossing itself, no "
         "segments meeting anew",
         true},
        {"cli --survey --check east.dat", 2, "--check looks at what a conversion writes", true},
    };
    for (const Case& c : cases) {
        TempDir dir;
        WriteFile(dir.file("east.dat"), kEast);
        WriteFile(dir.file("planar.dat"), "# -b\n0\t0\n500\t1\n1000\t0\n");
        WriteFile(dir.file("planar.geojson"),
                  "{\"type\":\"LineString\",\"coordinates\":[[0,0],\n  [500, 1 ],[1000,0]]}");
        WriteFile(dir.file("bad.dat"), "# -b\n1\t2\n3\tx\n");
        WriteFile(dir.file("ring.dat"), "# -b\n0\t0\n1\t0.001\n2\t0\n1\t-0.001\n0\t0\n");
        WriteFile(dir.file("squares.dat"),
                  "# -b\n0\t0\n1\t0\n1\t0.25\n1\t0.5\n1\t0.75\n1\t1\n0\t1\n0\t0.5\n0\t0\n"
                  "# -b\n1\t0\n2\t0\n2\t1\n1\t1\n1\t0.75\n1\t0.5\n1\t0.25\n1\t0\n");
        WriteFile(dir.file("squares.geojson"),
                  R"({"type":"FeatureCollection","features":[{"type":"Feature","properties":{},)"
                  R"("geometry":{"type":"Polygon","coordinates":[[[0,0],[1,0],[1,0.25],[1,0.5],)"
                  R"([1,0.75],[1,1],[0,1],[0,0.5],[0,0]]]}},{"type":"Feature","properties":{},)"
                  R"("geometry":{"type":"Polygon","coordinates":[[[1,0],[2,0],[2,1],[1,1],)"
                  R"([1,0.75],[1,0.5],[1,0.25],[1,0]]]}}]})");
        WriteFile(dir.file("coastline.dat"), kOldOutput);
        const Outcome outcome = runIn(dir, withCli(c.command));
        EXPECT_EQ(outcome.status, c.status) << c.command << "\n" << outcome.err;
        if (!c.message.empty()) {
            EXPECT_NE(outcome.err.find(c.message), std::string::npos) << c.command << "\n"
                                                                      << outcome.err;
        }
        EXPECT_EQ(ReadFile(dir.file("coastline.dat")) == kOldOutput, c.outputKept) << c.command;
        EXPECT_EQ(temporaryFiles(dir), std::vector<std::string>{}) << c.command;
    }
}

// A stream cannot take back what it was sent: after a bad number it holds the lines before it.
TEST(CliEndToEnd, AStreamKeepsWhatCameBeforeABadNumber) {
    TempDir dir;
    WriteFile(dir.file("bad.dat"), "# -b\n1\t2\n3\t4\n5\tx\n");
    const Outcome outcome = runIn(dir, withCli("cli -o - bad.dat"));
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "# -b\r\n1\t2\r\n");
    EXPECT_EQ(outcome.err, "ostrivel-cli: bad.dat:4: 'x' は浮動小数点数ではありません\n");
}

// Destinations that are no regular file, by whatever name, are written directly.
TEST(CliEndToEnd, WritesDirectlyToWhatIsNoRegularFile) {
    const std::vector<std::string> commandLines = {
        "cli -q -o /dev/stdout east.dat | cat > out.dat",
        "cli -q -o /dev/fd/1 east.dat | cat > out.dat",
        "cli -q -o /proc/self/fd/1 east.dat | cat > out.dat",
        "cli -q -o - --preview /dev/stderr east.dat 2>/dev/null | cat > out.dat",
    };
    for (const std::string& commandLine : commandLines) {
        TempDir dir;
        WriteFile(dir.file("east.dat"), kEast);
        const Outcome outcome = runIn(dir, withCli(commandLine));
        EXPECT_EQ(outcome.status, 0) << commandLine << "\n" << outcome.err;
        EXPECT_EQ(ReadFile(dir.file("out.dat")), modelThin(kEast, 2)) << commandLine;
        EXPECT_EQ(temporaryFiles(dir), std::vector<std::string>{}) << commandLine;
    }
}

// Two runs into one folder at once: the result is the whole output of one of them.
TEST(CliEndToEnd, ConcurrentRunsLeaveOneWholeOutput) {
    TempDir dir;
    const std::string full = ReadFile(kExamples + "/cape-cod-full.dat");
    const std::string high = ReadFile(kExamples + "/cape-cod-high-crlf.dat");
    WriteFile(dir.file("a.dat"), full);
    WriteFile(dir.file("b.dat"), high);
    for (int round = 0; round < 5; ++round) {
        ASSERT_TRUE(shell(dir, withCli("cli -q a.dat & cli -q b.dat & wait")));
        const std::string output = ReadFile(dir.file("coastline.dat"));
        EXPECT_TRUE(output == modelThin(full, 2) || output == modelThin(high, 2)) << round;
    }
}

// Interrupted part way, a run leaves the old output and no temporary file, and ends as the
// signal ends a program.
TEST(CliEndToEnd, InterruptedRunLeavesTheOldOutput) {
    for (const int signal : {SIGINT, SIGTERM}) {
        TempDir dir;
        WriteFile(dir.file("coastline.dat"), kOldOutput);
        int input[2];
        ASSERT_EQ(pipe(input), 0);
        const pid_t child = fork();
        if (child == 0) {
            dup2(input[0], STDIN_FILENO);
            close(input[1]);
            if (chdir(dir.path().c_str()) == 0) {
                execl(kCli.c_str(), kCli.c_str(), "-o", "coastline.dat", "-", nullptr);
            }
            _exit(127);
        }
        close(input[0]);
        // The input stalls after its first lines, so the run is surely under way when the
        // signal comes: its temporary file is there.
        const std::string start = "# -b\n1\t2\n";
        ASSERT_EQ(write(input[1], start.data(), start.size()), static_cast<ssize_t>(start.size()));
        for (int waited = 0; temporaryFiles(dir).empty() && waited < 10000; ++waited) {
            usleep(1000);
        }
        EXPECT_FALSE(temporaryFiles(dir).empty()) << "the run never started";
        kill(child, signal);
        int status = 0;
        waitpid(child, &status, 0);
        close(input[1]);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal;
        EXPECT_EQ(ReadFile(dir.file("coastline.dat")), kOldOutput) << signal;
        EXPECT_EQ(temporaryFiles(dir), std::vector<std::string>{}) << signal;
    }
}

// A run started in `dir` with `arguments` and stopped by the program's test hook at `moment`,
// its standard error in stderr.txt, for a test to act on before it goes on.
class PausedRun {
public:
    PausedRun(const TempDir& dir, const char* moment, const std::vector<std::string>& arguments) {
        child_ = fork();
        if (child_ == 0) {
            std::vector<char*> argv{const_cast<char*>(kCli.c_str())};
            for (const std::string& argument : arguments) {
                argv.push_back(const_cast<char*>(argument.c_str()));
            }
            argv.push_back(nullptr);
            const int error = open((dir.path() / "stderr.txt").c_str(), O_WRONLY | O_CREAT, 0600);
            if (chdir(dir.path().c_str()) == 0 && dup2(error, STDERR_FILENO) >= 0 &&
                setenv("OSTRIVEL_TEST_PAUSE_AT", moment, 1) == 0) {
                execv(kCli.c_str(), argv.data());
            }
            _exit(127);
        }
        int status = 0;
        waitpid(child_, &status, WUNTRACED);
        stopped_ = WIFSTOPPED(status);
    }
    bool stopped() const { return stopped_; }
    // Sends `signal` (none when 0), lets the run go on and gives its wait status.
    int finish(int signal) const {
        if (signal != 0) {
            kill(child_, signal);
        }
        kill(child_, SIGCONT);
        int status = 0;
        waitpid(child_, &status, 0);
        return status;
    }

private:
    pid_t child_ = -1;
    bool stopped_ = false;
};

// An input that changes while it is read (truncated, grown, rewritten in place) is not taken
// for a whole one.
TEST(CliEndToEnd, RefusesAnInputThatChangedWhileItWasRead) {
    const std::vector<std::string> changes = {
        "truncate -s 1000 in.dat",
        "echo '1\t2' >> in.dat",
        "touch -d '2001-01-01' in.dat",
    };
    for (const std::string& change : changes) {
        TempDir dir;
        WriteFile(dir.file("in.dat"), ReadFile(kExamples + "/cape-cod-full.dat"));
        WriteFile(dir.file("coastline.dat"), kOldOutput);
        PausedRun run(dir, "end-of-input", {"in.dat"});
        ASSERT_TRUE(run.stopped()) << change;
        ASSERT_TRUE(shell(dir, change)) << change;
        const int status = run.finish(0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << change;
        EXPECT_EQ(ReadFile(dir.file("stderr.txt")),
                  "ostrivel-cli: Cannot read \"in.dat\": it changed while it was read; "
                  "\"coastline.dat\" is left as it was\n")
            << change;
        EXPECT_EQ(ReadFile(dir.file("coastline.dat")), kOldOutput) << change;
        EXPECT_EQ(temporaryFiles(dir), std::vector<std::string>{}) << change;
    }
}

// A signal just before the commit leaves every old file; one during it waits for the commit,
// then ends the program saying that the files were written. The status and the message agree.
TEST(CliEndToEnd, ASignalAtTheCommitTellsWhatHappened) {
    struct Case {
        const char* moment;
        int signal;
        bool written;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"end-of-input", SIGTERM, false,
         "terminated; \"p.svg\" was not created; \"coastline.dat\" is left as it was"},
        {"end-of-input", SIGHUP, false,
         "hung up; \"p.svg\" was not created; \"coastline.dat\" is left as it was"},
        {"commit", SIGTERM, true,
         "terminated; \"p.svg\" was written; \"coastline.dat\" was written"},
        {"commit", SIGINT, true,
         "interrupted; \"p.svg\" was written; \"coastline.dat\" was written"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        WriteFile(dir.file("in.dat"), ReadFile(kExamples + "/cape-cod-full.dat"));
        WriteFile(dir.file("coastline.dat"), kOldOutput);
        PausedRun run(dir, c.moment, {"--preview", "p.svg", "in.dat"});
        ASSERT_TRUE(run.stopped()) << c.message;
        const int status = run.finish(c.signal);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << c.message;
        EXPECT_EQ(ReadFile(dir.file("stderr.txt")), "ostrivel-cli: " + c.message + "\n");
        EXPECT_EQ(ReadFile(dir.file("coastline.dat")) != kOldOutput, c.written) << c.message;
        EXPECT_EQ(std::filesystem::exists(dir.file("p.svg")), c.written) << c.message;
        EXPECT_EQ(temporaryFiles(dir), std::vector<std::string>{}) << c.message;
    }
}

// The picture is put in place before the output, so a picture that cannot be leaves both old
// files; an output that cannot be after it says that the picture was written.
TEST(CliEndToEnd, AFailedReplacementSaysWhatWasReplaced) {
    struct Case {
        const char* blocked;  // made a folder that cannot be renamed over
        bool pictureNew;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"p.svg", false,
         "Cannot replace \"p.svg\": Is a directory; \"p.svg\" is left as it was; "
         "\"coastline.dat\" is left as it was"},
        {"coastline.dat", true,
         "Cannot replace \"coastline.dat\": Is a directory; \"coastline.dat\" is left as it "
         "was; \"p.svg\" was written"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        WriteFile(dir.file("in.dat"), ReadFile(kExamples + "/cape-cod-full.dat"));
        WriteFile(dir.file("coastline.dat"), kOldOutput);
        WriteFile(dir.file("p.svg"), kOldOutput);
        PausedRun run(dir, "commit", {"-q", "--preview", "p.svg", "in.dat"});
        ASSERT_TRUE(run.stopped()) << c.blocked;
        const std::string blocked = c.blocked;
        std::string block = "rm " + blocked;
        block += " && mkdir -p " + blocked + "/inside";
        ASSERT_TRUE(shell(dir, block));
        const int status = run.finish(0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << c.blocked;
        EXPECT_EQ(ReadFile(dir.file("stderr.txt")), "ostrivel-cli: " + c.message + "\n");
        const std::string other = blocked == "p.svg" ? "coastline.dat" : "p.svg";
        EXPECT_EQ(ReadFile(dir.file(other)) != kOldOutput, c.pictureNew) << c.blocked;
        EXPECT_EQ(temporaryFiles(dir), std::vector<std::string>{}) << c.blocked;
    }
}

// A reader that goes away ends the run as SIGPIPE does, with nothing left behind.
TEST(CliEndToEnd, AClosedOutputPipeLeavesNoTemporaryFile) {
    TempDir dir;
    WriteFile(dir.file("in.dat"), ReadFile(kExamples + "/cape-cod-full.dat"));
    const Outcome outcome = runIn(dir, withCli("cli --preview p.svg -o - in.dat | head -c 10"));
    EXPECT_EQ(outcome.out.size(), 10u);
    EXPECT_EQ(outcome.err, "ostrivel-cli: its output pipe was closed; \"p.svg\" was not created\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("p.svg")));
    EXPECT_EQ(temporaryFiles(dir), std::vector<std::string>{});
}

// Replaced by root, another user's file stays that user's, with its mode.
TEST(CliEndToEnd, AReplacedFileKeepsItsOwnerAndMode) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root to give a file away";
    }
    TempDir dir;
    WriteFile(dir.file("east.dat"), kEast);
    WriteFile(dir.file("target.dat"), kOldOutput);
    constexpr uid_t kNobody = 65534;
    ASSERT_EQ(chown(dir.file("target.dat").c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(chmod(dir.file("target.dat").c_str(), 0600), 0);
    ASSERT_TRUE(shell(dir, "ln -s target.dat coastline.dat"));
    const Outcome outcome = runIn(dir, withCli("cli -q east.dat"));
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    struct stat status {};
    ASSERT_EQ(stat(dir.file("target.dat").c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, kNobody);
    EXPECT_EQ(status.st_gid, kNobody);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    EXPECT_EQ(ReadFile(dir.file("target.dat")), modelThin(kEast, 2));
}

// The output's folder comes from the path as given, so a working folder deeper than the
// system's longest path is no obstacle.
TEST(CliEndToEnd, WorksInAFolderDeeperThanTheLongestPath) {
    TempDir dir;
    const int home = open(".", O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    const std::string name(200, 'd');
    for (int depth = 0; depth < 25; ++depth) {
        ASSERT_EQ(mkdir(name.c_str(), 0700), 0);
        ASSERT_EQ(chdir(name.c_str()), 0);
    }
    WriteFile("in.dat", kEast);
    const std::string commandLine = "'" + kCli + "' -q -o out.dat in.dat && '" + kCli +
                                    "' -q in.dat && cmp -s out.dat coastline.dat";
    const int status = std::system(commandLine.c_str());
    ASSERT_EQ(fchdir(home), 0);
    close(home);
    EXPECT_EQ(status, 0);
    // Too deep for the library's removal; rm walks it.
    shell(dir, "rm -rf " + name);
}

// The command line reads what a shell hands it: pipes, FIFOs, process substitution.
TEST(CliEndToEnd, ReadsPipesAndFifos) {
    TempDir dir;
    WriteFile(dir.file("east.dat"), kEast);
    const std::string thinned = "# -b\r\n1\t2\r\n3\t4\r\n";
    const std::vector<std::string> commandLines = {
        "bash -c '" + kCli + " -q -o out.dat <(cat east.dat)'",
        "mkfifo pipe.dat && { cat east.dat > pipe.dat & } && " + kCli + " -q -o out.dat pipe.dat",
        "cat east.dat | " + kCli + " -q -o out.dat -",
    };
    for (const std::string& commandLine : commandLines) {
        std::filesystem::remove(dir.file("out.dat"));
        std::filesystem::remove(dir.file("pipe.dat"));
        const Outcome outcome = runIn(dir, commandLine);
        EXPECT_EQ(outcome.status, 0) << commandLine << "\n" << outcome.err;
        EXPECT_EQ(ReadFile(dir.file("out.dat")), thinned) << commandLine;
    }
}

TEST(CliEndToEnd, HelpAndVersionGoToStandardOutput) {
    TempDir dir;
    const Outcome version = runIn(dir, kCli + " --version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "ostrivel-cli " OSTRIVEL_VERSION "\n");
    const Outcome help = runIn(dir, kCli + " --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: ostrivel-cli", 0), 0u);
}

TEST(CliEndToEnd, TakesTheDecimalSeparatorFromTheLocale) {
    TempDir dir;
    // A German locale of our own, so the test needs none installed system-wide.
    if (runIn(dir, "localedef -i de_DE -f UTF-8 ./de_DE.UTF-8").status > 1) {
        GTEST_SKIP() << "cannot build a German locale (Debian package locales)";
    }
    WriteFile(dir.file("komma.dat"), "# -b\n1,5\t2,5\n");
    WriteFile(dir.file("punkt.dat"), "# -b\n1.5\t2.5\n");
    const std::string german = "LOCPATH=. LC_ALL=de_DE.UTF-8 " + kCli;
    const Outcome comma = runIn(dir, german + " komma.dat");
    EXPECT_EQ(comma.status, 0) << comma.err;
    EXPECT_EQ(ReadFile(dir.file("coastline.dat")), "# -b\r\n1,5\t2,5\r\n");
    // Under it, a NOAA file stops at its first number.
    const Outcome point = runIn(dir, german + " punkt.dat");
    EXPECT_EQ(point.status, 1);
    EXPECT_NE(point.err.find("punkt.dat:2: '1.5' は浮動小数点数ではありません"), std::string::npos)
        << point.err;
    EXPECT_NE(point.err.find("\nostrivel-cli: hint: the decimal separator of this locale is \",\"; "
                             "run with LC_ALL=C to read points\n"),
              std::string::npos)
        << point.err;
}

}  // namespace
