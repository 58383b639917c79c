// A double's decimal digits, rounded: from one 64-bit product with a power of ten where that
// decides, else from its exact decimal expansion, in integer arithmetic of fixed size.
#include "writing.h"

#include <algorithm>
#include <cassert>

#include "machine_integers.h"
#include "power_table.h"
#include "rounding.h"
#include "scaled_product.h"

namespace number_text::detail {
namespace {

using format = binary_format<double>;
using u64 = std::uint64_t;

static_assert(powers<10, u64>::largest >= max_fast_digits + 1, "10^(max_fast_digits + 1) fits");

// %e and %g scale a value whose first digit stands at k by 10^(digits - 1 - k), or one less:
// k lies from floor_log10_pow2(least_place) to floor_log10_pow2(max_normal_exponent) + 1.
static_assert(max_fast_digits - 1 - floor_log10_pow2(format::least_place) <= max_scale &&
              -floor_log10_pow2(format::max_normal_exponent) - 1 >= min_scale);

// Whether x × 10^scale is a midpoint between integers: twice it an odd integer. With x = odd ×
// 2^twos, it is odd × 5^scale × 2^(twos + scale): twos + scale must be -1 and, for a negative
// scale, 5^-scale must divide odd.
bool is_tie(format::parts x, std::int64_t scale)
{
    const int twos = trailing_zeros(x.significand);
    if (x.place + twos + scale != -1)
        return false;
    return scale >= 0 ||
           (-scale <= largest_exact_power &&
            (x.significand >> twos) % powers<5, u64>::of(static_cast<int>(-scale)) == 0);
}

// round(x × 10^scale), ties to even, x = significand × 2^place, significand not 0, min_scale
// <= scale <= max_scale, from the product with 10^scale's 64-bit significand; undecided where
// the result would be 2^62 or more, or where a midpoint lies within the product's error and
// the value is not that midpoint. Only `fixed` meets a value below one unit, or from 2^62 up:
// %e and %g scale to 10^(digits - 1) or more, below 10^18.
template <bool fixed>
rounded scaled(format::parts x, std::int64_t scale)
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
    const u64 high = s.product.high, low = s.product.low;
    const u64 half = u64{1} << (shift - 1);
    const bool below_one = fixed && shift == 64;
    const u64 rest = below_one ? high : high & ((half << 1) - 1);
    const u64 kept = below_one ? 0 : high >> shift;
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
    return {0, false};
}

// The writing of digits for the paths that %g does not take, out of line: one copy of it.
[[gnu::noinline]] void put_long_digits(u64 v, char* out, int n) { put_digits(v, out, n); }

// d = n × 10^place, n not 0 and of `count` digits, without its trailing zeros. %g's path writes
// the digits inline, 32 bits at a time where they fit; the others through put_long_digits.
template <bool inline_digits>
[[gnu::always_inline]] inline void set_digits(scientific_digits& d, u64 n, int count,
                                              std::int64_t place)
{
    for (; n % 10 == 0; n /= 10, ++place)
        --count;
    d.count = count;
    d.last_place = place;
    if (!inline_digits)
        put_long_digits(n, d.digit, count);
    else if (n <= UINT32_MAX)  // as most are: 32-bit divisions are the cheaper
        put_digits(static_cast<std::uint32_t>(n), d.digit, count);
    else
        put_digits(n, d.digit, count);
}

[[gnu::noinline]] void set_all_digits(scientific_digits& d, u64 n, std::int64_t place)
{
    set_digits<false>(d, n, decimal_digits(n), place);
}

// Drops d's trailing zero digits, keeping its first place.
void drop_trailing_zeros(scientific_digits& d)
{
    const std::int64_t first = d.first_place();
    while (d.count > 0 && d.digit[d.count - 1] == '0')
        --d.count;
    d.last_place = first - (d.count - 1);
}

// The digits of x, a whole number below 2^128.
[[gnu::noinline]] bool whole_digits(format::parts x, int top, scientific_digits& d)
{
    if (top < 64) {
        const u64 n = x.place >= 0 ? x.significand << x.place : x.significand >> -x.place;
        set_all_digits(d, n, 0);
        return true;
    }
    if (top >= 128)
        return false;
    // Divided by 10^9 a step, its chunks of nine digits come out last first, five at most.
    fixed_integer<std::uint64_t{1} << 32, 128 / 32> n;
    n.assign(x.significand);
    n.multiply_by_power<2>(x.place);
    std::uint32_t chunks[5];
    int count = 0;
    while (n.size() != 0)
        chunks[count++] = n.divide(powers<10>::of(limb_digits));
    d.count = 0;
    for (int i = count - 1; i >= 0; --i) {
        const int length = i == count - 1 ? decimal_digits(chunks[i]) : limb_digits;
        put_long_digits(chunks[i], d.digit + d.count, length);
        d.count += length;
    }
    d.last_place = 0;
    drop_trailing_zeros(d);
    return true;
}

// %f's digits, `precision` after the point, of x, whose leading bit stands at `top`.
[[gnu::noinline]] bool fixed_digits(format::parts x, int top, std::int64_t precision,
                                    scientific_digits& d)
{
    // x < 2^(top + 1) <= 10^-(precision + 1) rounds to 0, from its place alone.
    if (precision < floor_log2_pow10.range &&
        top + 1 <= floor_log2_pow10(static_cast<int>(-precision - 1)))
        return true;
    if (x.place + trailing_zeros(x.significand) >= 0)
        return whole_digits(x, top, d);
    if (precision > max_scale)  // x × 10^precision does not fit 64 bits
        return false;
    const rounded n = scaled<true>(x, precision);
    if (n.decided && n.value != 0)
        set_all_digits(d, n.value, -precision);
    return n.decided;
}

}  // namespace

