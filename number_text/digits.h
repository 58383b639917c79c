// Internal: the exact decimal digits of a double, as many as are wanted, and their rounding.
#ifndef NUMBER_TEXT_DIGITS_H
#define NUMBER_TEXT_DIGITS_H

#include <cstdint>
#include <limits>

#include "digit_bound.h"

namespace number_text::detail {

static_assert(std::numeric_limits<double>::is_iec559, "doubles are IEEE 754 binary64");

// No double has more significant digits than one below 2^53 at the least subnormal's place,
// 2^-1074: 767.
inline constexpr int max_double_digits =
    most_digits(std::numeric_limits<double>::digits,
                std::numeric_limits<double>::digits - std::numeric_limits<double>::min_exponent);
static_assert(max_double_digits == 767, "as many as (2^53 - 1) × 5^1074 has");

// value = (digit[0] . digit[1] ... digit[count-1] + ε) × 10^exponent, digits as characters, the
// last one not '0'; ε lies in (0, 10^-(count-1)) when `inexact`, else is 0. Zero has no digits
// and exponent 0.
struct scientific_digits {
    int count = 0;
    int exponent = 0;
    bool inexact = false;
    char digit[max_double_digits];

    // The digit standing i places after the first, '0' beyond either end.
    char at(std::int64_t i) const { return i >= 0 && i < count ? digit[i] : '0'; }
};

// The exact decimal value of |v|, for a finite v, from which its digits are taken.
class exact_decimal {
public:
    static constexpr int limb_digits = 9;  // decimal digits a limb holds, base 10^limb_digits

    explicit exact_decimal(double v);

    // The decimal exponent of the first significant digit; 0 for zero.
    int exponent() const;

    // The first `wanted` significant digits, at least one, and whether any later one is not 0.
    void digits(scientific_digits& d, std::int64_t wanted) const;

private:
    static constexpr int capacity = (max_double_digits + limb_digits - 1) / limb_digits;

    void multiply(std::uint32_t m);
    void push(std::uint32_t v);
    int top_digits() const;  // of the most significant limb

    std::uint32_t limb_[capacity];  // least significant first; only [0, size_) is ever read
    int size_ = 0;
    int shift_ = 0;  // value = limbs × 10^shift_
};

// Rounds d to its first `keep` digits, ties to even. keep <= 0 asks for a rounding to a power
// of ten above the first digit: the result is then zero or 1 × 10^(exponent + 1).
void round_digits(scientific_digits& d, std::int64_t keep);

}  // namespace number_text::detail

#endif
