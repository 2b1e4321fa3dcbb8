/*
 * Checks, case by case, what AppendPortableNumber adds to a string for a number field and its
 * decimal separator, and which texts IsJsonNumber accepts or refuses.
 */
#include "format/number_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace ostrivel {
namespace {

// What GeoJSON and BNA write of each text the number rule accepts.
TEST(PortableNumber, CopiesJsonNumbersAndWritesTheRestAsTheShortestDouble) {
    struct Case {
        const char* field;
        char separator;
        // Empty where the call must return false and append nothing.
        std::optional<std::string> written;
    };
    // 1E400 is refused as it overflows a double, yet 1E-400 is copied as it stands, being a JSON
    // number already. An exponent without digits is dropped: 1E gives 1.
    const std::vector<Case> cases = {
        {"-70.9966735332", '.', "-70.9966735332"},
        {"  41.5 ", '.', "41.5"},
        {"0", '.', "0"},
        {"-0.0", '.', "-0.0"},
        {"1E5", '.', "1E5"},
        {"2.5e-3", '.', "2.5e-3"},
        {"+5", '.', "5"},
        {".5", '.', "0.5"},
        {"5.", '.', "5"},
        {"007", '.', "7"},
        {"-.25", '.', "-0.25"},
        {"1E", '.', "1"},
        {"1e-", '.', "1"},
        {"1,5", ',', "1.5"},
        {"1E400", '.', std::nullopt},
        {"1E-400", '.', "1E-400"},
    };
    for (const Case& c : cases) {
        // The bracket shows that earlier text survives both an append and a refusal.
        std::string out = "[";
        const bool written = AppendPortableNumber(out, c.field, c.separator);
        EXPECT_EQ(written, c.written.has_value()) << c.field;
        EXPECT_EQ(out, written ? "[" + *c.written : "[") << c.field;
    }
}

TEST(IsJsonNumber, FollowsTheGrammarOfRfc8259) {
    for (const char* yes : {"0", "-0", "12", "1.5", "-1.5e+10", "1E5", "0.0"}) {
        EXPECT_TRUE(IsJsonNumber(yes)) << yes;
    }
    for (const char* no :
         {"", "-", "+1", "01", ".5", "5.", "1e", "1e+", "1,5", " 1", "1 ", "0x1"}) {
        EXPECT_FALSE(IsJsonNumber(no)) << no;
    }
}

}  // namespace
}  // namespace ostrivel
