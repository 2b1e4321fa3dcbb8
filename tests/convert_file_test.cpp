/*
 * Runs ConvertFile on files in a temporary folder and compares the outcome, the calls made on the
 * view and the bytes left at the output path with what is expected. The fixture supplies the
 * folder and a view that turns each call into a string, so comparing one list checks both which
 * calls came and in what order. A failure before the run starts shows as a lone error entry, while
 * a run that started also shows disable, ratio, enable and prompt. Tests that check the calls of
 * several runs clear the list between them, since it only grows otherwise.
 */
#include "conversion/convert_file.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <string>
#include <vector>

#include "platform/convert_error.h"
#include "temp_dir.h"

namespace ostrivel {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// Writes down every call the run makes on its view, in order.
class RecordingView : public ConversionView {
public:
    // The default of 2 is what turns kInput into kThinned; a test that wants another ratio builds
    // its own view.
    explicit RecordingView(int ratio = 2) : ratio_(ratio) {}

    void SetControlsEnabled(bool enabled) override {
        calls.emplace_back(enabled ? "enable" : "disable");
    }
    void ShowProgress(std::uint64_t lineCount) override {
        calls.emplace_back("progress " + std::to_string(lineCount));
    }
    void ShowPrompt() override { calls.emplace_back("prompt"); }
    void ShowError(const std::string& text) override { calls.emplace_back("error " + text); }
    // The query is recorded too, which pins down when the run asks: once, after the controls are
    // disabled and before the first progress.
    int RatioPosition() override {
        calls.emplace_back("ratio");
        return ratio_;
    }

    std::vector<std::string> calls;

private:
    int ratio_;
};

using Calls = std::vector<std::string>;

// One header line and three points, so a full run reports progress 1 to 4.
const std::string kInput = "# -b\n-70.1\t41.1\n-70.2\t41.2\n-70.3\t41.3\n";
// At ratio 2 the middle point goes and both ends stay. The input ends its lines with LF and the
// output with CR LF, so an unchanged copy could never match this.
const std::string kThinned = "# -b\r\n-70.1\t41.1\r\n-70.3\t41.3\r\n";
// Differs from anything a conversion writes here, so finding it again shows that the old content
// survived.
const std::string kOldOutput = "an earlier coastline.dat\r\n";

class ConvertFileTest : public ::testing::Test {
protected:
    // Leaves outputPath at its default, so ConvertFile has to choose coastline.dat in the input's
    // folder, the file output() names. Tests that need another output, input kind or view fill in
    // a request themselves.
    ConversionResult convert(const std::string& input) {
        ConversionRequest request;
        request.inputPath = input;
        return ConvertFile(request, view);
    }
    std::string output() const { return dir.file("coastline.dat"); }

