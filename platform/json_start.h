#pragma once

#include <cstddef>
#include <string_view>

namespace ostrivel {

// JSON's white space (RFC 8259): space, TAB, LF and CR.
inline bool IsJsonWhiteSpace(char byte) {
    return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r';
}

// The UTF-8 byte order mark that some tools write before a text; JSON's readers may pass it over.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Told a text's bytes from its start, one at a time: whether each is the first that counts,
// neither white space nor part of a byte order mark at the start.
class FirstByteThatCounts {
public:
    bool isIt(char byte) {
        const std::size_t at = seen_++;
        const bool mark = at < kByteOrderMark.size() && byte == kByteOrderMark[at];
        return !mark && !IsJsonWhiteSpace(byte);
    }

private:
    std::size_t seen_ = 0;
};

}  // namespace ostrivel
