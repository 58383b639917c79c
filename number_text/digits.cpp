// The exact decimal expansion of a double, in integer arithmetic of fixed size.
#include "digits.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstring>

namespace number_text::detail {
namespace {

using u32 = std::uint32_t;
using u64 = std::uint64_t;
using limits = std::numeric_limits<double>;

// The binary64 layout: a sign bit, the biased exponent, then the fraction, the significand's
// bits but its leading one, which is implicit in normal numbers.
constexpr int fraction_bits = limits::digits - 1;                                  // 52
constexpr int exponent_bits = int{sizeof(double) * CHAR_BIT} - 1 - fraction_bits;  // 11
constexpr int exponent_bias = limits::max_exponent - 1;                            // 1023
constexpr u64 exponent_mask = (u64{1} << exponent_bits) - 1;
constexpr u64 fraction_mask = (u64{1} << fraction_bits) - 1;

constexpr u32 power(u32 base, int k)
{
    u32 p = 1;
    for (; k > 0; --k)
        p *= base;
    return p;
}

constexpr u32 limb_base = power(10, exact_decimal::limb_digits);

// The largest power of `base` that fits the u32 factor of multiply(); a limb times any u32 factor,
// plus a carry below UINT64_MAX / limb_base, fits 64 bits, and so does the next carry.
constexpr int largest_exponent(u64 base)
{
    int k = 0;
    for (u64 p = base; p <= UINT32_MAX; p *= base)
        ++k;
    return k;
}
static_assert(u64{limb_base - 1} * UINT32_MAX <= UINT64_MAX - UINT64_MAX / limb_base);

constexpr int pow2_step_exponent = largest_exponent(2);  // 31
constexpr int pow5_step_exponent = largest_exponent(5);  // 13

int trailing_zero_bits(u64 v) { return __builtin_ctzll(v); }  // v is not 0

}  // namespace

exact_decimal::exact_decimal(double v)
{
    u64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    const int biased = static_cast<int>(bits >> fraction_bits & exponent_mask);
    u64 significand = bits & fraction_mask;
    if (biased != 0)
        significand |= u64{1} << fraction_bits;
    if (significand == 0)
        return;
    // v = significand × 2^binary_exponent. Each trailing zero bit would cost a multiplication by
    // 5 below, and a float widened to double has 29 or more.
    int binary_exponent = std::max(biased, 1) - exponent_bias - fraction_bits;
    const int zeros = trailing_zero_bits(significand);
    significand >>= zeros;
    binary_exponent += zeros;

    for (; significand != 0; significand /= limb_base)
        push(static_cast<u32>(significand % limb_base));
    if (binary_exponent > 0) {
        for (; binary_exponent >= pow2_step_exponent; binary_exponent -= pow2_step_exponent)
            multiply(power(2, pow2_step_exponent));
        if (binary_exponent > 0)
            multiply(power(2, binary_exponent));
    } else {
        // significand × 2^-k = significand × 5^k × 10^-k
        shift_ = binary_exponent;
        int k = -binary_exponent;
        for (; k >= pow5_step_exponent; k -= pow5_step_exponent)
            multiply(power(5, pow5_step_exponent));
        if (k > 0)
            multiply(power(5, k));
    }
}

int exact_decimal::exponent() const
{
    return size_ == 0 ? 0 : (size_ - 1) * limb_digits + top_digits() - 1 + shift_;
}

void exact_decimal::digits(scientific_digits& d, std::int64_t wanted) const
{
    d.count = 0;
    d.exponent = exponent();
    d.inexact = false;
    if (size_ == 0)
        return;
    const int most = static_cast<int>(std::clamp<std::int64_t>(wanted, 1, max_double_digits));
    // Digits are written a limb at a time, most significant first; of the last limb written,
    // those past `most` only say whether the value goes on, as the limbs below do.
    int skip = limb_digits - top_digits();  // the top limb's leading zeros
    int i = size_ - 1;
    for (; i >= 0 && d.count < most; --i, skip = 0) {
        char group[limb_digits];
        u32 v = limb_[i];
        for (int j = limb_digits - 1; j >= 0; --j, v /= 10)
            group[j] = static_cast<char>('0' + v % 10);
        const int take = std::min(limb_digits - skip, most - d.count);
        std::copy(group + skip, group + skip + take, d.digit + d.count);
        d.count += take;
        d.inexact =
            std::any_of(group + skip + take, group + limb_digits, [](char c) { return c != '0'; });
    }
    for (; i >= 0 && !d.inexact; --i)
        d.inexact = limb_[i] != 0;
    while (d.digit[d.count - 1] == '0')
        --d.count;
}

void exact_decimal::multiply(u32 m)
{
    u64 carry = 0;
    for (int i = 0; i < size_; ++i) {
        const u64 p = u64{limb_[i]} * m + carry;
        limb_[i] = static_cast<u32>(p % limb_base);
        carry = p / limb_base;
    }
    for (; carry != 0; carry /= limb_base)
        push(static_cast<u32>(carry % limb_base));
}

void exact_decimal::push(u32 v)
{
    assert(size_ < capacity);
    limb_[size_++] = v;
}

int exact_decimal::top_digits() const
{
    int n = 1;
    for (u32 v = limb_[size_ - 1]; v >= 10; v /= 10)
        ++n;
    return n;
}

void round_digits(scientific_digits& d, std::int64_t keep)
{
    if (keep >= d.count)
        return;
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
            ++d.exponent;
        } else {
            ++d.digit[d.count - 1];
        }
    }
    while (d.count > 0 && d.digit[d.count - 1] == '0')
        --d.count;
    if (d.count == 0)
        d.exponent = 0;
}

}  // namespace number_text::detail
