// Internal: the exact decimal digits of a double, and their rounding.
#ifndef NUMBER_TEXT_DIGITS_H
#define NUMBER_TEXT_DIGITS_H

#include <cstdint>

namespace number_text::detail {

// No double has more significant digits than (2^53 - 1) × 2^-1074, whose 767 are those of
// (2^53 - 1) × 5^1074 < 10^767.
inline constexpr int max_double_digits = 767;

// value = digit[0] . digit[1] ... digit[count-1] × 10^exponent, digits as characters, the last
// one not '0'. Zero has no digits and exponent 0.
struct digits {
    int count = 0;
    int exponent = 0;
    char digit[max_double_digits];

    // The digit standing i places after the first, '0' beyond either end.
    char at(std::int64_t i) const { return i >= 0 && i < count ? digit[i] : '0'; }
};

// The exact digits of |v|; v is finite.
void exact_digits(double v, digits& d);

// Rounds d to its first `keep` digits, ties to even. keep <= 0 asks for a rounding to a power
// of ten above the first digit: the result is then zero or 1 × 10^(exponent + 1).
void round_digits(digits& d, std::int64_t keep);

}  // namespace number_text::detail

#endif
