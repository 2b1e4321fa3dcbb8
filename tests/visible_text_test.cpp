#include "cli/visible_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ostrivel::cli {
namespace {

TEST(VisibleControlBytes, SpellsOutControlBytesAndKeepsTheRest) {
    struct Case {
        std::string text;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"plain 1.5, -70", "plain 1.5, -70"},
        {"'\x1b[2K\x1b[Gok'", "'\\x1b[2K\\x1b[Gok'"},
        {std::string("a\0b\r\n\x7f", 6), "a\\x00b\\x0d\\x0a\\x7f"},
        {"'表' は浮動小数点数ではありません", "'表' は浮動小数点数ではありません"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VisibleControlBytes(c.text), c.shown);
    }
}

}  // namespace
}  // namespace ostrivel::cli
