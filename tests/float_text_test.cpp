#include "platform/float_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/convert_error.h"
#include "scan/plain_decimal.h"

namespace ostrivel {
namespace {

struct FloatCase {
    const char* text;
    char separator;
    bool valid;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const FloatCase& c, std::ostream* out) {
    *out << c.text;
}

class FloatTextTest : public ::testing::TestWithParam<FloatCase> {};

TEST_P(FloatTextTest, AcceptsExactlyTheGrammar) {
    const FloatCase& c = GetParam();
    EXPECT_EQ(IsFloatText(c.text, c.separator), c.valid) << '"' << c.text << '"';
}

// The engine's fast number rule accepts nothing that the full rule refuses.
TEST_P(FloatTextTest, ItsFastFormAcceptsNothingTheGrammarRefuses) {
    const FloatCase& c = GetParam();
    const std::size_t size = std::strlen(c.text);
    std::string padded(c.text);
    padded.append(8, '\0');  // the fast form reads whole words
    if (scan::IsPlainDecimal(std::string_view(padded.data(), size), c.separator)) {
        EXPECT_TRUE(IsFloatText(c.text, c.separator)) << '"' << c.text << '"';
    }
}

INSTANTIATE_TEST_SUITE_P(
    Grammar, FloatTextTest,
    ::testing::Values(
        // Plain numbers as NOAA writes them, with blanks and signs around them.
        FloatCase{"-71.003326468", '.', true}, FloatCase{"42", '.', true},
        FloatCase{"+1", '.', true}, FloatCase{"  1", '.', true}, FloatCase{"1  ", '.', true},
        FloatCase{" -1.5e3 ", '.', true}, FloatCase{"1.", '.', true}, FloatCase{".5", '.', true},
        FloatCase{"0001", '.', true},
        // The separator alone is a number (zero), with or without a sign or exponent.
        FloatCase{".", '.', true}, FloatCase{"-.", '.', true}, FloatCase{".E5", '.', true},
        // An exponent may have no digits.
        FloatCase{"1E", '.', true}, FloatCase{"1e-", '.', true}, FloatCase{"1E+", '.', true},
        // Nothing that is not a number.
        FloatCase{"", '.', false}, FloatCase{"   ", '.', false}, FloatCase{"-", '.', false},
        FloatCase{"+", '.', false}, FloatCase{"E5", '.', false}, FloatCase{"-E5", '.', false},
        FloatCase{"1 2", '.', false}, FloatCase{"1.2.3", '.', false}, FloatCase{"--1", '.', false},
        FloatCase{"+-1", '.', false}, FloatCase{"1E+-5", '.', false},
        FloatCase{"1e5.5", '.', false}, FloatCase{"0x1A", '.', false}, FloatCase{"inf", '.', false},
        FloatCase{"nan", '.', false}, FloatCase{"abc", '.', false}, FloatCase{"1,000", '.', false},
        FloatCase{"\t1", '.', false}, FloatCase{"1\xA0", '.', false},
        // Only the locale's separator counts.
        FloatCase{"1,5", '.', false}, FloatCase{"1,5", ',', true}, FloatCase{"1.5", ',', false},
        FloatCase{",", ',', true}, FloatCase{"-71.003326468", ',', false},
        // Exponent digits are read until they reach 500; one left over is refused.
        FloatCase{"1E499", '.', true}, FloatCase{"1E500", '.', true},
        FloatCase{"1E0000000000005", '.', true}, FloatCase{"1E5000", '.', false},
        FloatCase{"0E5000", '.', false}, FloatCase{"1E-5000", '.', false},
        FloatCase{"0E4999", '.', true},
        // Range of 80-bit extended precision: about 1.18973e4932; too small is fine.
        FloatCase{"1E400", '.', true}, FloatCase{"1E4932", '.', true},
        FloatCase{"-1E4932", '.', true}, FloatCase{"2E4932", '.', false},
        FloatCase{"1E4933", '.', false}, FloatCase{"1E4999", '.', false},
        FloatCase{"1E-4999", '.', true}, FloatCase{"10E4931", '.', true},
        FloatCase{"100E4931", '.', false}, FloatCase{"0.0001E4936", '.', true},
        FloatCase{"0000000001E4932", '.', true},
        // Largest finite value, and the halfway point above it that rounds to infinity.
        FloatCase{"1.18973149535723176502E4932", '.', true},
        FloatCase{"1.189731495357231765053E4932", '.', true},
        FloatCase{"1.1897314953572317650536E4932", '.', false},
        FloatCase{"1.18973149535723176506E4932", '.', false},
        FloatCase{"1189731495357231765.05E4914", '.', true}));

TEST(EConvertError, NamesTheTextInTheMessage) {
    const EConvertError error = EConvertError::NotAFloat("12,5");
    EXPECT_STREQ(error.what(), "'12,5' は浮動小数点数ではありません");
    EXPECT_EQ(error.fieldText(), "12,5");
}

}  // namespace
}  // namespace ostrivel
