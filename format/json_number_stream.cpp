/*
 * Reads a JSON number through a state machine, gathering the leading significant digits, the place
 * of the point and the exponent as the bytes come. A byte that cannot continue the number is
 * refused before any field changes, so completeness can still be asked of the bytes already taken.
 * The value becomes text only on request: the bytes themselves for a short number, a scaled
 * fraction for a long one.
 */
#include "json_number_stream.h"

namespace ostrivel {
namespace {

bool isDigit(char byte) {
    return byte >= '0' && byte <= '9';
}

}  // namespace

bool JsonNumberStream::take(char byte) {
    const bool isDigitByte = isDigit(byte);
    State next = state_;
    switch (state_) {
        case State::Start:
            next = byte == '-'   ? State::Minus
                   : byte == '0' ? State::Zero
                   : isDigitByte ? State::Whole
                                 : State::Start;
            if (next == State::Start) {
                return false;
            }
            negative_ = byte == '-';
            break;
        case State::Minus:
            if (!isDigitByte) {
                return false;
            }
            next = byte == '0' ? State::Zero : State::Whole;
            break;
        // After a leading zero only a point or an exponent may follow: 01 is refused at the 1,
        // leaving a complete 0.
        case State::Zero:
        case State::Whole:
        case State::Fraction:
            if (byte == '.' && state_ != State::Fraction) {
                next = State::Point;
            } else if (byte == 'e' || byte == 'E') {
                next = State::E;
            } else if (!isDigitByte || state_ == State::Zero) {
                return false;
            }
            break;
        case State::Point:
            if (!isDigitByte) {
                return false;
            }
            next = State::Fraction;
            break;
        case State::E:
            if (byte == '+' || byte == '-') {
                exponentNegative_ = byte == '-';
                next = State::ESign;
                break;
            }
            [[fallthrough]];
        case State::ESign:
        case State::Exponent:
            if (!isDigitByte) {
                return false;
            }
            next = State::Exponent;
            break;
    }
    // digit() goes by the state before this byte, so state_ must change only after it.
    if (isDigitByte) {
        digit(byte);
    }
    exponentSeen_ = exponentSeen_ || next == State::E;
    state_ = next;
    if (verbatim_.size() < kVerbatim) {
        verbatim_.push_back(byte);
    }
    ++length_;
    return true;
}

void JsonNumberStream::digit(char byte) {
    ++digitsSeen_;
    if (state_ == State::E || state_ == State::ESign || state_ == State::Exponent) {
        // Capped at each step, so a long run of exponent digits cannot overflow.
        exponent_ = std::min(exponent_ * 10 + (byte - '0'), kLargestExponent);
        return;
    }
    const bool fraction = state_ == State::Point || state_ == State::Fraction;
    if (digits_.empty() && byte == '0') {
        pointShift_ -= fraction ? 1 : 0;  // a zero ahead of the first significant digit
        return;
    }
    // 12.5 gives the digits 125 and a shift of 2, written as 0.125e2 if long; 0.005 gives 5 and
    // -2. Whole digits count even when they are dropped below.
    pointShift_ += fraction ? 0 : 1;
    if (digits_.size() < kKeptDigits) {
        digits_.push_back(byte);
    } else {
        dropped_ = dropped_ || byte != '0';
    }
}

bool JsonNumberStream::complete() const {
    return state_ == State::Zero || state_ == State::Whole || state_ == State::Fraction ||
           state_ == State::Exponent;
}

std::string JsonNumberStream::valueText() const {
    if (length_ <= kVerbatim) {
        return verbatim_;
    }
    std::string text = negative_ ? "-" : "";
    if (digits_.empty()) {
        return text + "0";
    }
    const std::int64_t exponent = pointShift_ + (exponentNegative_ ? -exponent_ : exponent_);
    text += "0.";
    text += digits_;
    // The 1 keeps a number slightly past halfway between two doubles from rounding as a tie.
    text += dropped_ ? "1" : "";
    text += 'e';
    text += std::to_string(exponent);
    return text;
}

}  // namespace ostrivel
