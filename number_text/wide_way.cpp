// The wide way: up to 55 significant digits from a 64 × 192-bit product with a power of ten.
#include <cassert>

#include "power_table.h"
#include "rounded_digits.h"
#include "scaled_product.h"
#include "ways.h"

namespace number_text::detail {
namespace {

using u64 = std::uint64_t;

// So that the error in units of the fraction's high word, below 2^(t + 3 + 3.33 n - 128) with t
// at most max_whole_bits, stays below 2^62: added to a high word below the midpoint, 2^63, it
// cannot carry.
static_assert(fraction_error_bits(max_whole_bits, max_wide_fraction_digits) - 128 <= 62);

}  // namespace

// The digits of x, whose leading bit stands at `top`, rounded as `to` asks, from the first 192
// bits of x × 10^-k, k = floor(top × log10 2). That lies in [1, 20): its whole part is the first
// digit or two, at place k, and each product of its fraction with 10^c gives the next c digits,
// exactly, the error growing by 10^c. Undecided where the whole part is 0, the value being
// within the error of 10^k, where the rounding is above place k, or where a midpoint lies
// within the grown error and the value is not on it.
[[gnu::noinline]] bool wide_way(double_parts x, int top, rounding to, scientific_digits& d)
{
    const int k = floor_log10_pow2(top);
    // %f asks k + precision digits past place k, known before the product: a large one, more than
    // the way takes, is declined at no cost. The table asks %e and %g only what the way reaches
    // (wide_reaches), and n below declines the rest.
    if (to.fixed && k + to.digits > max_wide_fraction_digits)
        return false;
    const int zeros = leading_zeros(x.significand);
    const wide_scaled_product s =
        times_power(x.significand << zeros, x.place - zeros, wide_power_of_ten(-k));
    // The value lies in [1, 20), the product in [2^254, 2^256): 250 to 255 bits below the units,
    // t bits above them in the top word.
    const int t = 256 + s.place;
    assert(t >= 1 && t <= max_whole_bits);
    const u64 whole = s.top >> (64 - t);
    const int whole_length = whole >= 10 ? 2 : 1;
    const std::int64_t n = to.fixed ? k + to.digits : to.digits - whole_length;  // past place k
    if (whole == 0 || n < 0 || n > max_wide_fraction_digits)
        return false;
    // The fraction in units of 2^-192: the product's bits below the units, less its last word,
    // which the value's lies above by less than 3 × 2^t for the power's δ and 1 for that word,
    // and so by less than 4 × 2^t.
    words<3> f = s.rest;
    shift_words(s.top, f, t);
    const u64 error = put_fraction_digits(whole, f, t, static_cast<int>(n), d);
    const u64 half = u64{1} << 63;
    const bool above_half = f[2] == half && (f[1] | f[0]) != 0;
    return round_rest(x, n - k, f[2] + (above_half ? 1 : 0), error, d);
}

}  // namespace number_text::detail
