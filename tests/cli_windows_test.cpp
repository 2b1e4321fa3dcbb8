// Runs the built ostrivel-cli.exe as a Windows user would, without a shell: the wide command
// line, names in any script, either separator, file identity instead of names, CR LF on the
// console's texts.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "named_files.h"
#include "platform/native_path.h"
#include "platform/wide_text.h"
#include "temp_dir.h"
#include "thin_model.h"
#include "version.h"

namespace {

using ostrivel::testing::modelThin;
using ostrivel::testing::ReadFile;
using ostrivel::testing::TempDir;

const std::string kCli = OSTRIVEL_CLI_PATH;
const std::string kExamples = OSTRIVEL_EXAMPLES_DIR;
const std::string kEast = "# -b\n1\t2\n3\t4\n";
const std::string kThinnedEast = "# -b\r\n1\t2\r\n3\t4\r\n";
const std::string kOldOutput = "an earlier coastline.dat\r\n";

// A path in `dir`, in UTF-8 as our paths are on Windows (the folder itself is ASCII).
std::string inDir(const TempDir& dir, const std::string& name) {
    return dir.path().string() + "\\" + name;
}

void writeAnsi(const std::string& path, const std::string& bytes) {
    ASSERT_TRUE(ostrivel::testing::WriteNamedFile(path, bytes)) << path;
}

std::string readAnsi(const std::string& path) {
    return ostrivel::testing::ReadNamedFile(path);
}

struct Outcome {
    DWORD status = 0;
    std::string out;
    std::string err;
};

HANDLE inheritable(const std::string& path, DWORD access, DWORD disposition) {
    SECURITY_ATTRIBUTES security{sizeof security, nullptr, TRUE};
    return CreateFileW(ostrivel::NativePath(path).c_str(), access,
                       FILE_SHARE_READ | FILE_SHARE_WRITE, &security, disposition,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Starts the program in `dir` with `args`, standard input from `input` (or none), and waits.
Outcome runCli(const TempDir& dir, const std::vector<std::string>& args,
               const std::string& input = "") {
    std::string commandLine = "\"" + kCli + "\"";
    for (const std::string& arg : args) {
        commandLine += " \"" + arg + "\"";
    }
    const std::string outPath = inDir(dir, "stdout.txt");
    const std::string errPath = inDir(dir, "stderr.txt");
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input.empty() ? inheritable("NUL", GENERIC_READ, OPEN_EXISTING)
                                      : inheritable(input, GENERIC_READ, OPEN_EXISTING);
    startup.hStdOutput = inheritable(outPath, GENERIC_WRITE, CREATE_ALWAYS);
    startup.hStdError = inheritable(errPath, GENERIC_WRITE, CREATE_ALWAYS);
    PROCESS_INFORMATION process{};
    Outcome outcome;
    // The wide command line, as Explorer and cmd hand it over.
    std::wstring wideLine = ostrivel::WideFromUtf8(commandLine);
    if (CreateProcessW(nullptr, wideLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                       dir.path().wstring().c_str(), &startup, &process) != 0) {
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, &outcome.status);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    } else {
        outcome.status = 0xFFFFFFFF;
        outcome.err = "CreateProcess failed with error " + std::to_string(GetLastError());
    }
    for (HANDLE handle : {startup.hStdInput, startup.hStdOutput, startup.hStdError}) {
        CloseHandle(handle);
    }
    outcome.out = readAnsi(outPath);
    outcome.err += readAnsi(errPath);
    return outcome;
}

TEST(CliOnWindows, ThinsTheSamplesLikeTheModelToAFileAndToStandardOutput) {
    for (const int ratio : {2, 7}) {
        for (const char* sample : {"cape-cod-full.dat", "cape-cod-high-crlf.dat"}) {
            TempDir dir;
            const std::string input = ReadFile(kExamples + "/" + sample);
            writeAnsi(inDir(dir, "east.dat"), input);
            const std::string r = std::to_string(ratio);
            const Outcome toFile = runCli(dir, {"-r", r, "east.dat"});
            EXPECT_EQ(toFile.status, 0u) << toFile.err;
            EXPECT_EQ(readAnsi(inDir(dir, "coastline.dat")), modelThin(input, ratio)) << sample;
            // Standard output is binary: CR LF stays CR LF, with no CR added.
            const Outcome toOut = runCli(dir, {"-q", "-r", r, "-o", "-", "east.dat"});
            EXPECT_EQ(toOut.status, 0u) << toOut.err;
            EXPECT_EQ(toOut.out, modelThin(input, ratio)) << sample;
        }
    }
}

// Names in any script, absolute or relative, and '/' as a separator: coastline.dat goes into
// the input's own folder, whatever the ANSI code page (the script runs this under 1252 and
// 932).
TEST(CliOnWindows, FindsTheInputsFolderWhateverItsName) {
    struct Case {
        std::string folder;  // made inside the test's folder; empty for none
        std::string name;
    };
    const std::vector<Case> cases = {
        {"", "caf\xC3\xA9.dat"},
        {"\xC3\xA9t\xC3\xA9", "east.dat"},
        {"\xE2\x82\xAC", "\xE2\x82\xAC.dat"},  // €, 0x80 in code page 1252
        {"\xE8\xA1\xA8", "east.dat"},          // 表: 0x95 0x5C in code page 932
        {"\xE8\xA1\xA8", "\xE8\xA1\xA8.dat"},  // 表\表.dat
        {"\xE3\x82\xBD\xE3\x83\x95\xE3\x83\x88",
         "\xED\x95\x9C\xEA\xB8\x80.dat"},  // ソフト\한글.dat
        {"caf\xC3\xA9",
         "\xC5\x81\xC3\xB3"
         "d\xC5\xBA.dat"},  // café\Łódź.dat
        {"maps", "east.dat"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string folder = c.folder.empty() ? dir.path().string() : inDir(dir, c.folder);
        if (!c.folder.empty()) {
            ASSERT_NE(CreateDirectoryW(ostrivel::NativePath(folder).c_str(), nullptr), 0) << folder;
        }
        const std::string input = folder + "\\" + c.name;
        writeAnsi(input, kEast);
        // The same path with '/' between its parts (the folder's own bytes stay as they are).
        std::string forward = dir.path().string();
        std::replace(forward.begin(), forward.end(), '\\', '/');
        forward += (c.folder.empty() ? "" : "/" + c.folder) + "/" + c.name;
        for (const std::string& given : {input, forward}) {
            DeleteFileW(ostrivel::NativePath(folder + "\\coastline.dat").c_str());
            const Outcome outcome = runCli(dir, {given});
            EXPECT_EQ(outcome.status, 0u) << given << "\n" << outcome.err;
            EXPECT_EQ(readAnsi(folder + "\\coastline.dat"), kThinnedEast) << given;
        }
    }
}

// Every refused or failed run names the file and the reason, and destroys nothing.
TEST(CliOnWindows, ReportsFailuresWithTheFileAndTheReasonAndKeepsFiles) {
    struct Case {
        std::vector<std::string> args;
        std::string input;  // standard input, a file in the folder; empty for none
        DWORD status;
        std::string error;
    };
    const std::vector<Case> cases = {
        {{"missing.dat"},
         "",
         1,
         ": Cannot open \"missing.dat\": No such file or directory; \"coastline.dat\" is left as "
         "it was\r\n"},
        {{"-o", "new.dat", "folder.dat"},
         "",
         1,
         ": Cannot read \"folder.dat\": Is a directory; \"new.dat\" was not created\r\n"},
        // One file, however it is named: case, separators, ".\", a hard link.
        {{"COASTLINE.DAT"}, "", 1, ": Same File Name\r\n"},
        {{".\\coastline.dat"}, "", 1, ": Same File Name\r\n"},
        {{"folder.dat\\..\\coastline.dat"}, "", 1, ": Same File Name\r\n"},
        {{"-o", "coastline.dat", "hard.dat"}, "", 1, ": Same File Name\r\n"},
        {{"-o", "EAST.DAT", "-"}, "east.dat", 1, ": Same File Name\r\n"},
        {{"-o", "new.dat", "bad.dat"},
         "",
         1,
         ": bad.dat:3: '4,5' \xE3\x81\xAF\xE6\xB5\xAE\xE5\x8B\x95\xE5\xB0\x8F\xE6\x95\xB0"
         "\xE7\x82\xB9\xE6\x95\xB0\xE3\x81\xA7\xE3\x81\xAF\xE3\x81\x82\xE3\x82\x8A\xE3\x81\xBE"
         "\xE3\x81\x9B\xE3\x82\x93; \"new.dat\" was not created\r\n"},
        {{"-r", "1", "east.dat"},
         "",
         2,
         ": ratio must be a whole number from 2 to 10, not '1'\r\n"},
        {{"--preview", "EAST.DAT", "east.dat"},
         "",
         1,
         ": Cannot create \"EAST.DAT\": it is the input itself\r\n"},
        // Two names of one file not there yet: one folder, one name as the file system compares.
        {{"-o", "new.svg", "--preview", ".\\NEW.SVG", "east.dat"},
         "",
         1,
         ": Cannot create \".\\NEW.SVG\": it is the output itself\r\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        writeAnsi(inDir(dir, "east.dat"), kEast);
        writeAnsi(inDir(dir, "coastline.dat"), kOldOutput);
        writeAnsi(inDir(dir, "bad.dat"), "# -b\n1\t2\n3\t4,5\n");
        CreateDirectoryA(inDir(dir, "folder.dat").c_str(), nullptr);
        CreateHardLinkA(inDir(dir, "hard.dat").c_str(), inDir(dir, "coastline.dat").c_str(),
                        nullptr);
        const Outcome outcome = runCli(dir, c.args, c.input.empty() ? "" : inDir(dir, c.input));
        EXPECT_EQ(outcome.status, c.status) << c.args.back();
        EXPECT_NE(outcome.err.find("ostrivel-cli" + c.error), std::string::npos)
            << c.args.back() << "\n"
            << outcome.err;
        EXPECT_EQ(readAnsi(inDir(dir, "east.dat")), kEast) << c.args.back();
        EXPECT_EQ(readAnsi(inDir(dir, "coastline.dat")), kOldOutput) << c.args.back();
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "new.dat")) << c.args.back();
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "new.svg")) << c.args.back();
    }
}

