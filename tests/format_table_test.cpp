// The formats' table as the run and the command line ask it: what an input reads as, what a
// name or --to asks for.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "format/formats.h"

namespace {

using ostrivel::Format;

TEST(FormatTable, RecognisesAnInputByItsNameThenItsFirstByte) {
    struct Case {
        const char* path = "";
        std::optional<char> first;
        Format format = Format::Mapgen;
    };
    const Case cases[] = {
        {"coast.geojson", '#', Format::GeoJson},  // the name wins: the run says what is wrong
        {"COAST.JSON", std::nullopt, Format::GeoJson},
        {"coast.txt", '{', Format::GeoJson},
        {"/dev/fd/63", '{', Format::GeoJson},
        {"", '{', Format::GeoJson},  // standard input
        {"coast.dat", '{', Format::Mapgen},
        {"coast.txt", '#', Format::Mapgen},
        {"empty", std::nullopt, Format::Mapgen},
        {"coast.bna", '"', Format::Mapgen},  // BNA is written only
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ostrivel::InputFormatOf(c.path, c.first), c.format) << c.path;
    }
}

TEST(FormatTable, EachFormatIsNamedAndWrittenByItsOwnFacts) {
    for (const ostrivel::FormatFacts& facts : ostrivel::Formats()) {
        EXPECT_EQ(&ostrivel::FactsOf(facts.format), &facts);
        EXPECT_EQ(ostrivel::FormatNamed(facts.name), facts.format);
        for (const std::string_view extension : facts.extensions) {
            EXPECT_EQ(ostrivel::FormatOfFileName("a/b" + std::string(extension)), facts.format);
        }
        EXPECT_EQ(ostrivel::FormatOfFileName(facts.outputName), facts.format);
        EXPECT_EQ(facts.sink == nullptr, facts.format == Format::Mapgen);
    }
    EXPECT_EQ(ostrivel::FormatNamed("shp"), std::nullopt);
    EXPECT_EQ(ostrivel::FormatOfFileName("coast.shp"), std::nullopt);
    EXPECT_EQ(ostrivel::DecimalSeparatorOf(Format::GeoJson, ','), '.');
    EXPECT_EQ(ostrivel::DecimalSeparatorOf(Format::Mapgen, ','), ',');
}

}  // namespace
