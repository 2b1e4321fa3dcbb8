#pragma once

// Dropping the CR bytes of text written on Windows, as the text reader does for every run
// that has any.

#include <bit>
#include <cstddef>
#include <cstring>

#include "simd_build.h"

#if defined(OSTRIVEL_SCAN_SSE2)
#include <emmintrin.h>
#endif

namespace ostrivel::scan {

inline constexpr char kCarriageReturn = '\r';

#if !defined(OSTRIVEL_SCAN_SSE2)
// Removes every CR from [data, data + size) in place; returns the new size.
inline std::size_t DropCarriageReturnsInPlace(char* data, std::size_t size) {
    char* const end = data + size;
    char* out = static_cast<char*>(std::memchr(data, kCarriageReturn, size));
    if (out == nullptr) {
        return size;
    }
    for (const char* in = out + 1; in < end;) {
        const char* next = static_cast<const char*>(
            std::memchr(in, kCarriageReturn, static_cast<std::size_t>(end - in)));
        const char* stop = next != nullptr ? next : end;
        const auto length = static_cast<std::size_t>(stop - in);
        std::memmove(out, in, length);
        out += length;
        in = stop + 1;
    }
    return static_cast<std::size_t>(out - data);
}
#endif

#if defined(OSTRIVEL_SCAN_SSE2)
// Copies [in, in + size) to `out` without its CR bytes, 16 bytes at a time; returns the size
// copied. Reads and writes whole chunks, so 16 bytes past either end must be there.
inline std::size_t CopyWithoutCarriageReturns(const char* in, std::size_t size, char* out) {
    const char* const end = in + size;
    char* const start = out;
    const __m128i carriageReturn = _mm_set1_epi8(kCarriageReturn);
    while (in < end) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), chunk);
        auto marks =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, carriageReturn)));
        if (end - in < 16) {
            marks &= (1u << (end - in)) - 1;
        }
        if (marks == 0) {
            in += 16;
            out += 16;
            continue;
        }
        // The bytes before the CR are in place; go on just past it.
        const int before = std::countr_zero(marks);
        in += before + 1;
        out += before;
    }
    // The last chunk may have run past the end, as far on both sides.
    return static_cast<std::size_t>(out - start) - static_cast<std::size_t>(in - end);
}
#endif

}  // namespace ostrivel::scan
