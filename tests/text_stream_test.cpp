/*
 * Checks the text layer over byte streams in both directions: reading drops CR and ends at SUB,
 * writing turns LF into CR LF. Readers draw on a memory source, writers fill a sink in memory, and
 * small blocks and short reads put the seams in awkward places. A sink of limited capacity shows
 * how a write failure travels from the stream through the writer to its close.
 */
#include "platform/text_stream.h"
#include "memory_stream.h"

#include <gtest/gtest.h>

#include <string>

namespace ostrivel {
namespace {

using namespace std::string_literals;

// Everything a reader hands out, run after run.
std::string readAll(TextReader& reader) {
    std::string text;
    // An empty run is taken as the end. A reader giving one for a block of nothing but CRs would
    // lose what follows, as CrAnywhere would show at block size 1.
    for (std::string_view run = reader.nextRun(); !run.empty(); run = reader.nextRun()) {
        text.append(run);
    }
    return text;
}

struct ReadCase {
    std::string name;
    std::string raw;
    std::string text;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << c.name;
}

class TextReaderTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(TextReaderTest, DropsCarriageReturnsAndStopsAtSub) {
    const ReadCase& c = GetParam();
    // The same text whatever the block size and however short the source's reads are.
    for (const std::size_t blockSize : {std::size_t{1}, std::size_t{3}, std::size_t{4096}}) {
        MemorySource source(c.raw, 2);
        TextReader reader(source, blockSize);
        EXPECT_EQ(readAll(reader), c.text) << "block size " << blockSize;
        EXPECT_TRUE(reader.nextRun().empty()) << "the text stays ended";
    }
}

// The NUL case needs the s suffix: a plain literal would end at the NUL and leave just "a".
// SubFirst splits its literal because "abc" would otherwise be read as more hex digits of the
// escape.
INSTANTIATE_TEST_SUITE_P(
    TextMode, TextReaderTest,
    ::testing::Values(ReadCase{"Empty", "", ""}, ReadCase{"Plain", "a\tb\n", "a\tb\n"},
                      ReadCase{"CrLf", "a\r\nb\r\n", "a\nb\n"},
                      ReadCase{"CrAnywhere", "\ra\r\rb\r", "ab"},
                      ReadCase{"OnlyCr", "\r\r\r\r\r", ""},
                      ReadCase{"SubEnds", "a\nb\x1A\nc\n", "a\nb"},
                      ReadCase{"SubFirst",
                               "\x1A"
                               "abc",
                               ""},
                      ReadCase{"NulKept", "a\0b\n"s, "a\0b\n"s},
                      ReadCase{"HighBytesKept", "\x81\x5C\xFF\n", "\x81\x5C\xFF\n"}),
    [](const auto& testInfo) { return testInfo.param.name; });

TEST(TextReader, ReadsNothingAfterSub) {
    // The first block is "ab", SUB and one x, so a count of 4 proves that the other 99 were left
    // unread.
    const std::string raw = "ab\x1A" + std::string(100, 'x');
    MemorySource source(raw, 4);
    TextReader reader(source, 4);
    EXPECT_EQ(readAll(reader), "ab");
    EXPECT_EQ(reader.bytesRead(), 4u) << "only the block holding SUB is read";
}

// A sink that takes `capacity` bytes, then fails like a full disk.
class FillingSink : public ByteSink {
public:
    explicit FillingSink(std::size_t capacity) : capacity_(capacity) {}
    bool write(const char* data, std::size_t size) override {
        // A write that does not fit is refused whole. A smaller one could still fit later, so the
        // writer itself must stop after a failure.
        if (bytes.size() + size > capacity_) {
            error_ = std::make_error_code(std::errc::no_space_on_device);
            return false;
        }
        bytes.append(data, size);
        return true;
    }
    bool close() override {
        ++closes;
        return !error_;
    }
    std::error_code error() const override { return error_; }

    std::string bytes;
    int closes = 0;

private:
    std::size_t capacity_;
    std::error_code error_;
};

TEST(TextWriter, TurnsEveryLineFeedIntoCrLf) {
    for (const std::size_t blockSize : {std::size_t{1}, std::size_t{5}, std::size_t{4096}}) {
        MemorySink sink;
        TextWriter writer(sink, blockSize);
        writer.write("# -b\n");
        writer.write("1\t2\n\n3");
        writer.write(std::string(10, 'x') + "\n");
        EXPECT_TRUE(writer.close());
        EXPECT_EQ(sink.bytes(), "# -b\r\n1\t2\r\n\r\n3xxxxxxxxxx\r\n") << "block " << blockSize;
    }
}

TEST(TextWriter, StopsAtTheFirstFailureAndReportsIt) {
    FillingSink sink(8);
    TextWriter writer(sink, 4);
    // The sink holds 6 bytes when a write that would pass 8 is refused, so nothing of "5678"
    // arrives.
    writer.write("1234\n5678\n90\n");
    EXPECT_TRUE(writer.failed());
    writer.write("more\n");
    EXPECT_FALSE(writer.close());
    EXPECT_EQ(sink.closes, 1) << "the sink is released even after a failure";
    EXPECT_EQ(sink.bytes, "1234\r\n") << "whole blocks before the failure, nothing after";
    EXPECT_EQ(writer.error(), std::errc::no_space_on_device);
}

TEST(TextWriter, ReportsAFailureOfTheLastFlush) {
    // Four bytes for a sink of 3: the default block holds them all, so the failure first shows
    // when close flushes.
    FillingSink sink(3);
    TextWriter writer(sink);
    writer.write("abcd");
    EXPECT_FALSE(writer.failed()) << "still gathered in the block";
    EXPECT_FALSE(writer.close());
}

}  // namespace
}  // namespace ostrivel