// The picture: drawn from the file read once more, or from what the run hands over when it reads
// standard input; none after a failed run, and nothing left behind in the folder.
TEST(CliOnWindows, DrawsThePreviewOfAConvertedRunOnly) {
    const std::string input = ReadFile(kExamples + "/cape-cod-full.dat");
    struct Case {
        std::vector<std::string> args;
        std::string input;  // standard input, a file in the folder; empty for none
        DWORD status;
    };
    for (const Case& c :
         std::vector<Case>{{{"--preview", "p.svg", "east.dat"}, "", 0},
                           {{"--preview", "p.svg", "-o", "coastline.dat", "-"}, "east.dat", 0},
                           {{"--preview", "p.svg", "bad.dat"}, "", 1}}) {
        TempDir dir;
        writeAnsi(inDir(dir, "east.dat"), input);
        writeAnsi(inDir(dir, "bad.dat"), "# -b\n1\t2\n3\t4,5\n");
        writeAnsi(inDir(dir, "p.svg"), "an earlier picture");
        const Outcome outcome = runCli(dir, c.args, c.input.empty() ? "" : inDir(dir, c.input));
        EXPECT_EQ(outcome.status, c.status) << outcome.err;
        const std::string picture = readAnsi(inDir(dir, "p.svg"));
        std::size_t paths = 0;
        for (std::size_t at = picture.find("<path"); at != std::string::npos;
             at = picture.find("<path", at + 1)) {
            ++paths;
        }
        if (c.status != 0) {
            EXPECT_EQ(picture, "an earlier picture");
        } else {
            EXPECT_EQ(readAnsi(inDir(dir, "coastline.dat")), modelThin(input, 2));
            EXPECT_EQ(picture.rfind("<?xml", 0), 0u);
            EXPECT_EQ(paths, 2u * 160u + 1u);  // each segment in both layers, and the scale bar
        }
        std::size_t files = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            ++files;
        }
        // The inputs, the picture, the output (none after a bad number), and the captured
        // streams: no scratch or temporary file is left.
        EXPECT_EQ(files, c.status == 0 ? 6u : 5u) << outcome.err;
    }
}

