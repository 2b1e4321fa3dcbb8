#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <optional>
#include <string>

#include "preview/coordinate_text.h"
#include "scan/plain_decimal.h"

namespace ostrivel::preview {
namespace {

struct CoordinateCase {
    std::string field;
    char separator;
    std::optional<std::int64_t> units;  // millionths of a degree; none: left out of the picture
};

// The field in a buffer with room to read whole words past it, as the picture has. The fast
// way also gives where the separator is, which must be the field's own or none.
std::optional<std::int64_t> read(const CoordinateCase& c, bool knownPlain) {
    std::array<char, 128> buffer{};
    std::memcpy(buffer.data(), c.field.data(), c.field.size());
    const std::string_view field(buffer.data(), c.field.size());
    std::int64_t units = 0;
    if (!knownPlain) {
        return MicroDegrees(field, c.separator, units) ? std::optional(units) : std::nullopt;
    }
    std::size_t separatorAt = 0;
    const bool placed =
        coordinate_detail::knownPlainMicroDegrees(field, c.separator, units, separatorAt);
    EXPECT_TRUE(separatorAt == std::string_view::npos || separatorAt == field.find(c.separator))
        << c.field;
    return placed ? std::optional(units) : std::nullopt;
}

// Every form the number rule accepts, read to a millionth of a degree; the fast way for plain
// decimals gives the same as the general way.
TEST(PreviewCoordinates, ReadsEveryNumberFormToAMillionthOfADegree) {
    const CoordinateCase cases[] = {
        {"-70.0125254126", '.', -70012525},
        {"41.5", '.', 41500000},
        {"7", '.', 7000000},
        {"-180", '.', -180000000},
        {"+1.", '.', 1000000},
        {".5", '.', 500000},
        {"-.000001", '.', -1},
        {"0.0000009", '.', 0},  // digits past the sixth are cut off
        {"12345678.25", '.', 12345678250000},
        {"123456789.5", '.', 123456789500000},
        {"1,5", ',', 1500000},
        {"1.5", ',', std::nullopt},  // not a number there, never handed over; left out
        {" 1.5 ", '.', 1500000},
        {"1E4", '.', 10000000000},
        {"-2.5e-1", '.', -250000},
        {"1E", '.', 1000000},  // an exponent without digits means none, as the number rule says
        {"-3e+", '.', -3000000},
        {"1E400", '.', std::nullopt},  // beyond a double
        {"2e9", '.', std::nullopt},    // beyond a billion degrees
    };
    for (const CoordinateCase& c : cases) {
        EXPECT_EQ(read(c, false), c.units) << c.field;
        if (scan::IsPlainDecimal(c.field, c.separator) && c.field.size() <= 17) {
            EXPECT_EQ(read(c, true), c.units) << c.field << " read as a known plain decimal";
        }
    }
}

}  // namespace
}  // namespace ostrivel::preview
