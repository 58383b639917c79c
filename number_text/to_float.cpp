// Conversion: decimal to the nearest float. Most decimals are decided by their first 19 digits
// times a power of ten from a table, in 64-bit integers; the rest in exact integer arithmetic of
// fixed size.
#include <algorithm>
#include <cstdint>

#include "fixed_integer.h"
#include "machine_integers.h"
#include "power_table.h"
#include "powers.h"
#include "reading.h"
#include "rounding.h"
#include "scaled_product.h"

namespace number_text::detail {
namespace {

using u32 = std::uint32_t;
using format = binary_format<float>;
using limits = format::limits;

// Where the decimal place of the first digit settles the answer alone: a value whose first digit
// stands above max_first_place overflows, one whose first stands below min_first_place rounds
// to zero.
constexpr std::int64_t max_first_place = limits::max_exponent10;  // 10^38 <= FLT_MAX < 10^39
static_assert(1e38 <= limits::max() && 2.0 * limits::max() < 1e39);
// 10^min_first_place <= half the least subnormal, 2^(least_place - 1), < 10^(min_first_place + 1)
constexpr std::int64_t min_first_place = floor_log10_pow2(format::least_place - 1);

// The scaled quotient below is at least 2^quotient_bits, so that it has the significand's bits
// and the round bit below them; every bit further down only counts as sticky.
constexpr int quotient_bits = format::significand_bits;

// Bits by which a value as small as 10^first_place must be scaled to reach 2^quotient_bits.
constexpr int scale_bits(std::int64_t first_place)
{
    return quotient_bits + (first_place < 0 ? bits_for_digits(-first_place) : 0);
}

// The kept digits as a binary integer, times 10^last_place when that is positive, then scaled by
// 2^scale and divided by 10^-last_place when it is negative.
using binary_integer = fixed_integer<bits_for_digits(kept_digits) + scale_bits(min_first_place)>;

// The power of ten that the fast conversion scales its significand by, from the place of the
// last of the first significand_digits digits: the table has every one that a first place
// within [min_first_place, max_first_place] gives.
static_assert(min_first_place - (significand_digits - 1) >= min_power &&
              max_first_place <= max_power);

using u64 = std::uint64_t;

// The float ±significand × 2^last_bit, significand at most 2^significand_bits. Its leading bit
// carries into the exponent field, so this also turns a rounded-up subnormal into the least
// normal and a rounded-up 2^128 - ε into infinity.
float compose(format::bits_type sign, u64 significand, int last_bit)
{
    return format::from_bits(
        sign | (static_cast<u32>(significand) +
                (static_cast<u32>(last_bit - format::least_place) << format::fraction_bits)));
}

format::bits_type sign_of(const scanned_decimal& d) { return d.negative ? format::sign_bit : 0; }

// Whether d's first place settles its float alone, which is then in f: zero or infinity.
bool settled_by_place(const scanned_decimal& d, float& f)
{
    const format::bits_type sign = sign_of(d);
    if (d.count == 0 || d.first_place() < min_first_place) {
        f = format::from_bits(sign);
        return true;
    }
    if (d.first_place() > max_first_place) {
        f = format::from_bits(sign | format::infinity_bits);
        return true;
    }
    return false;
}

// The place of the significand's last bit for a value whose leading bit is at top_place.
int last_bit_place(int top_place)
{
    return std::max(top_place, format::min_normal_exponent) - format::fraction_bits;
}

// The float nearest to ±v × 2^place0, v not 0, where v lies in [high, high + error) (is high
// exactly, when error is 0); false where that interval holds a midpoint between floats.
[[gnu::always_inline]] inline bool round_to_float(format::bits_type sign, u64 high, int place0,
                                                  u64 error, float& f)
{
    const int top_place = 63 - leading_zeros(high) + place0;
    if (top_place > format::max_normal_exponent) {
        f = format::from_bits(sign | format::infinity_bits);
        return true;
    }
    const int last_bit = last_bit_place(top_place);
    const int shift = last_bit - place0;
    if (shift <= 0) {  // the bits fit the significand as they are: only an integer does this
        f = compose(sign, high << -shift, last_bit);
        return error == 0;
    }
    if (shift > 63)
        return false;
    const rounded r = round_shifted(high, shift, error);
    if (r.decided)
        f = compose(sign, r.value, last_bit);
    return r.decided;
}

}  // namespace

float to_float(const scanned_decimal& d)
{
    float f;
    return fast_to_float(d, f) ? f : exact_to_float(d);
}

// Out of line, so that its registers are not saved on the way to the exact conversion.
[[gnu::noinline]] bool fast_to_float(const scanned_decimal& d, float& f)
{
    if (settled_by_place(d, f))
        return true;
    const format::bits_type sign = sign_of(d);
    // value = (w + ε) × 10^q, w the first digits, ε in [0, 1) where digits were left out.
    const int taken = std::min(d.count, significand_digits);
    const int q = static_cast<int>(d.last_place) + d.count - taken;
    const bool truncated = taken < d.count;  // as it is where d is inexact
    const u64 w = d.significand;
    // A whole number that 64 bits hold is rounded as it is.
    if (!truncated && q >= 0 && q <= powers<10, u64>::largest &&
        w <= UINT64_MAX / powers<10, u64>::of(q))
        return round_to_float(sign, w * powers<10, u64>::of(q), 0, 0, f);
    // Else w, its leading bit moved to bit 63, times 10^q; where digits were left out, ε adds
    // less than 2^zeros units of the high word.
    const int zeros = leading_zeros(w);
    const scaled_product s = times_power(w << zeros, -zeros, tabled_power_of_ten(q));
    const u64 error = s.error() + (truncated ? u64{1} << zeros : 0);
    return round_to_float(sign, s.product.high, s.place, error, f);
}

float exact_to_float(const scanned_decimal& d)
{
    float f;
    if (settled_by_place(d, f))
        return f;
    const format::bits_type sign = sign_of(d);

    // Now |last_place| <= kept_digits - min_first_place: small enough for int.
    const int place = static_cast<int>(d.last_place);
    binary_integer q;
    for (int i = 0; i < d.count; i += limb_digits) {
        const int n = std::min(limb_digits, d.count - i);
        u64 chunk = 0;
        for (int j = i; j < i + n; ++j)
            chunk = chunk * 10 + static_cast<u64>(d.digit[j] - '0');
        q.multiply_add(powers<10, u64>::of(n), chunk);
    }
    if (place > 0)  // seldom: most texts need no zeros appended, and skip the steps' set-up
        q.multiply_by_power<10>(place);

    // q = floor(value × 2^scale), at least 2^quotient_bits; lost: whether anything was.
    const int scale = scale_bits(d.first_place());
    q.shift_left(scale);
    const bool lost = (place < 0 && q.divide_by_power<10>(-place)) || d.inexact;

    const int top_place = q.bit_length() - 1 - scale;  // of the value's leading bit
    if (top_place > format::max_normal_exponent)
        return format::from_bits(sign | format::infinity_bits);
    // The place of the significand's last bit, and the bits of q below it: at least one.
    const int last_bit = last_bit_place(top_place);
    const int below = scale + last_bit;
    u64 m = q.bits_from(below) & ((u64{1} << format::significand_bits) - 1);
    const bool half = (q.bits_from(below - 1) & 1) != 0;
    const bool sticky = lost || q.any_below(below - 1);
    if (half && (sticky || (m & 1) != 0))
        ++m;
    return compose(sign, m, last_bit);
}

}  // namespace number_text::detail
