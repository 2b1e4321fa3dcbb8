#pragma once

#include <bit>
#include <cstdint>
#include <string_view>

#include "scan/byte_words.h"

namespace ostrivel::preview {

// A way past reading the value of a point that would not be drawn anyway. Plain decimals that
// agree in every byte through the k-th digit after the separator differ by less than 10^-k
// degrees. So, given a reference point whose value was read, a point whose fields agree so with
// the reference's, where the reference is closer to the vertex drawn last than a pixel less
// that difference, is closer than a pixel to that vertex too, and is left out unread.
class TextShortcut {
public:
    // Forgets the reference: the next point is read.
    void clear() { usable_ = false; }

    // Takes a plain point whose value was read as the reference, with the places of the
    // separators in its fields (std::string_view::npos for none). `gapX` and `gapY` are its
    // distances to the vertex drawn last, `pixelX` and `pixelY` the pixel, all in millionths
    // of a degree. 16 bytes from the start of each field must be readable.
    void take(std::string_view first, std::size_t firstSeparator, std::string_view last,
              std::size_t lastSeparator, std::int64_t gapX, std::int64_t gapY, std::int64_t pixelX,
              std::int64_t pixelY) {
        usable_ = first_.take(first, firstSeparator, gapX, pixelX) &&
                  last_.take(last, lastSeparator, gapY, pixelY);
    }

    // Whether a plain point with these fields (each followed by a byte that is no digit, and by
    // 16 readable bytes from its start) is closer than a pixel to the vertex drawn last.
    bool skips(const char* first, const char* last) const {
        return usable_ && first_.agrees(first) && last_.agrees(last);
    }

private:
    // One field of the reference: the bytes that must agree, as two words and their masks.
    struct Prefix {
        std::uint64_t low = 0;
        std::uint64_t high = 0;
        std::uint64_t lowMask = 0;
        std::uint64_t highMask = 0;

        bool take(std::string_view field, std::size_t separatorAt, std::int64_t gap,
                  std::int64_t pixel);
        bool agrees(const char* field) const {
            return (((scan::Load(field) ^ low) & lowMask) |
                    ((scan::Load(field + 8) ^ high) & highMask)) == 0;
        }
    };

    Prefix first_;
    Prefix last_;
    bool usable_ = false;
};

}  // namespace ostrivel::preview