    // GoogleTest builds a new fixture for each test, so recorded calls never carry over from one
    // test to another, but all the conversions inside a test share these two members.
    TempDir dir;
    RecordingView view;
};

TEST_F(ConvertFileTest, WritesCoastlineDatBesideTheInput) {
    WriteFile(dir.file("east.dat"), kInput);
    WriteFile(output(), kOldOutput);
    const ConversionResult result = convert(dir.file("east.dat"));
    EXPECT_EQ(result.outcome, ConversionOutcome::Converted);
    EXPECT_EQ(result.outputPath, output());
    EXPECT_EQ(ReadFile(output()), kThinned) << "an existing coastline.dat is overwritten";
    // Progress counts input lines, with the header and the dropped point included: 4 here,
    // although only 3 lines are written.
    EXPECT_EQ(view.calls, (Calls{"disable", "ratio", "progress 1", "progress 2", "progress 3",
                                 "progress 4", "enable", "prompt"}));
}

// A bad number ends the run with the old output as it was (or none), saying so: what was
// written before it would read as a smaller, valid coastline.
TEST_F(ConvertFileTest, ConversionErrorRestoresTheViewKeepsTheOldOutputAndPassesOn) {
    WriteFile(dir.file("east.dat"), "# -b\n-70.1\t41.1\n-70.2\tbad\n-70.3\t41.3\n");
    // The pass with an old output comes first and removes that file at its end, so the second pass
    // starts without one.
    for (const bool oldOutput : {true, false}) {
        view.calls.clear();
        if (oldOutput) {
            WriteFile(output(), kOldOutput);
        }
        try {
            convert(dir.file("east.dat"));
            ADD_FAILURE() << "no conversion error";
        } catch (const EConvertError& error) {
            EXPECT_STREQ(error.what(), "'bad' は浮動小数点数ではありません");
            EXPECT_EQ(error.lineNumber(), 3u);
            EXPECT_EQ(
                error.destinationFate(),
                "; \"" + output() + "\"" + (oldOutput ? " is left as it was" : " was not created"));
        }
        // The controls come back and the prompt is shown although an exception leaves ConvertFile.
        // There is no error call, because the caller gets the exception instead.
        EXPECT_EQ(view.calls, (Calls{"disable", "ratio", "progress 1", "progress 2", "progress 3",
                                     "enable", "prompt"}));
        EXPECT_EQ(fs::exists(output()), oldOutput);
        if (oldOutput) {
            EXPECT_EQ(ReadFile(output()), kOldOutput);
            fs::remove(output());
        }
        // Only east.dat may remain, since the old output, if there was one, has just been removed.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1)
            << "a temporary file left";
    }
}

// Paths that reach coastline.dat itself; each must be refused before anything is opened.
TEST_F(ConvertFileTest, RefusesToOverwriteTheInput) {
    // The content is a convertible input, so a missed refusal would show up as thinned text in the
    // checks below.
    WriteFile(output(), kInput);
    // A hard link is a second name for the same file with nothing to resolve, so comparing paths
    // cannot reveal it; the identity of the files has to be compared.
    fs::create_hard_link(output(), dir.file("hard.dat"));
    std::vector<std::string> links = {"hard.dat"};
    const std::string folder = dir.path().string();
#ifdef _WIN32
    // The file system ignores letter case, and takes either separator, doubled or not.
    const std::vector<std::string> inputs = {
        output(),
        folder + "\\\\coastline.dat",
        folder + "\\.\\coastline.dat",
        folder + "\\COASTLINE.DAT",
    };
#else
    fs::create_symlink(output(), dir.file("soft.dat"));
    links.emplace_back("soft.dat");
    fs::create_directory(dir.file("sub"));
    // This link leads back to the folder that holds sub, so sub/up/coastline.dat is a longer path
    // to the same coastline.dat.
    fs::create_symlink(dir.path(), dir.file("sub/up"));
    const std::vector<std::string> inputs = {
        output(),
        folder + "//coastline.dat",
        folder + "/./coastline.dat",
        dir.file("sub/up/coastline.dat"),
    };
#endif
    for (const std::string& input : inputs) {
        view.calls.clear();
        EXPECT_EQ(convert(input).outcome, ConversionOutcome::SameFile) << input;
        EXPECT_EQ(view.calls, (Calls{"error Same File Name"})) << input;
        EXPECT_EQ(ReadFile(output()), kInput) << input;
    }
    // A link beside coastline.dat is the same file, but its output path is coastline.dat.
    for (const std::string& link : links) {
        view.calls.clear();
        ConversionRequest request;
        request.inputPath = dir.file(link);
        request.outputPath = output();
        EXPECT_EQ(ConvertFile(request, view).outcome, ConversionOutcome::SameFile) << link;
        EXPECT_EQ(ReadFile(output()), kInput) << link;
    }
}

TEST_F(ConvertFileTest, InputThatCannotBeReadLeavesTheOldOutputAlone) {
    WriteFile(output(), kOldOutput);
    fs::create_directory(dir.file("folder.dat"));
    struct Case {
        std::string input;
        InputKind kind;
        std::string error;
    };
    const std::string fate = "; \"" + output() + "\" is left as it was";
    // The missing file fails on opening and the directory is reported as a read failure, yet both
    // must be noticed before the controls are disabled.
    std::vector<Case> cases = {
        {dir.file("missing.dat"), InputKind::AnyReadable,
         "Cannot open \"" + dir.file("missing.dat") + "\": No such file or directory" + fate},
        {dir.file("folder.dat"), InputKind::AnyReadable,
         "Cannot read \"" + dir.file("folder.dat") + "\": Is a directory" + fate},
    };
#ifndef _WIN32  // Windows has no FIFO in the file system
    // Opening a FIFO without a writer would block; a window refuses it instead.
    mkfifo(dir.file("pipe.dat").c_str(), 0600);
    cases.push_back({dir.file("pipe.dat"), InputKind::RegularFileOnly,
                     "Cannot read \"" + dir.file("pipe.dat") + "\": Not a regular file" + fate});
#endif
    for (const Case& c : cases) {
        view.calls.clear();
        ConversionRequest request;
        request.inputPath = c.input;
        request.inputKind = c.kind;
        EXPECT_EQ(ConvertFile(request, view).outcome, ConversionOutcome::Failed) << c.input;
        EXPECT_EQ(view.calls, (Calls{"error " + c.error}));
        EXPECT_EQ(ReadFile(output()), kOldOutput) << c.input;
    }
}

TEST_F(ConvertFileTest, OutputThatCannotBeCreatedStopsTheRunBeforeItStarts) {
    WriteFile(dir.file("east.dat"), kInput);
    // A directory now occupies the output's name, so the message says it is left as it was. The
    // path with missing folders further down has nothing at its end, so there the message says it
    // was not created.
    fs::create_directory(output());
    EXPECT_EQ(convert(dir.file("east.dat")).outcome, ConversionOutcome::Failed);
    EXPECT_EQ(view.calls, (Calls{"error Cannot create \"" + output() + "\": Is a directory; \"" +
                                 output() + "\" is left as it was"}));

    view.calls.clear();
    ConversionRequest request;
    request.inputPath = dir.file("east.dat");
    request.outputPath = dir.file("no/such/folder/coastline.dat");
    EXPECT_EQ(ConvertFile(request, view).outcome, ConversionOutcome::Failed);
    EXPECT_EQ(view.calls, (Calls{"error Cannot create \"" + request.outputPath +
                                 "\": No such file or directory; \"" + request.outputPath +
                                 "\" was not created"}));
}

#ifndef _WIN32  // /dev/full, /proc/self/mem, symbolic links and modes are POSIX's
TEST_F(ConvertFileTest, FullDiskIsReportedAfterTheRun) {
    WriteFile(dir.file("east.dat"), kInput);
    // Opening /dev/full succeeds and writing to it fails for lack of space, so the run gets
    // through all its lines and the error follows the prompt. The message names the link rather
    // than the device.
    fs::create_symlink("/dev/full", output());
    EXPECT_EQ(convert(dir.file("east.dat")).outcome, ConversionOutcome::Failed);
    EXPECT_EQ(
        view.calls,
        (Calls{"disable", "ratio", "progress 1", "progress 2", "progress 3", "progress 4", "enable",
               "prompt", "error Cannot write \"" + output() + "\": No space left on device"}));
}

// A run that could not read its input leaves the old output (or none) and no temporary file.
TEST_F(ConvertFileTest, ReadErrorLeavesTheOutputAsItWas) {
    struct Case {
        bool oldOutput;
        std::string fate;
    };
    for (const Case& c : {Case{true, "is left as it was"}, Case{false, "was not created"}}) {
        // Removing an absent file is no error, so the first pass may do it too; in the second it
        // clears away the output left by the first.
        fs::remove(output());
        if (c.oldOutput) {
            WriteFile(output(), kOldOutput);
        }
        view.calls.clear();
        // The start of a process's own memory is unmapped: reading it fails with an I/O error.
        ConversionRequest request;
        request.inputPath = "/proc/self/mem";
        request.outputPath = output();
        EXPECT_EQ(ConvertFile(request, view).outcome, ConversionOutcome::Failed);
        // Opening succeeds and the first read fails, so the run has begun: no progress is
        // reported, but the controls are restored before the error is shown.
        EXPECT_EQ(view.calls,
                  (Calls{"disable", "ratio", "enable", "prompt",
                         "error Cannot read \"/proc/self/mem\": Input/output error; \"" + output() +
                             "\" " + c.fate}));
        EXPECT_EQ(fs::exists(output()), c.oldOutput);
        if (c.oldOutput) {
            EXPECT_EQ(ReadFile(output()), kOldOutput);
        }
        // The input lies outside this folder, so nothing but the old output may be counted.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()),
                  c.oldOutput ? 1 : 0)
            << "no temporary file is left";
    }
}

