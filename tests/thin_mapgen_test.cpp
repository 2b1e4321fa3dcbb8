#include "thinning/thin_mapgen.h"
#include "memory_stream.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "platform/convert_error.h"
#include "temp_dir.h"

namespace ostrivel {
namespace {

using namespace std::string_literals;

constexpr std::size_t kWhole = std::numeric_limits<std::size_t>::max();

// Lines as the input holds them: each ended by LF.
std::string lf(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

// Lines as the output holds them: each ended by CR LF.
std::string crlf(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

// A point line whose two numbers tell which point it is.
std::string P(int n) {
    return "-70." + std::to_string(n) + "\t41." + std::to_string(n);
}

const std::string H = "# -b";

struct Run {
    std::string output;
    ThinSummary summary;
};

// Thins `input`, read in pieces of `pieceSize` bytes through blocks of `blockSize`.
Run thin(const std::string& input, int ratio, char separator = '.', std::size_t pieceSize = kWhole,
         std::size_t blockSize = TextReader::kDefaultBlockSize,
         scan::InstructionSet instructionSet = scan::BestInstructionSet()) {
    MemorySource source(input, pieceSize);
    TextReader reader(source, blockSize);
    MemorySink sink;
    TextWriter writer(sink, 16);
    Run run;
    run.summary = ThinMapgen(reader, &writer, ratio, nullptr, separator, instructionSet);
    writer.close();
    run.output = sink.bytes();
    return run;
}

struct ThinCase {
    std::string name;
    std::string input;
    int ratio;
    std::string expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ThinCase& c, std::ostream* out) {
    *out << c.name;
}

class ThinMapgenTest : public ::testing::TestWithParam<ThinCase> {};

TEST_P(ThinMapgenTest, KeepsFirstLastAndEveryNthPoint) {
    const ThinCase& c = GetParam();
    EXPECT_EQ(thin(c.input, c.ratio).output, c.expected);
    // Where the reads and blocks split the bytes changes nothing.
    EXPECT_EQ(thin(c.input, c.ratio, '.', 1, 1).output, c.expected) << "byte by byte";
    EXPECT_EQ(thin(c.input, c.ratio, '.', 5, 7).output, c.expected) << "odd pieces";
}

const std::string k37Digits = "1" + std::string(36, '0');
const std::string k38Letters = std::string(38, 'x');

INSTANTIATE_TEST_SUITE_P(
    Mapgen, ThinMapgenTest,
    ::testing::Values(
        ThinCase{"EmptyInput", "", 2, ""},
        ThinCase{"OneHeaderOnePoint", lf({H, P(1)}), 2, crlf({H, P(1)})},
        ThinCase{"OneHeaderTwoPoints", lf({H, P(1), P(2)}), 2, crlf({H, P(1), P(2)})},
        ThinCase{"TwoHeadersInARow", lf({H, H}), 2, crlf({H, H})},
        ThinCase{"FivePointsRatioTwo", lf({H, P(1), P(2), P(3), P(4), P(5)}), 2,
                 crlf({H, P(1), P(4), P(5)})},
        // The last point was itself a sample, so it stands twice.
        ThinCase{"FivePointsRatioThree", lf({H, P(1), P(2), P(3), P(4), P(5)}), 3,
                 crlf({H, P(1), P(5), P(5)})},
        ThinCase{"RatioTenSamplesTheTenthInteriorPoint",
                 lf({H, P(1), P(2), P(3), P(4), P(5), P(6), P(7), P(8), P(9), P(10), P(11), P(12),
                     P(13)}),
                 10, crlf({H, P(1), P(12), P(13)})},
        // The sample count runs on across segments: a reset at the header would not sample q3.
        ThinCase{"CounterRunsAcrossSegments", lf({H, P(1), P(2), P(3), H, P(11), P(12), P(13)}), 2,
                 crlf({H, P(1), P(3), H, P(11), P(13), P(13)})},
        ThinCase{"SinglePointSegment", lf({H, P(1), P(2), P(3), H, P(11), H, P(21), P(22)}), 2,
                 crlf({H, P(1), P(3), H, P(11), H, P(21), P(22)})},
        // Points before the first header are interior points; the first is not kept for itself.
        ThinCase{"PointsBeforeTheFirstHeader", lf({P(1), P(2), P(3), H, P(11)}), 2,
                 crlf({P(2), P(3), H, P(11)})},
        ThinCase{"ThreeFieldsKeepTheLastTwo", lf({H, "9\t-70.1\t41.1"}), 2,
                 crlf({H, "-70.1\t41.1"})},
        ThinCase{"OtherLinesAreIgnored",
                 lf({H, "", "abc", "# -b ", "# -B", "comment, not a point", P(1)}), 2,
                 crlf({H, P(1)})},
        // A header holding a TAB leaves it seen: the next line without one is still a point.
        ThinCase{"HeaderWithATab", lf({"1\t# -b", "2"}), 2, crlf({H, "1\t2"})},
        ThinCase{"NulEndsAFieldsText", lf({H, "12.5\0xyz\t41\0.5"s}), 2, crlf({H, "12.5\t41"})},
        ThinCase{"LastLineWithoutLineFeedIsNoPoint", lf({H, P(1), P(2)}) + P(3), 2,
                 crlf({H, P(1), P(2)})},
        ThinCase{"SubEndsTheInput", lf({H, P(1)}) + "\x1A" + lf({P(2), P(3)}), 2, crlf({H, P(1)})},
        ThinCase{"CarriageReturnsAreDropped", "# -b\r\n-70.1\t4\r1.1\r\n", 2,
                 crlf({H, "-70.1\t41.1"})},
        ThinCase{"FieldOf37BytesIsKeptWhole", lf({H, k37Digits + "\t" + k37Digits}), 2,
                 crlf({H, k37Digits + "\t" + k37Digits})},
        ThinCase{"OverlongFieldInAnIgnoredLine", lf({H, k38Letters, P(1)}), 2, crlf({H, P(1)})},
        // Header text followed by a NUL and more bytes is a header only up to 37 bytes in all.
        ThinCase{"OverlongHeaderIsNoHeader", lf({H, P(1), "# -b\0"s + std::string(33, 'x'), P(2)}),
                 2, crlf({H, P(1), P(2)})},
        ThinCase{"HeaderWithNulIsAHeader", lf({H, P(1), "# -b\0xx"s, P(2)}), 2,
                 crlf({H, P(1), H, P(2)})}),
    [](const auto& testInfo) { return testInfo.param.name; });

TEST(ThinMapgen, CrLfAndLfInputGiveTheSameOutput) {
    const std::string lfInput = lf({H, P(1), P(2), P(3), P(4)});
    const std::string crlfInput = crlf({H, P(1), P(2), P(3), P(4)});
    EXPECT_EQ(thin(crlfInput, 2).output, thin(lfInput, 2).output);
}

struct ErrorCase {
    std::string name;
    std::string input;
    char separator;
    std::string fieldText;
    std::uint64_t line;
    std::string writtenBefore;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ErrorCase& c, std::ostream* out) {
    *out << c.name;
}

class ThinMapgenErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ThinMapgenErrorTest, StopsAtTheFirstBadFieldKeepingWhatWasWritten) {
    const ErrorCase& c = GetParam();
    MemorySource source(c.input);
    TextReader reader(source);
    MemorySink sink;
    TextWriter writer(sink, 1);
    try {
        ThinMapgen(reader, &writer, 2, nullptr, c.separator);
        FAIL() << "no conversion error";
    } catch (const EConvertError& error) {
        EXPECT_EQ(error.fieldText(), c.fieldText);
        EXPECT_EQ(error.lineNumber(), c.line);
    }
    writer.close();
    EXPECT_EQ(sink.bytes(), c.writtenBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Mapgen, ThinMapgenErrorTest,
    ::testing::Values(
        ErrorCase{"WordBeforeATab", lf({"abc\t1"}), '.', "abc", 1, ""},
        ErrorCase{"LastFieldOfAPoint", lf({H, P(1), "3\tx", P(4)}), '.', "x", 3, crlf({H, P(1)})},
        ErrorCase{"TabInAnUnfinishedLastLine", lf({H, P(1)}) + "abc\t", '.', "abc", 3,
                  crlf({H, P(1)})},
        ErrorCase{"CommaUnderAPointLocale", lf({H, "1,5\t2"}), '.', "1,5", 2, crlf({H})},
        ErrorCase{"NoaaNumberUnderACommaLocale", lf({H, P(1)}), ',', "-70.1", 2, crlf({H})},
        // CR alone ends no line: the header runs into the first number.
        ErrorCase{"CarriageReturnLineEnds", "# -b\r-70.1\t41.1\r", '.', "# -b-70.1", 1, ""},
        ErrorCase{"OverlongFieldAtATab", lf({H, k37Digits + "5\t1"}), '.', k37Digits, 2, crlf({H})},
        ErrorCase{"OverlongLastField", lf({H, P(1), "1\t" + k38Letters}), '.', std::string(37, 'x'),
                  3, crlf({H, P(1)})}),
    [](const auto& testInfo) { return testInfo.param.name; });

TEST(ThinMapgen, TooLongFieldSaysSo) {
    const std::string input = lf({"1\t" + k37Digits + "1"});
    MemorySource source(input);
    TextReader reader(source);
    try {
        ThinMapgen(reader, nullptr, 2, nullptr);
        FAIL() << "no conversion error";
    } catch (const EConvertError& error) {
        EXPECT_EQ(std::string(error.what()), "'" + k37Digits + "...' is longer than 37 bytes");
    }
}

TEST(ThinMapgen, CallsOnLineAfterEveryLineFeedBeforeLookingAtTheLine) {
    const std::string input = lf({H, P(1), "", "1\tbad"}) + "unfinished";
    MemorySource source(input);
    TextReader reader(source);
    std::vector<std::uint64_t> calls;
    EXPECT_THROW(ThinMapgen(reader, nullptr, 2, [&](std::uint64_t n) { calls.push_back(n); }),
                 EConvertError);
    EXPECT_EQ(calls, (std::vector<std::uint64_t>{1, 2, 3, 4}));
}

TEST(ThinMapgen, WithoutOutputReadsAndCountsAllTheSame) {
    const std::string input = lf({H, P(1), P(2), P(3), H, P(11), P(12), P(13)});
    MemorySource source(input);
    TextReader reader(source);
    const ThinSummary summary = ThinMapgen(reader, nullptr, 2, nullptr);
    const ThinSummary written = thin(input, 2).summary;
    EXPECT_EQ(summary.lineCount, 8u);
    EXPECT_EQ(summary.segments, 2u);
    EXPECT_EQ(summary.pointsRead, 6u);
    EXPECT_EQ(summary.pointsWritten, 5u);
    EXPECT_EQ(written.pointsWritten, summary.pointsWritten);
}

TEST(ThinMapgen, EachRunStartsAfresh) {
    // A second run over the same text must not inherit the counter or the pending point.
    const std::string input = lf({H, P(1), P(2), P(3)});
    EXPECT_EQ(thin(input, 2).output, thin(input, 2).output);
    EXPECT_EQ(thin(input, 2).output, crlf({H, P(1), P(3)}));
}

}  // namespace
}  // namespace ostrivel

namespace ostrivel {
namespace {

// What a run gives: its output, or the error it ended with.
std::string outcomeOf(const std::string& input, int ratio, std::size_t pieceSize,
                      scan::InstructionSet instructionSet = scan::BestInstructionSet()) {
    try {
        const std::size_t blockSize =
            pieceSize == kWhole ? TextReader::kDefaultBlockSize : pieceSize;
        return thin(input, ratio, '.', pieceSize, blockSize, instructionSet).output;
    } catch (const EConvertError& error) {
        return "error at line " + std::to_string(error.lineNumber()) + ": " + error.what();
    }
}

// Whole lines are taken straight from the read block where they can be, by the scanners of
// each instruction set this processor has; read one byte at a time, nothing can be. All must
// give the same, on real coastlines and on odd lines.
TEST(ThinMapgen, WholeLinesAndByteWiseReadingAgree) {
    std::vector<std::string> inputs;
    for (const char* sample : {"cape-cod-full.dat", "cape-cod-high-crlf.dat"}) {
        inputs.push_back(testing::ReadFile(std::string(OSTRIVEL_EXAMPLES_DIR) + "/" + sample));
    }
    const std::string odd =
        lf({H, "-70.0125254126\t41.9183655882", "+1.\t-.5", "7\t8", "1\t2\t3", " 1.5 \t 2e5",
            "1E4932\t-1e-4999", "12.5\0x\t4"s, "1\t# -b", "3", k37Digits + "\t" + k37Digits,
            "-70.1234567890123456789012\t41.1234567890123456789", "", "x", H, "1.2.3",
            "-70.5\t41.5", "-70.6\t41.6", "-70.7\t41.7"});
    inputs.push_back(odd);
    for (const std::string& bad :
         std::vector<std::string>{"9\t", "-\t1", "1\t-", "1.2.3\t4", "1\t2.3.4", "1\t2 3", "+-1\t2",
                                  "1\t" + k38Letters, "1\t\t2", "1e5000\t2", "1\t2,5"}) {
        inputs.push_back(odd + lf({bad}) + lf({P(1), P(2), P(3), P(4), P(5)}));
    }
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        for (const int ratio : {2, 3, 10}) {
            const std::string byteWise = outcomeOf(inputs[i], ratio, 1);
            for (const scan::InstructionSet set : scan::UsableInstructionSets()) {
                EXPECT_EQ(outcomeOf(inputs[i], ratio, kWhole, set), byteWise)
                    << "input " << i << ", ratio " << ratio << ", " << scan::NameOf(set);
            }
        }
    }
}

}  // namespace
}  // namespace ostrivel
