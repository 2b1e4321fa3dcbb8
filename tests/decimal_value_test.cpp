#include "scan/decimal_value.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <string>

namespace ostrivel::scan {
namespace {

// The value of `text` by every reader this processor runs, read from a copy with the readable
// bytes after it; none where it leaves the text to the general reading. The readers must agree.
std::optional<double> wordValue(const std::string& text, char separator = '.') {
    std::string padded = text;
    for (int i = 0; i < 8; ++i) {
        padded += {separator, '9'};  // digits and separators after the end must not count
    }
    std::optional<double> agreed;
    bool first = true;
    for (const InstructionSet set : UsableInstructionSets()) {
        double value = 0;
        const bool read =
            PlainDecimalReaderFor(set).read(padded.data(), text.size(), separator, value);
        const std::optional<double> result = read ? std::optional<double>(value) : std::nullopt;
        if (!first) {
            EXPECT_EQ(result.has_value(), agreed.has_value()) << text << ", " << NameOf(set);
            if (result && agreed) {
                EXPECT_EQ(std::signbit(*result), std::signbit(*agreed)) << text;
                EXPECT_EQ(*result, *agreed) << text << ", " << NameOf(set);
            }
        }
        agreed = result;
        first = false;
    }
    return agreed;
}

// What the C++ library reads, correctly rounded: the reference.
double libraryValue(const std::string& text, char separator = '.') {
    std::string plain;
    for (const char c : text) {
        if (c != '+') {
            plain += c == separator ? '.' : c;
        }
    }
    if (plain == "." || plain == "-.") {
        plain = plain == "." ? std::string("0.") : std::string("-0.");  // a separator alone is 0
    }
    double value = 0;
    std::from_chars(plain.data(), plain.data() + plain.size(), value);
    return value;
}

TEST(PlainDecimalValue, ReadsWhatADoubleHoldsExactly) {
    struct Case {
        const char* text;
        char separator;
    };
    const Case cases[] = {
        {"-70.0125254126", '.'},
        {"83.1294728008", '.'},
        {"-77", '.'},
        {"0", '.'},
        {"-0", '.'},
        {"+5", '.'},
        {".5", '.'},
        {"5.", '.'},
        {".", '.'},
        {"12345678", '.'},
        {"123456789", '.'},
        {"1234567890123456", '.'},
        {"0.000000000000001", '.'},
        {"9007199254740992", '.'},
        {"41,6931", ','},
        {"-179.99999999", '.'},
        {"12345678.12345678", '.'},
    };
    for (const Case& c : cases) {
        const std::optional<double> value = wordValue(c.text, c.separator);
        ASSERT_TRUE(value.has_value()) << c.text;
        EXPECT_EQ(*value, libraryValue(c.text, c.separator)) << c.text;
        EXPECT_EQ(std::signbit(*value), c.text[0] == '-') << c.text;
    }
}

TEST(PlainDecimalValue, LeavesWhatItCannotReadExactlyToTheGeneralWay) {
    for (const char* text :
         {"12345678901234567", "9007199254740993", "1.2345678901234567", "123456789012345678"}) {
        EXPECT_EQ(wordValue(text), std::nullopt) << text;
    }
}

// Random coordinates in every length the fast way takes, against the library.
TEST(PlainDecimalValue, AgreesWithTheLibraryOnRandomCoordinates) {
    std::mt19937_64 random(20261216);
    for (int i = 0; i < 200000; ++i) {
        const int whole = static_cast<int>(random() % 9);
        const int fraction = static_cast<int>(random() % 9);  // at most 16 digits in all
        std::string text = random() % 2 == 0 ? "-" : "";
        for (int d = 0; d < whole; ++d) {
            text += static_cast<char>('0' + random() % 10);
        }
        if (fraction > 0 || random() % 4 == 0) {
            text += '.';
        }
        for (int d = 0; d < fraction; ++d) {
            text += static_cast<char>('0' + random() % 10);
        }
        if (text.empty() || text == "-") {
            continue;
        }
        const std::optional<double> value = wordValue(text);
        std::string digits;
        for (const char c : text) {
            if (c >= '0' && c <= '9') {
                digits += c;
            }
        }
        if (!digits.empty() && std::stoull(digits) > (std::uint64_t{1} << 53)) {
            ASSERT_EQ(value, std::nullopt) << text;  // a double cannot hold every digit
            continue;
        }
        ASSERT_TRUE(value.has_value()) << text;
        ASSERT_EQ(*value, libraryValue(text)) << text;
    }
}

}  // namespace
}  // namespace ostrivel::scan
