// Internal: the narrow way, a double's digits from one 64-bit product with a power of ten, inline
// both in fast_digits, which tries it first, and in the tests, which set it alone against the
// exact way, as they do the wide way, whose entry is here too, with what it shares with the deep
// way (deep_way.h).
#ifndef NUMBER_TEXT_NARROW_WAY_H
#define NUMBER_TEXT_NARROW_WAY_H

#include <cassert>
#include <cstdint>

#include "binary_format.h"
#include "machine_integers.h"
#include "power_table.h"
#include "rounding.h"
#include "scaled_product.h"
#include "writing.h"

namespace number_text::detail {

using double_parts = binary_format<double>::parts;

// Whether x × 10^scale is a midpoint between integers.
bool is_tie(double_parts x, std::int64_t scale);

// round(x × 10^scale), ties to even, x = significand × 2^place, significand not 0, min_scale
// <= scale <= max_scale, from the product with 10^scale's 64-bit significand, whose high word
// has its top bit at 63 or 62; undecided where the high word has no bit below the units, as for
// every value from 2^63 up and for those from 2^62 up where the top bit is 62, or where a
// midpoint lies within the product's error and the value is not that midpoint; an undecided
// value is what was kept, the value's floor. An exact power decides everything else, with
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

// Writes the n lowest decimal digits of v into out, for the paths that %g does not take.
void put_long_digits(std::uint64_t v, char* out, int n);

// Rounds the long ways' digits in d, the last at place -scale, by the value's rest past them, of
// which `high` is the first word, in units of 2^-64 of the last digit's, and which lies below
// the value's by less than 1 + error of those units: up above the midpoint, down where the error
// leaves it below, to even where x × 10^scale is a tie; undecided where the midpoint lies within
// the error and is not the value. A rest whose first word is the midpoint's, 2^63, and which has
// a bit set below it, comes as high = 2^63 + 1, above the midpoint. In six arguments, all in
// registers, so that the ways end in a jump to it.
bool round_rest(double_parts x, std::int64_t scale, std::uint64_t high, std::uint64_t error,
                scientific_digits& d);

// Writes a long way's whole part, 1 to 19, the value's first digit or two, as d's first digits.
inline void put_whole(std::uint64_t whole, scientific_digits& d)
{
    d.count = 0;
    if (whole >= 10)  // below 20
        d.digit[d.count++] = '1';
    d.digit[d.count++] = static_cast<char>('0' + (whole >= 10 ? whole - 10 : whole));
}

// d = n × 10^place, n not 0 and of `count` digits, without its trailing zeros. %g's path writes
// the digits inline, 32 bits at a time where they fit; the others through put_long_digits.
template <bool inline_digits>
[[gnu::always_inline]] inline void set_digits(scientific_digits& d, std::uint64_t n, int count,
                                              std::int64_t place)
{
    for (; n % 10 == 0; n /= 10, ++place)
        --count;
    d.count = count;
    d.last_place = place;
    if constexpr (!inline_digits)
        put_long_digits(n, d.digit, count);
    else if (n <= UINT32_MAX)  // as most are: 32-bit divisions are the cheaper
        put_digits(static_cast<std::uint32_t>(n), d.digit, count);
    else
        put_digits(n, d.digit, count);
}

// %f's digits, `precision` after the point, of x, whose leading bit stands at `top`.
bool fixed_digits(double_parts x, int top, std::int64_t precision, scientific_digits& d);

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

// The 64-bit way, on v's parts and the place of its leading bit.
[[gnu::always_inline]] inline bool narrow_way(double_parts x, int top, rounding to,
                                              scientific_digits& d)
{
    if (to.fixed)
        return fixed_digits(x, top, to.digits, d);
    return to.digits <= max_fast_digits && scientific_narrow_digits(x, top, to.digits, d);
}

// The wide way: up to some 50 digits from a 64 × 192-bit product.
bool wide_way(double_parts x, int top, rounding to, scientific_digits& d);

// Zero has no digits, for every path.
template <class Path>
bool digits_by(double v, rounding to, scientific_digits& d, Path path)
{
    const double_parts x = binary_format<double>::decompose(v);
    d.inexact = false;
    d.count = 0;
    if (x.significand == 0)
        return true;
    // v lies in [2^top, 2^(top + 1)), and so its first digit's place is k or k + 1.
    const int top = x.place + 63 - leading_zeros(x.significand);
    return path(x, top, to, d);
}

}  // namespace number_text::detail

#endif
