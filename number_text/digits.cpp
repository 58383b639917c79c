// The exact decimal expansion of a double, in integer arithmetic of fixed size.
#include "digits.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace number_text::detail {
namespace {

using u32 = std::uint32_t;
using u64 = std::uint64_t;

constexpr u32 limb_base = 1'000'000'000;
constexpr int limb_digits = 9;
// The largest factors by which a limb can be multiplied without overflowing 64 bits.
constexpr u32 pow2_step = u32{1} << 29;
constexpr int pow2_step_bits = 29;
constexpr u32 pow5_step = 1'220'703'125;  // 5^13
constexpr int pow5_step_exponent = 13;
static_assert(u64{limb_base} * pow5_step + pow5_step <= UINT64_MAX);

// An unsigned integer in base 10^9, so that its decimal digits can be read off directly.
class decimal_integer {
public:
    explicit decimal_integer(u64 v)
    {
        for (; v != 0; v /= limb_base)
            push(static_cast<u32>(v % limb_base));
    }

    void multiply(u32 m)
    {
        u64 carry = 0;
        for (int i = 0; i < size_; ++i) {
            u64 p = u64{limb_[i]} * m + carry;
            limb_[i] = static_cast<u32>(p % limb_base);
            carry = p / limb_base;
        }
        for (; carry != 0; carry /= limb_base)
            push(static_cast<u32>(carry % limb_base));
    }

    // Writes the decimal digits, most significant first, without leading zeros; returns how many.
    int write(char* out) const
    {
        char* p = out;
        for (int i = size_ - 1; i >= 0; --i) {
            char group[limb_digits];
            u32 v = limb_[i];
            for (int j = limb_digits - 1; j >= 0; --j, v /= 10)
                group[j] = static_cast<char>('0' + v % 10);
            const int skip = p == out ? leading_zeros(group) : 0;
            p = std::copy(group + skip, group + limb_digits, p);
        }
        return static_cast<int>(p - out);
    }

private:
    static constexpr int capacity = (max_double_digits + limb_digits - 1) / limb_digits;

    void push(u32 v)
    {
        assert(size_ < capacity);
        limb_[size_++] = v;
    }

    static int leading_zeros(const char* group)
    {
        int n = 0;
        while (n < limb_digits - 1 && group[n] == '0')
            ++n;
        return n;
    }

    u32 limb_[capacity] = {};
    int size_ = 0;
};

}  // namespace

void exact_digits(double v, digits& d)
{
    u64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    const int biased = static_cast<int>(bits >> 52 & 0x7FF);
    u64 significand = bits & ((u64{1} << 52) - 1);
    if (biased != 0)
        significand |= u64{1} << 52;
    int binary_exponent = std::max(biased, 1) - 1075;  // v = significand × 2^binary_exponent
    d.count = 0;
    d.exponent = 0;
    if (significand == 0)
        return;
    // Each trailing zero bit would cost a multiplication by 5 below: a float has 29 or more.
    for (; (significand & 1) == 0; significand >>= 1)
        ++binary_exponent;

    // For a negative binary exponent, significand × 2^-k = significand × 5^k × 10^-k.
    decimal_integer n(significand);
    int decimal_shift = 0;
    if (binary_exponent > 0) {
        for (; binary_exponent >= pow2_step_bits; binary_exponent -= pow2_step_bits)
            n.multiply(pow2_step);
        n.multiply(u32{1} << binary_exponent);
    } else {
        decimal_shift = binary_exponent;
        int k = -binary_exponent;
        for (; k >= pow5_step_exponent; k -= pow5_step_exponent)
            n.multiply(pow5_step);
        u32 rest = 1;
        for (; k > 0; --k)
            rest *= 5;
        n.multiply(rest);
    }
    const int written = n.write(d.digit);
    d.exponent = written - 1 + decimal_shift;
    d.count = written;
    while (d.digit[d.count - 1] == '0')
        --d.count;
}

void round_digits(digits& d, std::int64_t keep)
{
    if (keep >= d.count)
        return;
    bool up = false;
    if (keep >= 0) {
        const char next = d.digit[keep];
        const bool odd = keep > 0 && (d.digit[keep - 1] - '0') % 2 != 0;
        up = next > '5' || (next == '5' && (keep + 1 < d.count || odd));
    }
    d.count = static_cast<int>(std::max<std::int64_t>(keep, 0));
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
