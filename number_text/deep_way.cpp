// The deep way: a double's %e and %g digits from the first 320 or 448 bits of its product with a
// power of ten, past the 55 significant digits of the wide way, where its error allows.
#include <cassert>
#include <cstddef>

#include "machine_integers.h"
#include "power_table.h"
#include "rounded_digits.h"
#include "scaled_product.h"
#include "ways.h"

namespace number_text::detail {
namespace {

using u64 = std::uint64_t;

// The most digits past place k that a fraction of `width` words gives: their 10^n times its
// error must leave the midpoint as far as the wide way's does at its own limit, so that as few
// values decline. With t at most max_whole_bits, 6, the error in units of the fraction's top word
// is below 2^(6 + 3 + 3.33 n - 64 (width - 1)), kept at most 2^47, and so also below 2^62: added
// to a top word below the midpoint, 2^63, it cannot carry.
template <std::size_t width>
constexpr int fraction_digits_of = [] {
    const int top_word_place = 64 * (static_cast<int>(width) - 1);
    int n = 0;
    while (fraction_error_bits(max_whole_bits, n + 1) - top_word_place <= 47)
        ++n;
    return n;
}();
constexpr std::size_t all_words = power_table::anchor_words;
constexpr int max_deep_fraction_digits = fraction_digits_of<all_words>;
static_assert(fraction_digits_of<power_table::fewer_deep_words> == 88 &&
              max_deep_fraction_digits == 127);

// The value times 10^-k from the first `width` words of the power: see deep_way.
template <std::size_t width>
[[gnu::always_inline]] inline bool deep_digits(double_parts x, int k, rounding to,
                                               scientific_digits& d)
{
    const int zeros = leading_zeros(x.significand);
    deep_scaled_product<width> s =
        times_deep_power<width>(x.significand << zeros, x.place - zeros, -k);
    // The value lies in [1, 20), the product in [2^(64 width + 62), 2^(64 width + 64)): t bits
    // above the units in the top word, the rest below them.
    const int t = 64 * (static_cast<int>(width) + 1) + s.place;
    assert(t >= 1 && t <= max_whole_bits);
    const u64 whole = s.top >> (64 - t);
    // The fraction in units of 2^-(64 width): the product's bits below the units, less its last
    // word, which the value's lies above by less than 3 × 2^t for the power's δ and 1 for that
    // word.
    words<width>& f = s.rest;
    shift_words(s.top, f, t);
    const int whole_length = whole >= 10 ? 2 : 1;
    const std::int64_t n = to.digits - whole_length;  // past place k
    if (whole == 0 || n < 0 || n > fraction_digits_of<width>)
        return false;
    const u64 error = put_fraction_digits(whole, f, t, static_cast<int>(n), d);
    // The words below the top one are not read: a top word at the midpoint is decided only as a
    // tie, and else declines, even where they would show the value above it: one in 2^64.
    return round_rest(x, n - k, f[width - 1], error, d);
}

}  // namespace

// The value times 10^-k, k = floor(top × log10 2), from the first words of the 448-bit power,
// lies in [1, 20): its whole part is the first digit or two, at place k, and each product of its
// fraction with 10^c gives the next c digits, exactly, the error growing by 10^c. Undecided for
// %f, where the whole part is 0, the value being within the error of 10^k, or where a midpoint
// lies within the grown error and the value is not on it. The fewer words take the digits they
// reach, at two products of a word fewer each step.
bool deep_way(double_parts x, int top, rounding to, scientific_digits& d)
{
    // %f is left to the exact way, and so are %e and %g past the digits the fraction can give, all
    // but the whole part's one or two.
    if (to.fixed || to.digits - 2 > max_deep_fraction_digits)
        return false;
    const int k = floor_log10_pow2(top);
    assert(-k >= min_scale && -k <= max_scale);
    // The most digits past place k `to` may ask, with a whole part of one.
    if (to.digits - 1 <= fraction_digits_of<power_table::fewer_deep_words>)
        return deep_digits<power_table::fewer_deep_words>(x, k, to, d);
    return deep_digits<all_words>(x, k, to, d);
}

}  // namespace number_text::detail
