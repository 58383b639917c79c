// Conversion: decimal to the nearest float. Most decimals are decided by their first 19 digits
// times a power of ten from a table, in 64-bit integers. The rest are decided exactly, by
// multiplication alone: that product gives the float at or below the value, and the decimal's
// digits are compared with the midpoint above that float, both scaled to integers of fixed size.
#include <algorithm>
#include <cassert>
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

// The power of ten that the significand is scaled by, in the fast conversion and in the exact
// one's first guess, from the place of the last of the first significand_digits digits: the
// table has every one that a first place within [min_first_place, max_first_place] gives.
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

// The place of the leading bit of high × 2^place0, high not 0.
int top_place_of(u64 high, int place0) { return 63 - leading_zeros(high) + place0; }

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
    const int top_place = top_place_of(high, place0);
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

// The place of the last of the first significand_digits digits, or of all there are: those
// the 64-bit significand holds.
int significand_place(const scanned_decimal& d)
{
    return static_cast<int>(d.last_place) + d.count - std::min(d.count, significand_digits);
}

// w, its leading bit moved to bit 63, times 10^q from the table: both factors have their top
// bits set, so the high word has 63 or 64 bits.
scaled_product product_of(u64 w, int q)
{
    const int zeros = leading_zeros(w);
    return times_power(w << zeros, -zeros, tabled_power_of_ten(q));
}

// The units of the high word by which that product may fall short of the value: error()'s 2,
// and 2^4 where digits were left out, since w then has 19 digits and at most 4 leading zeros.
constexpr u64 most_short = 2 + (u64{1} << 4);
static_assert(powers<10, u64>::of(significand_digits - 1) >> (63 - 4) != 0, "10^18 >= 2^59");
// A float's last bit stands at least this many places above the high word's: the high word has
// 63 bits or more, the significand significand_bits.
constexpr int least_shift = 62 - format::fraction_bits;
static_assert(most_short <= u64{1} << (least_shift - 1), "far less than half a float's unit");

// The exact comparison's integers: D × 10^q and M = m × 2^h, each times 5^max(-q, 0) × 2^-k for
// k = min(q, h), are D × 5^max(q, 0) × 2^(q - k) and m × 5^max(-q, 0) × 2^(h - k), one of them not
// shifted. That one is below 10^kept_digits: where k = q, D × 5^q <= D × 10^q < 10^39 for q >= 0,
// and D for q < 0; where k = h < q, m, or m × 5^-q with -q < -h <= 1 - least_place, which is
// below 2^(significand_bits + 1) × 5^(1 - least_place) and so has midpoint_digits at most. The
// other lies within a factor of ten of it, as D × 10^q and M do (at exact_to_float): below
// 10^(kept_digits + 1).
constexpr int comparison_bits = bits_for_digits(kept_digits + 1);
static_assert(kept_digits >= format::midpoint_digits && max_first_place + 1 <= kept_digits);
using comparison_integer = fixed_integer<comparison_bits>;

// The sign of D × 10^q - m × 2^h, D the digits of d as an integer and q the place of its last.
int compare_with_midpoint(const scanned_decimal& d, u64 m, int h)
{
    // |last_place| <= kept_digits - min_first_place, since d's place did not settle it: small
    // enough for int.
    const int q = static_cast<int>(d.last_place);
    const int k = std::min(q, h);
    comparison_integer digits;
    for (int i = 0; i < d.count; i += limb_digits) {
        const int n = std::min(limb_digits, d.count - i);
        u64 chunk = 0;
        for (int j = i; j < i + n; ++j)
            chunk = chunk * 10 + static_cast<u64>(d.digit[j] - '0');
        digits.multiply_add(powers<10, u64>::of(n), chunk);
    }
    digits.multiply_by_power<5>(std::max(q, 0));
    digits.shift_left(q - k);
    comparison_integer midpoint;
    midpoint.assign(m);
    midpoint.multiply_by_power<5>(std::max(-q, 0));
    midpoint.shift_left(h - k);
    return digits.compare(midpoint);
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
    const int q = significand_place(d);
    const bool truncated = d.count > significand_digits;  // as it is where d is inexact
    const u64 w = d.significand;
    // A whole number that 64 bits hold is rounded as it is.
    if (!truncated && q >= 0 && q <= powers<10, u64>::largest &&
        w <= UINT64_MAX / powers<10, u64>::of(q))
        return round_to_float(sign, w * powers<10, u64>::of(q), 0, 0, f);
    // Else the product; where digits were left out, ε adds less than 2^zeros units of its high
    // word, zeros being w's leading zeros.
    const scaled_product s = product_of(w, q);
    const u64 error = s.error() + (truncated ? u64{1} << leading_zeros(w) : 0);
    return round_to_float(sign, s.product.high, s.place, error, f);
}

// The float at or below the value, b × 2^last_bit, from the product's high word. The product
// falls short of the value by most_short units of the high word at most, less than half of
// 2^last_bit, so the value lies in [b, b + 1.5) units of 2^last_bit; so does D × 10^q, D the
// digits kept as an integer and q the place of the last, which lies between the product and the
// value. The value rounds to b or to b + 1 (which may be 2^significand_bits: the next binade's
// least float, or infinity) as it lies below or above the midpoint between them,
// M = (2b + 1) × 2^(last_bit - 1). D × 10^q and M lie within a factor of ten of each other, as
// the comparison's capacity needs: D × 10^q < 3M, and M <= 1.5 × D × 10^q where b >= 1, while
// for b = 0, M = 2^(least_place - 1) < 10^(min_first_place + 1) <= 10 × D × 10^q.
//
// D × 10^q is the value itself unless d is inexact; then the value is (D + ε) × 10^q, ε in
// (0, 1), D of kept_digits digits, q = F - (kept_digits - 1) for the first place F. The ε
// decides only a tie, which it rounds up: every midpoint (2b + 1) × 2^h is a multiple of
// 10^(its first place - (kept_digits - 1)), being a whole number of at most 39 digits, or
// (2b + 1) × 5^-h × 10^h with at most midpoint_digits digits before 10^h. If D × 10^q < M,
// then either M's first place is F, M is a multiple of 10^q and (D + 1) × 10^q <= M, or
// M >= 10^(F + 1) >= (D + 1) × 10^q (a lower one would put M below 10^F <= D × 10^q): the value
// lies below M too. So the 113 digits kept, with d.inexact for all the rest, decide every text.
float exact_to_float(const scanned_decimal& d)
{
    float f;
    if (settled_by_place(d, f))
        return f;
    assert(!d.inexact || d.count == kept_digits);
    const format::bits_type sign = sign_of(d);
    const scaled_product s = product_of(d.significand, significand_place(d));
    const u64 high = s.product.high;
    const int top_place = top_place_of(high, s.place);
    if (top_place > format::max_normal_exponent)  // the value is at least 2^128
        return format::from_bits(sign | format::infinity_bits);
    const int last_bit = last_bit_place(top_place);
    const int shift = last_bit - s.place;          // at least least_shift
    const u64 b = shift < 64 ? high >> shift : 0;  // high is below 2^64 <= 2^shift
    const int above = compare_with_midpoint(d, 2 * b + 1, last_bit - 1);
    const bool up = above > 0 || (above == 0 && (d.inexact || (b & 1) != 0));
    return compose(sign, b + (up ? 1 : 0), last_bit);
}

}  // namespace number_text::detail
