/*
 * Finds the last UTF-8 character by stepping back over continuation bytes.
 */
#include "error_text.h"

namespace ostrivel {
namespace {

bool isContinuationByte(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

}  // namespace

std::string WithFullStop(const std::string& message) {
    std::size_t last = message.size();
    while (last > 0) {
        --last;
        if (!isContinuationByte(static_cast<unsigned char>(message[last]))) {
            break;
        }
    }
    // Unsigned, a lead byte such as 0xE3 compares above '.'; as a signed char it would be
    // negative.
    if (message.empty() || static_cast<unsigned char>(message[last]) <= '.') {
        return message;
    }
    return message + ".";
}

}  // namespace ostrivel