// The new output takes the place of the old one as a whole: a link keeps pointing at it, the
// permissions stay, and a new file gets the umask's.
TEST_F(ConvertFileTest, ReplacesTheOutputAtItsLinkWithItsPermissions) {
    WriteFile(dir.file("east.dat"), kInput);
    fs::create_directory(dir.file("data"));
    WriteFile(dir.file("data/real.dat"), kOldOutput);
    // Mode 0640 differs from the 0644 a new file gets under the common umask 022, so permissions
    // that were kept can be told from default ones.
    fs::permissions(dir.file("data/real.dat"),
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // A relative target is resolved from the link's own folder, so the working directory does not
    // matter.
    fs::create_symlink("data/real.dat", output());
    convert(dir.file("east.dat"));
    EXPECT_TRUE(fs::is_symlink(output()));
    EXPECT_EQ(ReadFile(dir.file("data/real.dat")), kThinned);
    EXPECT_EQ(fs::status(dir.file("data/real.dat")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    // Removes the link and not its target, so the next run has to create coastline.dat as a new
    // file.
    fs::remove(output());
    // Taking 027 out of 0666 gives 0640. The umask belongs to the whole process, so it is put back
    // right after the run.
    const mode_t oldMask = umask(027);
    convert(dir.file("east.dat"));
    umask(oldMask);
    EXPECT_EQ(fs::status(output()).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}
#endif

TEST_F(ConvertFileTest, UsesTheRatioOfTheView) {
    WriteFile(dir.file("east.dat"), "# -b\n1\t1\n2\t2\n3\t3\n4\t4\n5\t5\n6\t6\n");
    // With 3, points 2 to 4 are dropped after the first, 5 is kept, and 6 stays as the last point.
    RecordingView thirds(3);
    ConversionRequest request;
    request.inputPath = dir.file("east.dat");
    ConvertFile(request, thirds);
    EXPECT_EQ(ReadFile(output()), "# -b\r\n1\t1\r\n5\t5\r\n6\t6\r\n");
}

}  // namespace
}  // namespace ostrivel
