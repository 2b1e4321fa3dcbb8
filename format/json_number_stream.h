#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ostrivel {

// A JSON number (RFC 8259) read a byte at a time, across any number of refills, in a few
// hundred bytes whatever its length: whether the grammar goes on with each byte, and a text of
// its value short enough to read. A number up to kVerbatim bytes is that text itself; a longer
// one is its first kKeptDigits significant digits, a 1 after them when any digit dropped is
// not 0, and the exponent that puts the point back: enough to round to the same double.
class JsonNumberStream {
public:
    static constexpr std::size_t kVerbatim = 64;

    // Takes the next byte; false when it cannot go on the number, which then ends before it.
    bool take(char byte);
    // Whether what was taken is a whole number of the grammar.
    bool complete() const;
    // Whether it could lie beyond a double's range: an exponent, or many digits.
    bool mayOverflow() const { return exponentSeen_ || digitsSeen_ >= kSafeDigits; }
    // Its first bytes, as messages quote it (at most kVerbatim); all of it when whole().
    const std::string& start() const { return verbatim_; }
    bool whole() const { return length_ <= kVerbatim; }
    // A text of its value, for the measure's reader.
    std::string valueText() const;

private:
    enum class State : std::uint8_t {
        Start,
        Minus,
        Zero,
        Whole,
        Point,
        Fraction,
        E,
        ESign,
        Exponent
    };
    static constexpr std::size_t kKeptDigits = 800;
    static constexpr std::size_t kSafeDigits = 300;
    static constexpr std::int64_t kLargestExponent = 1000000000;

    void digit(char byte);

    State state_ = State::Start;
    std::string verbatim_;
    std::size_t length_ = 0;
    bool negative_ = false;
    std::string digits_;  // significant, at most kKeptDigits
    bool dropped_ = false;
    std::int64_t pointShift_ = 0;  // where the point stands after digits_'s first
    std::size_t digitsSeen_ = 0;
    bool exponentSeen_ = false;
    bool exponentNegative_ = false;
    std::int64_t exponent_ = 0;
};

}  // namespace ostrivel