bool fast_digits(double v, rounding to, scientific_digits& d)
{
    const format::parts x = format::decompose(v);
    d.inexact = false;
    d.count = 0;
    if (x.significand == 0)
        return true;
    // v lies in [2^top, 2^(top + 1)), and so its first digit's place is k or k + 1.
    const int top = x.place + 63 - leading_zeros(x.significand);
    if (to.fixed)
        return fixed_digits(x, top, to.digits, d);
    if (to.digits > max_fast_digits)
        return false;
    const int k = floor_log10_pow2(top);
    const u64 limit = powers<10, u64>::of(static_cast<int>(to.digits));
    std::int64_t scale = to.digits - 1 - k;
    rounded n = scaled<false>(x, scale);
    if (n.decided && n.value > limit) {  // the place is k + 1: one digit fewer after it
        --scale;
        n = scaled<false>(x, scale);
    }
    if (!n.decided)
        return false;
    // n.value lies in [10^(digits - 1), 10^digits].
    set_digits<true>(d, n.value, static_cast<int>(to.digits) + (n.value == limit ? 1 : 0), -scale);
    return true;
}

void exact_digits(double v, rounding to, scientific_digits& d)
{
    const exact_decimal x(v);
    const std::int64_t keep = to.fixed ? x.first_place() + 1 + to.digits : to.digits;
    x.digits(d, keep + 1);
    round_digits(d, keep);
}

exact_decimal::exact_decimal(double v)
{
    auto [significand, binary_place] = format::decompose(v);
    if (significand == 0)
        return;
    // Each trailing zero bit would cost a multiplication by 5 below, and a float widened to
    // double has 29 or more.
    const int zeros = trailing_zeros(significand);
    significand >>= zeros;
    binary_place += zeros;

    limbs_.assign(significand);
    if (binary_place > 0) {
        limbs_.multiply_by_power<2>(binary_place);
    } else {
        // significand × 2^-k = significand × 5^k × 10^-k
        shift_ = binary_place;
        limbs_.multiply_by_power<5>(-binary_place);
    }
}

int exact_decimal::first_place() const
{
    return limbs_.size() == 0 ? 0 : limbs_.digit_length() - 1 + shift_;
}

void exact_decimal::digits(scientific_digits& d, std::int64_t wanted) const
{
    d.count = 0;
    d.inexact = false;
    const int size = limbs_.size();
    if (size == 0)
        return;
    const int most = static_cast<int>(std::clamp<std::int64_t>(wanted, 1, written_digits));
    // Digits are written a limb at a time, most significant first; of the last limb written,
    // those past `most` only say whether the value goes on, as the limbs below do.
    int skip = size * limb_digits - limbs_.digit_length();  // the top limb's leading zeros
    int i = size - 1;
    for (; i >= 0 && d.count < most; --i, skip = 0) {
        const int take = std::min(limb_digits - skip, most - d.count);
        const std::uint32_t unit = powers<10>::of(limb_digits - skip - take);  // of those left
        put_digits(limbs_.limb(i) / unit, d.digit + d.count, take);
        d.count += take;
        d.inexact = limbs_.limb(i) % unit != 0;
    }
    for (; i >= 0 && !d.inexact; --i)
        d.inexact = limbs_.limb(i) != 0;
    d.last_place = first_place() - (d.count - 1);
    drop_trailing_zeros(d);
}

void round_digits(scientific_digits& d, std::int64_t keep)
{
    if (keep >= d.count)
        return;
    std::int64_t first = d.first_place();
    bool up = false;
    if (keep >= 0) {
        const char next = d.digit[keep];
        const bool odd = keep > 0 && (d.digit[keep - 1] - '0') % 2 != 0;
        up = next > '5' || (next == '5' && (keep + 1 < d.count || d.inexact || odd));
    }
    d.count = static_cast<int>(std::max<std::int64_t>(keep, 0));
    d.inexact = false;
    if (up) {
        while (d.count > 0 && d.digit[d.count - 1] == '9')
            --d.count;
        if (d.count == 0) {
            d.digit[d.count++] = '1';
            ++first;
        } else {
            ++d.digit[d.count - 1];
        }
    }
    d.last_place = first - (d.count - 1);
    drop_trailing_zeros(d);
}

}  // namespace number_text::detail