// Łódź.dat beside Lódz.dat: the ANSI form of the first name under a Western code page is the
// second, so an ANSI call would convert the wrong file without a word.
TEST(CliOnWindows, ConvertsTheFileNamedNotOneWhoseAnsiNameIsTheSame) {
    TempDir dir;
    const std::string wanted = inDir(dir,
                                     "\xC5\x81\xC3\xB3"
                                     "d\xC5\xBA.dat");
    writeAnsi(wanted, kEast);
    writeAnsi(inDir(dir,
                    "L\xC3\xB3"
                    "dz.dat"),
              "# -b\n5\t6\n");
    const Outcome outcome = runCli(dir, {"-q", "-o", "-", wanted});
    EXPECT_EQ(outcome.status, 0u) << outcome.err;
    EXPECT_EQ(outcome.out, kThinnedEast);
    // Messages name the file in UTF-8, whatever the code page.
    const Outcome missing = runCli(dir, {"\xED\x95\x9C\xEA\xB8\x80.dat"});
    EXPECT_EQ(missing.status, 1u);
    EXPECT_NE(missing.err.find("Cannot open \"\xED\x95\x9C\xEA\xB8\x80.dat\": No such file or "
                               "directory"),
              std::string::npos)
        << missing.err;
}

// What Explorer's properties show of the program: its name and the project's version.
TEST(CliOnWindows, CarriesAVersionResourceThatNamesIt) {
    const std::wstring exe = ostrivel::WideFromUtf8(kCli);
    DWORD ignored = 0;
    std::vector<char> info(GetFileVersionInfoSizeW(exe.c_str(), &ignored));
    ASSERT_FALSE(info.empty());
    ASSERT_NE(GetFileVersionInfoW(exe.c_str(), 0, static_cast<DWORD>(info.size()), info.data()), 0);
    const auto value = [&info](const wchar_t* name) {
        void* text = nullptr;
        UINT length = 0;
        const std::wstring key = std::wstring(L"\\StringFileInfo\\041103a4\\") + name;
        if (VerQueryValueW(info.data(), key.c_str(), &text, &length) == 0 || length == 0) {
            return std::wstring();
        }
        return std::wstring(static_cast<const wchar_t*>(text));
    };
    EXPECT_EQ(value(L"ProductVersion"), ostrivel::WideFromUtf8(OSTRIVEL_VERSION ".0"));
    EXPECT_EQ(value(L"FileVersion"), ostrivel::WideFromUtf8(OSTRIVEL_VERSION ".0"));
    EXPECT_EQ(value(L"ProductName"), L"Ostrivel");
    EXPECT_NE(value(L"FileDescription"), L"");
    EXPECT_EQ(value(L"OriginalFilename"), L"ostrivel-cli.exe");
}

