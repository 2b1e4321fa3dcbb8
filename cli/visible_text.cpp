#include "visible_text.h"

namespace ostrivel::cli {
namespace {

constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kDelete = 0x7F;

bool isControl(unsigned char byte) {
    return byte < kFirstPrintable || byte == kDelete;
}

}  // namespace

std::string VisibleControlBytes(std::string_view text) {
    static constexpr char kHexDigits[] = "0123456789abcdef";
    std::string visible;
    visible.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (!isControl(byte)) {
            visible += c;
            continue;
        }
        visible += "\\x";
        visible += kHexDigits[byte >> 4];
        visible += kHexDigits[byte & 0x0F];
    }
    return visible;
}

}  // namespace ostrivel::cli
