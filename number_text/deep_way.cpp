// The deep way: a double's %e and %g digits from the first 448 bits of its product with a power
// of ten, past the 55 significant digits of the wide way, where its error allows.
#include <algorithm>
#include <cassert>

#include "machine_integers.h"
#include "power_table.h"
#include "rounded_digits.h"
#include "scaled_product.h"
#include "ways.h"

namespace number_text::detail {
namespace {

using u64 = std::uint64_t;

// The words of the fraction, and the most digits taken from it: their 10^n times its error must
// leave the midpoint as far as the wide way's does at its own limit, so that as few values
// decline. With the value below 2^6, the error in units of the fraction's top word is below
// 2^(6 + 3 + 3.33 n - 384), at most 2^47, and so also below 2^62: added to a top word below the
// midpoint, 2^63, it cannot carry.
constexpr int fraction_words = power_table::anchor_words;
constexpr int top_word_place = 64 * (fraction_words - 1);
constexpr int max_deep_fraction_digits = 127;
static_assert(6 + 3 + floor_log2_pow10(max_deep_fraction_digits) - top_word_place <= 47);

}  // namespace

// The value times 10^-k, k = floor(top × log10 2), from the first 448 bits of the power, lies in
// [1, 20): its whole part is the first digit or two, at place k, and each product of its
// fraction with 10^c gives the next c digits, exactly, the error growing by 10^c. Undecided for
// %f, where the whole part is 0, the value being within the error of 10^k, or where a midpoint
// lies within the grown error and the value is not on it.
bool deep_way(double_parts x, int top, rounding to, scientific_digits& d)
{
    // %f is left to the exact way, and so are %e and %g past the digits the fraction can give, all
    // but the whole part's one or two.
    if (to.fixed || to.digits - 2 > max_deep_fraction_digits)
        return false;
    const int k = floor_log10_pow2(top);
    const int zeros = leading_zeros(x.significand);
    assert(-k >= min_scale && -k <= max_scale);
    deep_scaled_product s = times_deep_power(x.significand << zeros, x.place - zeros, -k);
    // The value lies in [1, 20), the product in [2^510, 2^512): 506 to 511 bits below the units,
    // t bits above them in the top word.
    const int t = 64 * (fraction_words + 1) + s.place;
    assert(t >= 1 && t <= 6);
    const u64 whole = s.top >> (64 - t);
    // The fraction in units of 2^-448: the product's bits below the units, less its last word,
    // which the value's lies above by less than 3 × 2^t for the power's δ and 1 for that word.
    power_table::anchor_significand& f = s.rest;
    shift_words(s.top, f, t);
    const int whole_length = whole >= 10 ? 2 : 1;
    const std::int64_t n = to.digits - whole_length;  // past place k
    if (whole == 0 || n < 0 || n > max_deep_fraction_digits)
        return false;
    const u64 error = put_fraction_digits(whole, f, t, static_cast<int>(n), d);
    // The words below the top one are not read: a top word at the midpoint is decided only as a
    // tie, and else declines, even where they would show the value above it: one in 2^64.
    return round_rest(x, n - k, f[fraction_words - 1], error, d);
}

}  // namespace number_text::detail
