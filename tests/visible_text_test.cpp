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
        // C1 controls: as UTF-8 characters, and as bytes outside UTF-8 (0x9B is CSI).
        {"a\xc2\x80"
         "b\xc2\x9f",
         "a\\xc2\\x80b\\xc2\\x9f"},
        {"\x9b"
         "2K",
         "\\x9b2K"},
        {"caf\xe9 \x85", "caf\xe9 \\x85"},
        // Valid characters whose later bytes lie in 0x80 to 0x9F stay whole.
        {"\xc2\xa0 \xe3\x81\x82 \xf0\x9f\x98\x80", "\xc2\xa0 \xe3\x81\x82 \xf0\x9f\x98\x80"},
        // An overlong or surrogate form is no character: its C1-range bytes are spelt out.
        {"\xe0\x80\xaf \xed\xa0\x80", "\xe0\\x80\xaf \xed\xa0\\x80"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VisibleControlBytes(c.text), c.shown);
    }
}

}  // namespace
}  // namespace ostrivel::cli
