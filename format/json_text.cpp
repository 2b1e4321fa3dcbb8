/*
 * Builds JSON text from raw bytes and doubles. Strings are walked a character at a time: ASCII
 * goes through the escapes, longer UTF-8 characters are copied whole, and bytes that form no
 * character are replaced.
 */
#include "json_text.h"

#include <charconv>
#include <cmath>

#include "platform/utf8.h"

namespace ostrivel {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

void appendAscii(std::string& json, char c) {
    switch (c) {
        case '"':
            json += "\\\"";
            return;
        case '\\':
            json += "\\\\";
            return;
        case '\n':
            json += "\\n";
            return;
        case '\t':
            json += "\\t";
            return;
        default:
            break;
    }
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20) {
        json += "\\u00";
        json += kHexDigits[byte >> 4];
        json += kHexDigits[byte & 0x0F];
        return;
    }
    json += c;
}

}  // namespace

std::string JsonString(std::string_view text) {
    std::string json = "\"";
    for (std::size_t at = 0; at < text.size();) {
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            appendAscii(json, text[at++]);
            continue;
        }
        const Utf8Character character = Utf8CharacterAt(text, at);
        // Only one byte is skipped, so a valid character right after a bad byte is still found.
        if (character.length == 0) {
            json += "\\ufffd";
            ++at;
            continue;
        }
        json.append(text.substr(at, character.length));
        at += character.length;
    }
    return json + "\"";
}

std::string JsonNumber(double value) {
    if (!std::isfinite(value)) {
        return "null";
    }
    // The shortest form of a double takes at most 24 characters, so 32 are enough.
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : "null";
}

}  // namespace ostrivel