// The survey, and the ratio it chooses, from a file and from standard input (spooled to a
// scratch file that is gone afterwards).
TEST(CliOnWindows, SurveysAndChoosesTheRatioByTheLargestDeviation) {
    TempDir dir;
    const std::string input = ReadFile(kExamples + "/cape-cod-full.dat");
    writeAnsi(inDir(dir, "east.dat"), input);
    const Outcome survey = runCli(dir, {"--survey", "--json", "east.dat"});
    EXPECT_EQ(survey.status, 0u) << survey.err;
    EXPECT_EQ(survey.out.rfind("{\"input\": \"east.dat\", \"points_read\": 15298", 0), 0u)
        << survey.out;
    EXPECT_NE(survey.out.find("{\"ratio\": 5, \"points_kept\": 3315,"), std::string::npos);
    const Outcome chosen = runCli(dir, {"--max-deviation", "800m", "east.dat"});
    EXPECT_EQ(chosen.status, 0u) << chosen.err;
    EXPECT_EQ(readAnsi(inDir(dir, "coastline.dat")), modelThin(input, 5));
    const Outcome piped =
        runCli(dir, {"--max-deviation", "800m", "-o", "out.dat", "-"}, inDir(dir, "east.dat"));
    EXPECT_EQ(piped.status, 0u) << piped.err;
    EXPECT_EQ(readAnsi(inDir(dir, "out.dat")), modelThin(input, 5));
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        ++files;
    }
    EXPECT_EQ(files, 5u) << "east.dat, coastline.dat, out.dat and the captured streams";
}

