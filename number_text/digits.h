// Internal: the exact decimal digits of a double, as many as are wanted, and their rounding.
#ifndef NUMBER_TEXT_DIGITS_H
#define NUMBER_TEXT_DIGITS_H

#include <cstdint>

#include "binary_format.h"
#include "fixed_integer.h"
#include "logarithms.h"
#include "powers.h"

namespace number_text::detail {

// No double has more significant digits than one below 2^53 at the least subnormal's place,
// 2^-1074: 767.
inline constexpr int max_double_digits =
    most_digits(binary_format<double>::significand_bits, -binary_format<double>::least_place);
static_assert(max_double_digits == 767, "as many as (2^53 - 1) × 5^1074 has");

// value = (digit[0] . digit[1] ... digit[count-1] + ε) × 10^first_place: digits as characters,
// the first standing at the decimal place `first_place`, the last one not '0'. ε lies in
// (0, 10^-(count-1)) when `inexact`, else is 0. The place is the first digit's because that is
// the one printf's layouts are decided by. Zero has no digits and place 0.
struct scientific_digits {
    int count = 0;
    int first_place = 0;
    bool inexact = false;
    char digit[max_double_digits];

    // The digit standing i places after the first, '0' beyond either end.
    char at(std::int64_t i) const { return i >= 0 && i < count ? digit[i] : '0'; }
};

// Limbs of nine decimal digits: the largest power of ten that fits one.
inline constexpr int limb_digits = powers<10>::largest;
inline constexpr int decimal_capacity = (max_double_digits + limb_digits - 1) / limb_digits;

// The exact decimal value of |v|, for a finite v, from which its digits are taken.
class exact_decimal {
public:
    explicit exact_decimal(double v);

    // The decimal place of the first significant digit; 0 for zero.
    int first_place() const;

    // The first `wanted` significant digits, at least one, and whether any later one is not 0.
    void digits(scientific_digits& d, std::int64_t wanted) const;

private:
    fixed_integer<powers<10>::of(limb_digits), decimal_capacity> limbs_;
    int shift_ = 0;  // value = limbs_ × 10^shift_
};

// What printf rounds a value to: `digits` significant digits (%e, %g), or, when `fixed`, the
// place `digits` after the point (%f).
struct rounding {
    bool fixed;
    std::int64_t digits;
};

// The digits of a finite v rounded as `to` asks, ties to even, in d, by one of two ways. The fast
// one decides from a 64 × 64-bit product with a power of ten where the rounding wants at most
// max_fast_digits significant digits and the product is not too near a midpoint, and says
// whether it did; the exact one decides every value, from exact_decimal.
bool fast_digits(double v, rounding to, scientific_digits& d);
void exact_digits(double v, rounding to, scientific_digits& d);

// The most significant digits the fast way gives: the rounded value, and 10 times it before
// the first digit's place is known, fit 64 bits with bits to spare below.
inline constexpr int max_fast_digits = 17;

// Rounds d to its first `keep` digits, ties to even. keep <= 0 asks for a rounding to a power
// of ten above the first digit: the result is then zero or 1 × 10^(first_place + 1).
void round_digits(scientific_digits& d, std::int64_t keep);

}  // namespace number_text::detail

#endif
