// A double's decimal digits, rounded: from one 64-bit product with a power of ten where that
// decides, else from its exact decimal expansion, in integer arithmetic of fixed size.
#include "writing.h"

#include <algorithm>

#include "machine_integers.h"
#include "power_table.h"
#include "rounding.h"
#include "wide_product.h"

namespace number_text::detail {
namespace {

using format = binary_format<double>;
using u64 = std::uint64_t;

static_assert(powers<10, u64>::largest >= max_fast_digits + 1, "10^(max_fast_digits + 1) fits");

// round(x × 10^scale), x = significand × 2^place, significand not 0, from the high word of the
// product with 10^scale's 64-bit significand; undecided where scale is outside the table, the
// result would not fit, or the product is too near a midpoint.
rounded scaled(format::parts x, std::int64_t scale)
{
    if (scale < min_power || scale > max_power)
        return {0, false};
    const normalized_power p = power_of_ten(static_cast<int>(scale));
    const int zeros = leading_zeros(x.significand);
    const wide product = multiply(x.significand << zeros, p.significand);
    // The high word's bits below the units place. It falls short of the scaled value by less
    // than 1 for what the table's significand leaves out and 1 for the low word.
    const int shift = zeros - x.place - p.exponent - 64;
    if (shift < 1 || shift > 63)
        return {0, false};
    const u64 error = p.exact ? (product.low != 0 ? 1 : 0) : 2;
    return round_shifted(product.high, shift, error);
}

}  // namespace

bool fast_digits(double v, rounding to, scientific_digits& d)
{
    const format::parts x = format::decompose(v);
    d.inexact = false;
    d.count = 0;
    if (x.significand == 0)
        return true;
    // The first digit's place is k or k + 1: v lies in [2^top, 2^(top + 1)).
    const int top = x.place + 63 - leading_zeros(x.significand);
    const int k = floor_log10_pow2(top);
    std::int64_t scale = to.digits;
    rounded n{0, false};
    int count = 0;  // of n.value's digits, where known
    if (to.fixed) {
        n = scaled(x, scale);
    } else {
        if (to.digits > max_fast_digits)
            return false;
        const u64 limit = powers<10, u64>::of(static_cast<int>(to.digits));
        scale = to.digits - 1 - k;
        n = scaled(x, scale);
        if (n.decided && n.value > limit) {  // the place is k + 1: one digit fewer after it
            --scale;
            n = scaled(x, scale);
        }
        // n.value now lies in [10^(digits - 1), 10^digits].
        count = static_cast<int>(to.digits) + (n.value == limit ? 1 : 0);
    }
    if (!n.decided)
        return false;
    if (n.value == 0)
        return true;
    if (count == 0)
        count = decimal_digits(n.value);
    // value = n.value × 10^-scale, without its trailing zeros.
    d.last_place = -scale;
    u64 rest = n.value;
    for (; rest % 10 == 0; rest /= 10, ++d.last_place)
        --count;
    d.count = count;
    if (rest <= UINT32_MAX)  // as most are: 32-bit divisions are the cheaper
        put_digits(static_cast<std::uint32_t>(rest), d.digit, count);
    else
        put_digits(rest, d.digit, count);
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
    while (d.digit[d.count - 1] == '0')
        --d.count;
    d.last_place = first_place() - (d.count - 1);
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
    while (d.count > 0 && d.digit[d.count - 1] == '0')
        --d.count;
    d.last_place = first - (d.count - 1);
}

}  // namespace number_text::detail