// Both other formats, beside the input by their own names: a feature and a record for each of
// the sample's 160 segments.
TEST(CliOnWindows, WritesGeoJsonAndBna) {
    TempDir dir;
    writeAnsi(inDir(dir, "east.dat"), ReadFile(kExamples + "/cape-cod-full.dat"));
    const auto count = [](const std::string& text, const std::string& what) {
        std::size_t found = 0;
        for (std::size_t at = text.find(what); at != std::string::npos;
             at = text.find(what, at + 1)) {
            ++found;
        }
        return found;
    };
    EXPECT_EQ(runCli(dir, {"--to", "geojson", "east.dat"}).status, 0u);
    const std::string geojson = readAnsi(inDir(dir, "coastline.geojson"));
    EXPECT_EQ(geojson.rfind("{\"type\":\"FeatureCollection\",\"features\":[\n", 0), 0u);
    EXPECT_EQ(count(geojson, "{\"type\":\"Feature\""), 160u);
    EXPECT_EQ(runCli(dir, {"-o", "east.bna", "east.dat"}).status, 0u);
    const std::string bna = readAnsi(inDir(dir, "east.bna"));
    EXPECT_EQ(count(bna, "\",\"1\","), 160u);
    EXPECT_EQ(count(bna, "\r\n"), count(bna, "\n")) << "CR LF line ends";
}

// --min-area leaves the same 107 islets out of the sample at a ratio and to a distance, from a
// file and from standard input (which is spooled for its two readings), as on Linux.
TEST(CliOnWindows, LeavesOutTheRingsBelowAnArea) {
    TempDir dir;
    writeAnsi(inDir(dir, "east.dat"), ReadFile(kExamples + "/cape-cod-full.dat"));
    const Outcome ratio = runCli(dir, {"-r", "3", "--min-area", "1km2", "east.dat"});
    EXPECT_EQ(ratio.status, 0u) << ratio.err;
    EXPECT_NE(ratio.err.find("107 rings below 1 km² left out"), std::string::npos) << ratio.err;
    const Outcome piped =
        runCli(dir, {"--tolerance", "100m", "--min-area=1km2", "-o", "out.dat", "-"},
               inDir(dir, "east.dat"));
    EXPECT_EQ(piped.status, 0u) << piped.err;
    EXPECT_NE(piped.err.find("kept 2,719 of 15,298 points in 160 segments within 100 m, 107 rings"),
              std::string::npos)
        << piped.err;
}

// A GeoJSON document comes back as itself, thinned, from a file and from standard input alike,
// with CR LF kept as it stood; a bad one is refused at its line and column.
TEST(CliOnWindows, ThinsAGeoJsonDocumentInPlace) {
    TempDir dir;
    const std::string document =
        "{\"type\": \"FeatureCollection\", \"features\": [\r\n{\"type\": \"Feature\", "
        "\"properties\": {\"name\": \"\u00eele\"}, \"geometry\": {\"type\": \"LineString\", "
        "\"coordinates\": [[0, 0], [1, 0.1], [2, 0], [3, 0.1], [4, 0]]}}\r\n]}\r\n";
    writeAnsi(inDir(dir, "shore.geojson"), document);
    const Outcome file = runCli(dir, {"-r", "2", "shore.geojson"});
    EXPECT_EQ(file.status, 0u) << file.err;
    EXPECT_NE(file.err.find("kept 3 of 5 points in 1 segment,"), std::string::npos) << file.err;
    std::string thinned = document;
    thinned.replace(thinned.find("[[0, 0], [1, 0.1], [2, 0], [3, 0.1], [4, 0]]"), 44,
                    "[[0, 0], [3, 0.1], [4, 0]]");
    EXPECT_EQ(readAnsi(inDir(dir, "coastline.geojson")), thinned);
    const Outcome piped =
        runCli(dir, {"-r", "2", "-o", "piped.json", "-"}, inDir(dir, "shore.geojson"));
    EXPECT_EQ(piped.status, 0u) << piped.err;
    EXPECT_EQ(readAnsi(inDir(dir, "piped.json")), thinned);
    writeAnsi(inDir(dir, "bad.geojson"), "{\"type\": \"LineString\",\r\n \"coordinates\": [[0]]}");
    const Outcome bad = runCli(dir, {"bad.geojson"});
    EXPECT_EQ(bad.status, 1u);
    EXPECT_NE(bad.err.find("bad.geojson:2:18: a position must be an array of at least two numbers"),
              std::string::npos)
        << bad.err;
}

