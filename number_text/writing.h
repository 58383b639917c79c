// Internal: writing, a double's decimal digits, as many as printf's rounding wants.
#ifndef NUMBER_TEXT_WRITING_H
#define NUMBER_TEXT_WRITING_H

#include <algorithm>
#include <cstdint>

#include "binary_format.h"
#include "decimal.h"
#include "logarithms.h"
#include "powers.h"

namespace number_text::detail {

// No double has more significant digits than one below 2^53 at the least subnormal's place.
inline constexpr int written_digits = binary_format<double>::value_digits;
static_assert(written_digits == 767, "as many as (2^53 - 1) × 5^1074 has");
// Room for those, and for the exact way's last chunk of limb_digits to run past them.
using scientific_digits = decimal<written_digits + limb_digits - 1>;

// What printf rounds a value to: `digits` significant digits (%e, %g), or, when `fixed`, the
// place `digits` after the point (%f).
struct rounding {
    bool fixed;
    std::int64_t digits;
};

// The digits of a finite v rounded as `to` asks, ties to even, in d. fast_digits tries the ways
// that decide most values in machine words, the cheapest first, as its table in digits.cpp
// says, and says whether one did. exact_digits decides every value, by multiplication alone in
// integers of fixed size: the digits kept, then those the rounding needs, and whether any past
// them is not 0.
bool fast_digits(double v, rounding to, scientific_digits& d);
void exact_digits(double v, rounding to, scientific_digits& d);

// The most significant digits the narrow way gives: the rounded value, and 10 times it before
// the first digit's place is known, fit 64 bits with bits to spare below.
inline constexpr int max_narrow_digits = 17;

// Rounds d to its first `keep` digits, ties to even. keep <= 0 asks for a rounding to a power
// of ten above the first digit: the result is then zero or 1 × 10^(first_place() + 1).
void round_digits(scientific_digits& d, std::int64_t keep);

}  // namespace number_text::detail

#endif
