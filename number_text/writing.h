// Internal: writing, a double's decimal digits, as many as printf's rounding wants.
#ifndef NUMBER_TEXT_WRITING_H
#define NUMBER_TEXT_WRITING_H

#include <cstdint>

#include "binary_format.h"
#include "decimal.h"
#include "fixed_integer.h"
#include "logarithms.h"
#include "powers.h"

namespace number_text::detail {

// No double has more significant digits than one below 2^53 at the least subnormal's place.
inline constexpr int written_digits = binary_format<double>::value_digits;
static_assert(written_digits == 767, "as many as (2^53 - 1) × 5^1074 has");
using scientific_digits = decimal<written_digits>;

// Enough limbs of limb_digits decimal digits for the longest double's.
inline constexpr int decimal_capacity = (written_digits + limb_digits - 1) / limb_digits;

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
// of ten above the first digit: the result is then zero or 1 × 10^(first_place() + 1).
void round_digits(scientific_digits& d, std::int64_t keep);

}  // namespace number_text::detail

#endif
