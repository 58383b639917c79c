// Internal: writing, a double's decimal digits, as many as printf's rounding wants.
#ifndef NUMBER_TEXT_WRITING_H
#define NUMBER_TEXT_WRITING_H

#include <algorithm>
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

// Enough chunks of limb_digits decimal digits for the longest double's.
inline constexpr int decimal_capacity = (written_digits + limb_digits - 1) / limb_digits;

// The most bits the exact way's integer has: a significand times 5^s, s up to the least place's
// -least_place, or a whole number below 2^(max_normal_exponent + 1).
inline constexpr int exact_bits = [] {
    using format = binary_format<double>;
    const long long fives = log2_of_10.times(-format::least_place) + format::least_place + 1;
    return static_cast<int>(
        std::max<long long>(format::significand_bits + fives, format::max_normal_exponent + 1));
}();
static_assert(exact_bits == 2548, "53 + bits(5^1074), as Python's (5**1074).bit_length() + 53");

// What printf rounds a value to: `digits` significant digits (%e, %g), or, when `fixed`, the
// place `digits` after the point (%f).
struct rounding {
    bool fixed;
    std::int64_t digits;
};

// The digits of a finite v rounded as `to` asks, ties to even, in d, by one of four ways. The
// narrow one decides from a 64 × 64-bit product with a power of ten where the rounding wants at
// most max_fast_digits significant digits, or %f a value below 2^62 (and some up to 2^63), and
// the product is not too near a midpoint, and writes a whole number below 2^128 from its two
// words, and a larger one as a product with a power of two from a table in decimal; the wide
// one from a 64 × 192-bit product, up to some 50 digits; the deep one, for %e and %g, from a
// 64 × 448-bit product, up to some 127; each says whether it did. fast_digits tries the narrow
// way, then the wide one, then the deep one; before the wide one, it writes a fraction whose
// digits all end within those kept from its expansion, where that fits 128 bits, and leaves
// such a fraction to the exact way rather than to the deep one. The exact way decides every
// value, from an integer of exact_bits that holds what the rounding needs: the digits kept, at
// least one more, and whether any past them is not 0.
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
