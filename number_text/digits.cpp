// The exact decimal expansion of a double, in integer arithmetic of fixed size.
#include "digits.h"

#include <algorithm>

namespace number_text::detail {
namespace {

using format = binary_format<double>;

int trailing_zero_bits(std::uint64_t v) { return __builtin_ctzll(v); }  // v is not 0

}  // namespace

exact_decimal::exact_decimal(double v)
{
    const format::bits_type bits = format::to_bits(v);
    const int biased = static_cast<int>((bits & format::infinity_bits) >> format::fraction_bits);
    std::uint64_t significand = bits & format::fraction_mask;
    if (biased != 0)
        significand |= std::uint64_t{1} << format::fraction_bits;
    if (significand == 0)
        return;
    // v = significand × 2^binary_place. Each trailing zero bit would cost a multiplication by 5
    // below, and a float widened to double has 29 or more.
    int binary_place = std::max(biased, 1) - format::exponent_bias - format::fraction_bits;
    const int zeros = trailing_zero_bits(significand);
    significand >>= zeros;
    binary_place += zeros;

    constexpr std::uint32_t limb_base = powers<10>::of(limb_digits);
    for (; significand != 0; significand /= limb_base)
        push(static_cast<u32>(significand % limb_base));
    if (binary_place > 0) {
        multiply_by_power<2>(binary_place);
    } else {
        // significand × 2^-k = significand × 5^k × 10^-k
        shift_ = binary_place;
        multiply_by_power<5>(-binary_place);
    }
}

int exact_decimal::first_place() const
{
    return size_ == 0 ? 0 : (size_ - 1) * limb_digits + top_digits() - 1 + shift_;
}

void exact_decimal::digits(scientific_digits& d, std::int64_t wanted) const
{
    d.count = 0;
    d.first_place = first_place();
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
            ++d.first_place;
        } else {
            ++d.digit[d.count - 1];
        }
    }
    while (d.count > 0 && d.digit[d.count - 1] == '0')
        --d.count;
    if (d.count == 0)
        d.first_place = 0;
}

}  // namespace number_text::detail
