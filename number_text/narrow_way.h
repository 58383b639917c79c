// Internal: the narrow way, a double's digits from one 64-bit product with a power of ten, inline
// both in fast_digits, which tries it first, and in the tests, which set it alone against the
// exact way.
#ifndef NUMBER_TEXT_NARROW_WAY_H
#define NUMBER_TEXT_NARROW_WAY_H

#include <cassert>
#include <cstdint>

#include "machine_integers.h"
#include "power_table.h"
#include "rounded_digits.h"
#include "rounding.h"
#include "scaled_product.h"
#include "writing.h"

namespace number_text::detail {

// round(x × 10^scale), ties to even, x = significand × 2^place, significand not 0, min_scale
// <= scale <= max_scale, from the product with 10^scale's 64-bit significand, whose high word
// has its top bit at 63 or 62; undecided where the high word has no bit below the units, as for
// every value from 2^63 up and for those from 2^62 up where the top bit is 62, or where a
// midpoint lies within the product's error and the value is not that midpoint; an undecided
// value is the value's floor where the high word has bits below the units, and else 0. An
// exact power decides everything else, with
// or without a tie. Only `fixed` meets a value below one unit, or from 2^62 up: %e and %g
// scale to 10^(digits - 1) or more, below 10^18.
template <bool fixed>
rounded scaled(double_parts x, std::int64_t scale)
{
    const int zeros = leading_zeros(x.significand);
    const scaled_product s =
        times_power(x.significand << zeros, x.place - zeros, power_of_ten(static_cast<int>(scale)));
    const int shift = -s.place;  // the high word's bits below the units place
    assert(fixed || (shift >= 1 && shift <= 63));
    if (fixed && shift < 1)
        return {0, false};
    // The value, below 2^64 of the high word's units, is then below half a unit.
    if (fixed && shift > 64)
        return {0, true};
    const std::uint64_t high = s.product.high, low = s.product.low;
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    const bool below_one = fixed && shift == 64;
    const std::uint64_t rest = below_one ? high : high & ((half << 1) - 1);
    const std::uint64_t kept = below_one ? 0 : high >> shift;
    if (s.exact)  // the value is high and low: above the midpoint, on it, or below
        return {kept + (rest > half || (rest == half && (low != 0 || (kept & 1) != 0)) ? 1 : 0),
                true};
    // The value lies above high and low, and below them by less than one of high's units.
    if (rest >= half)
        return {kept + 1, true};
    if (rest + 1 + (low != 0 ? 1 : 0) <= half)
        return {kept, true};
    // rest is half - 1 and low is not 0: the midpoint lies within the error.
    if (is_tie(x, scale))
        return {kept + (kept & 1), true};
    return {kept, false};
}

// %f's digits, `precision` after the point, of a fraction x from a 64-bit product where they
// decide: x × 10^precision rounded, for a precision up to max_scale.
bool fixed_digits(double_parts x, std::int64_t precision, scientific_digits& d);

// %e's and %g's `digits` significant digits of x from a 64-bit product where they decide.
[[gnu::always_inline]] inline bool scientific_narrow_digits(double_parts x, int top,
                                                            std::int64_t digits,
                                                            scientific_digits& d)
{
    const int k = floor_log10_pow2(top);
    const std::uint64_t limit = powers<10, std::uint64_t>::of(static_cast<int>(digits));
    std::int64_t scale = digits - 1 - k;
    rounded n = scaled<false>(x, scale);
    // Where what was kept is already 10^digits or more, decided or not, the place is k + 1:
    // one digit fewer after it.
    if (n.value > limit || (!n.decided && n.value == limit)) {
        --scale;
        n = scaled<false>(x, scale);
    }
    if (!n.decided)
        return false;
    // n.value lies in [10^(digits - 1), 10^digits].
    set_digits<true>(d, n.value, static_cast<int>(digits) + (n.value == limit ? 1 : 0), -scale);
    return true;
}

}  // namespace number_text::detail

#endif
