// Conversion: decimal to the nearest float, in exact integer arithmetic of fixed size.
#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <limits>

#include "decimal.h"

namespace number_text::detail {
namespace {

using u32 = std::uint32_t;
using u64 = std::uint64_t;
using limits = std::numeric_limits<float>;

// The binary32 layout: a significand of `digits` bits, the first implicit in normal numbers.
constexpr int significand_bits = limits::digits;                       // 24
constexpr int fraction_bits = significand_bits - 1;                    // 23 stored
constexpr int min_normal_exponent = limits::min_exponent - 1;          // 2^-126
constexpr int max_exponent = limits::max_exponent - 1;                 // 2^127
constexpr int min_ulp_exponent = min_normal_exponent - fraction_bits;  // 2^-149, least subnormal
constexpr u32 sign_bit = u32{1} << 31;
constexpr u32 infinity_bits = u32{2 * max_exponent + 1} << fraction_bits;  // all exponent bits
static_assert(infinity_bits == 0x7F800000);

// Where the decimal place of the first digit, lead, settles the answer alone: a value with a
// lead above max_lead overflows, one with a lead below min_lead rounds to zero.
constexpr std::int64_t max_lead = limits::max_exponent10;  // 10^38 <= FLT_MAX < 2^128 < 10^39
static_assert(1e38 <= limits::max() && 2.0 * limits::max() < 1e39);
constexpr std::int64_t min_lead = -46;  // 10^-46 <= half the least subnormal < 10^-45
static_assert(1e-46 <= limits::denorm_min() / 2.0 && limits::denorm_min() / 2.0 < 1e-45);

// The scaled quotient below is at least 2^quotient_bits, so that it has the significand's bits
// and the round bit below them; every bit further down only counts as sticky.
constexpr int quotient_bits = significand_bits;

// At least n × log2(10) bits, the bits an n-digit integer may need: log2(10) = 3.32193 is
// rounded up to 3.322.
constexpr int bits_for_digits(std::int64_t n) { return static_cast<int>((n * 3322 + 999) / 1000); }

// Bits by which a value as small as 10^lead must be scaled to reach 2^quotient_bits.
constexpr int scale_bits(std::int64_t lead)
{
    return quotient_bits + (lead < 0 ? bits_for_digits(-lead) : 0);
}

constexpr int max_scale_bits = scale_bits(min_lead);
constexpr int max_digit_bits = bits_for_digits(max_digits);

constexpr u32 pow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
constexpr int pow10_step = 9;  // the largest power of ten in pow10, and in a u32

// An unsigned integer in base 2^32 of fixed capacity: the kept digits, scaled by
// 2^max_scale_bits.
class binary_integer {
public:
    // *this = *this * m + a
    void multiply_add(u32 m, u32 a)
    {
        u64 carry = a;
        for (int i = 0; i < size_; ++i) {
            u64 p = u64{limb_[i]} * m + carry;
            limb_[i] = static_cast<u32>(p);
            carry = p >> 32;
        }
        if (carry != 0)
            push(static_cast<u32>(carry));
    }

    void shift_left(int bits)
    {
        for (; bits >= 32; bits -= 32)
            shift_limb();
        if (bits > 0) {
            u32 carry = 0;
            for (int i = 0; i < size_; ++i) {
                u32 v = limb_[i];
                limb_[i] = v << bits | carry;
                carry = v >> (32 - bits);
            }
            if (carry != 0)
                push(carry);
        }
    }

    // *this /= d; returns the remainder.
    u32 divide(u32 d)
    {
        u64 rest = 0;
        for (int i = size_ - 1; i >= 0; --i) {
            u64 n = rest << 32 | limb_[i];
            limb_[i] = static_cast<u32>(n / d);
            rest = n % d;
        }
        while (size_ > 0 && limb_[size_ - 1] == 0)
            --size_;
        return static_cast<u32>(rest);
    }

    int bit_length() const
    {
        if (size_ == 0)
            return 0;
        int top = 32;
        for (u32 v = limb_[size_ - 1]; (v & 0x80000000u) == 0; v <<= 1)
            --top;
        return (size_ - 1) * 32 + top;
    }

    // Bits [from, from + n), n at most 32.
    u32 bits(int from, int n) const
    {
        u64 window = limb(from / 32) | u64{limb(from / 32 + 1)} << 32;
        return static_cast<u32>(window >> (from % 32)) & static_cast<u32>((u64{1} << n) - 1);
    }

    // Whether any of bits [0, n) is set.
    bool any_below(int n) const
    {
        for (int i = 0; i < n / 32; ++i)
            if (limb(i) != 0)
                return true;
        return n % 32 != 0 && bits(n - n % 32, n % 32) != 0;
    }

private:
    static constexpr int capacity = (max_digit_bits + max_scale_bits + 31) / 32;

    u32 limb(int i) const { return i < size_ ? limb_[i] : 0; }

    void push(u32 v)
    {
        assert(size_ < capacity);
        limb_[size_++] = v;
    }

    // Shifts left by one whole limb.
    void shift_limb()
    {
        if (size_ == 0)
            return;
        push(0);
        std::copy_backward(limb_, limb_ + size_ - 1, limb_ + size_);
        limb_[0] = 0;
    }

    u32 limb_[capacity] = {};
    int size_ = 0;
};

float from_bits(u32 bits)
{
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

}  // namespace

float to_float(const scanned_decimal& d)
{
    const u32 sign = d.negative ? sign_bit : 0;
    const std::int64_t lead = d.count - 1 + d.exponent;
    if (d.count == 0 || lead < min_lead)
        return from_bits(sign);
    if (lead > max_lead)
        return from_bits(sign | infinity_bits);

    // Now |exponent| <= max_digits - min_lead: small enough for int.
    const int exponent = static_cast<int>(d.exponent);
    binary_integer q;
    for (int i = 0; i < d.count; i += pow10_step) {
        const int n = std::min(pow10_step, d.count - i);
        u32 chunk = 0;
        for (int j = i; j < i + n; ++j)
            chunk = chunk * 10 + d.digit[j];
        q.multiply_add(pow10[n], chunk);
    }
    for (int e = exponent; e > 0; e -= pow10_step)
        q.multiply_add(pow10[std::min(e, pow10_step)], 0);

    // q = floor(value × 2^scale), at least 2^quotient_bits; sticky: whether anything was lost.
    const int scale = scale_bits(lead);
    q.shift_left(scale);
    bool sticky = d.inexact;
    for (int e = -exponent; e > 0; e -= pow10_step)
        sticky |= q.divide(pow10[std::min(e, pow10_step)]) != 0;

    const int log2 = q.bit_length() - 1 - scale;  // floor(log2(value))
    if (log2 > max_exponent)
        return from_bits(sign | infinity_bits);
    // The place of the significand's last bit, and the bits of q below it: at least one.
    const int ulp = std::max(log2, min_normal_exponent) - fraction_bits;
    const int below = scale + ulp;
    u32 m = q.bits(below, significand_bits);
    const bool half = q.bits(below - 1, 1) != 0;
    sticky |= q.any_below(below - 1);
    if (half && (sticky || (m & 1) != 0))
        ++m;
    // The significand's leading bit carries into the exponent field, so this also turns a
    // rounded-up subnormal into the least normal and a rounded-up 2^128 - ε into infinity.
    return from_bits(sign | (m + (static_cast<u32>(ulp - min_ulp_exponent) << fraction_bits)));
}

}  // namespace number_text::detail