// What hostile runs found, on Windows too: distances too large said or refused, JSON that is
// no GeoJSON refused at its place, a ring not closed copied as it stands to a file and to a
// stream.
TEST(CliOnWindows, SaysRefusesOrCopiesWhatHostileRunsFound) {
    TempDir dir;
    writeAnsi(inDir(dir, "east.dat"), "# -b\r\n-70.1\t41.2\r\n-70.2\t41.3\r\n");
    writeAnsi(inDir(dir, "list.geojson"), "[{\"type\": \"Feature\"}]");
    const std::string ring = "[[0, 0], [1, 0], [1, 1], [0, 1]]";
    writeAnsi(inDir(dir, "ring.geojson"),
              "{\"type\": \"Polygon\",\r\n \"coordinates\": [" + ring + "]}\r\n");
    const std::string copied =
        "1 ring of fewer than four positions or not closed is copied as it stands";
    struct Case {
        std::vector<std::string> arguments;
        unsigned status;
        std::string said;
        std::string output;  // what must hold the ring as it stood: a file, or "-"
    };
    const std::vector<Case> cases = {
        {{"--tolerance", "1e23", "east.dat"}, 0, "within 1e+20 km, wrote", ""},
        {{"--tolerance", "1e306km", "east.dat"},
         2,
         "--tolerance needs a distance such as 100m, 1.5km or 100, not '1e306km'",
         ""},
        {{"list.geojson"}, 1, "list.geojson:1:1: a GeoJSON document must be an object", ""},
        {{"-r", "3", "ring.geojson"}, 0, copied, "coastline.geojson"},
        {{"-r", "3", "-o", "-", "ring.geojson"}, 0, copied, "-"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = runCli(dir, c.arguments);
        EXPECT_EQ(outcome.status, c.status) << c.said << "\n" << outcome.err;
        EXPECT_NE(outcome.err.find(c.said), std::string::npos) << outcome.err;
        if (!c.output.empty()) {
            const std::string written =
                c.output == "-" ? outcome.out : readAnsi(inDir(dir, c.output));
            EXPECT_NE(written.find(ring), std::string::npos) << written;
        }
    }
}

// Thinning to a distance, from a file and from standard input, gives the same file.
TEST(CliOnWindows, ThinsToADistance) {
    TempDir dir;
    writeAnsi(inDir(dir, "east.dat"), ReadFile(kExamples + "/cape-cod-full.dat"));
    const Outcome file = runCli(dir, {"--tolerance", "100m", "east.dat"});
    EXPECT_EQ(file.status, 0u) << file.err;
    EXPECT_NE(file.err.find("kept 3,316 of 15,298 points in 160 segments within 100 m"),
              std::string::npos)
        << file.err;
    const Outcome piped =
        runCli(dir, {"--tolerance", "100", "-o", "out.dat", "-"}, inDir(dir, "east.dat"));
    EXPECT_EQ(piped.status, 0u) << piped.err;
    EXPECT_EQ(readAnsi(inDir(dir, "out.dat")), readAnsi(inDir(dir, "coastline.dat")));
}

// The Windows way of asking for help.
TEST(CliOnWindows, SlashQuestionMarkPrintsTheUsage) {
    TempDir dir;
    const Outcome help = runCli(dir, {"/?"});
    EXPECT_EQ(help.status, 0u);
    EXPECT_EQ(help.out.rfind("Usage: ostrivel-cli", 0), 0u);
}

TEST(CliOnWindows, HelpAndVersionEndTheirLinesWithCrLf) {
    TempDir dir;
    const Outcome version = runCli(dir, {"--version"});
    EXPECT_EQ(version.status, 0u);
    EXPECT_EQ(version.out, "ostrivel-cli " OSTRIVEL_VERSION "\r\n");
    const Outcome help = runCli(dir, {"--help"});
    EXPECT_EQ(help.status, 0u);
    EXPECT_EQ(help.out.rfind("Usage: ostrivel-cli", 0), 0u);
    EXPECT_NE(help.out.find("\r\n"), std::string::npos);
}

}  // namespace
