#include "visible_text.h"

#include "platform/utf8.h"

namespace ostrivel::cli {
namespace {

constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kDelete = 0x7F;
constexpr unsigned char kFirstNonAscii = 0x80;
// C1 controls: 0x9B alone is CSI on a terminal that takes 8-bit controls.
constexpr char32_t kFirstC1 = 0x80;
constexpr char32_t kLastC1 = 0x9F;

bool isC0OrDelete(unsigned char byte) {
    return byte < kFirstPrintable || byte == kDelete;
}

bool isC1(char32_t codePoint) {
    return codePoint >= kFirstC1 && codePoint <= kLastC1;
}

void appendEscaped(std::string& visible, std::string_view bytes) {
    static constexpr char kHexDigits[] = "0123456789abcdef";
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        visible += "\\x";
        visible += kHexDigits[byte >> 4];
        visible += kHexDigits[byte & 0x0F];
    }
}

void appendShown(std::string& visible, std::string_view bytes, bool escaped) {
    if (escaped) {
        appendEscaped(visible, bytes);
    } else {
        visible.append(bytes);
    }
}

}  // namespace

std::string VisibleControlBytes(std::string_view text) {
    std::string visible;
    visible.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < kFirstNonAscii) {
            appendShown(visible, text.substr(at, 1), isC0OrDelete(byte));
            ++at;
            continue;
        }
        const Utf8Character character = Utf8CharacterAt(text, at);
        const std::size_t length = character.length == 0 ? 1 : character.length;
        // A byte outside valid UTF-8 is shown as it stands unless a terminal could take it
        // for a C1 control; the C1 characters themselves are spelt out.
        const bool control = character.length == 0 ? isC1(byte) : isC1(character.codePoint);
        appendShown(visible, text.substr(at, length), control);
        at += length;
    }
    return visible;
}

}  // namespace ostrivel::cli
