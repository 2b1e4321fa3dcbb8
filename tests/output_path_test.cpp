/*
 * Checks the output path OutputPathFor derives from an input path under Posix, Windows and code
 * page 932 rules.
 */
#include "conversion/output_path.h"

#include <gtest/gtest.h>

namespace ostrivel {
namespace {

TEST(OutputPathFor, PutsCoastlineDatInTheInputsFolder) {
    EXPECT_EQ(OutputPathFor("/maps/east.dat", PathSyntax::Posix()), "/maps/coastline.dat");
    // A root folder keeps its own slash and gains another.
    EXPECT_EQ(OutputPathFor("/east.dat", PathSyntax::Posix()), "//coastline.dat");
    EXPECT_EQ(OutputPathFor("C:\\maps\\east.dat", PathSyntax::Windows()),
              "C:\\maps\\coastline.dat");
    EXPECT_EQ(OutputPathFor("C:\\east.dat", PathSyntax::Windows()), "C:\\\\coastline.dat");
    // The 0x5C after 0x95 is half a character, not a separator.
    EXPECT_EQ(
        OutputPathFor("C:\\\x95\x5C\\\x95\x5C.dat", PathSyntax::Windows(IsCodePage932LeadByte)),
        "C:\\\x95\x5C\\coastline.dat");
}

}  // namespace
}  // namespace ostrivel
