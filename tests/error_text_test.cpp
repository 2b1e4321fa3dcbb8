/*
 * Checks that WithFullStop decides by the end of the message alone and leaves an empty message
 * empty.
 */
#include "form/error_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ostrivel {
namespace {

TEST(WithFullStop, AddsAFullStopAfterACharacterAboveIt) {
    struct Case {
        std::string message;
        std::string shown;
    };
    // The comma, hyphen and space sort below '.', so nothing is added after them; endings outside
    // ASCII count as above it.
    const std::vector<Case> cases = {
        {"", ""},
        {"Disk full", "Disk full."},
        {"line 12", "line 12."},
        {"Done.", "Done."},
        {"a,", "a,"},
        {"a-", "a-"},
        {"a ", "a "},
        {"a/", "a/."},  // '/' is above '.'
        {"ありません", "ありません."},
        {"ありません。", "ありません。."},
        {"café", "café."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WithFullStop(c.message), c.shown) << c.message;
    }
}

}  // namespace
}  // namespace ostrivel
