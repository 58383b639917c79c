// A double's decimal digits, rounded: from one 64-bit product with a power of ten where that
// decides, and for a whole number from its product with a power of two in decimal, else from a
// 192-bit product, else from a 448-bit one (deep_way.cpp), else from its exact decimal
// expansion, in integer arithmetic of fixed size.
#include "writing.h"

#include <algorithm>
#include <cassert>

#include "decimal_powers_of_two.h"
#include "deep_way.h"
#include "machine_integers.h"
#include "narrow_way.h"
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
// The 192-bit path scales by 10^-k, k from the least place's to the largest exponent's.
static_assert(-floor_log10_pow2(format::least_place) <= max_scale &&
              -floor_log10_pow2(format::max_normal_exponent) >= min_scale);

}  // namespace

// Whether x × 10^scale is a midpoint between integers: twice it an odd integer. With x = odd ×
// 2^e, e the place of its last set bit, it is odd × 5^scale × 2^(e + scale): e + scale must be
// -1 and, for a negative scale, 5^-scale must divide odd, which past 5^27 > 2^53 it cannot. The
// test is exact for every x and scale, and so asks nothing of the callers' error windows. Both
// branches are met: the narrow way meets only a negative scale here, since it decides an exact
// power before and a tie at a scale past 27 would be above 10^18; the wide way meets scales of
// 0 or more, as in 0x1.fffffffffffffp+46 at 20 digits, a tie at 10^5 reached through the
// inexact 10^-13.
bool is_tie(format::parts x, std::int64_t scale)
{
    const int twos = trailing_zeros(x.significand);
    if (x.place + twos + scale != -1)
        return false;
    return scale >= 0 ||
           (-scale <= largest_exact_power &&
            (x.significand >> twos) % powers<5, u64>::of(static_cast<int>(-scale)) == 0);
}

namespace {

// Part of a chunk, out of line, so that a whole one's path saves no registers for it.
[[gnu::noinline]] void put_part_digits(u64 v, char* out, int n) { put_digits(v, out, n); }

}  // namespace

// The writing of digits for the paths that %g does not take, out of line: one copy of it.
[[gnu::noinline]] void put_long_digits(u64 v, char* out, int n)
{
    static_assert(limb_digits == 19);
    if (n == limb_digits)  // a whole chunk, as most of the long ways' are
        put_nineteen_digits(v, out);
    else
        put_part_digits(v, out, n);
}

namespace {

[[gnu::noinline]] void set_all_digits(scientific_digits& d, u64 n, std::int64_t place)
{
    set_digits<false>(d, n, decimal_digits(n), place);
}

// Adds one unit of d's last digit, whose first stands at `first`: a carry through its trailing
// nines, and where all are nines, 1 at the next place up. Returns the first digit's place.
std::int64_t round_up(scientific_digits& d, std::int64_t first)
{
    while (d.count > 0 && d.digit[d.count - 1] == '9')
        --d.count;
    if (d.count == 0) {
        d.digit[d.count++] = '1';
        return first + 1;
    }
    ++d.digit[d.count - 1];
    return first;
}

// Drops d's trailing zero digits, keeping its first place.
void drop_trailing_zeros(scientific_digits& d)
{
    const std::int64_t first = d.first_place();
    while (d.count > 0 && d.digit[d.count - 1] == '0')
        --d.count;
    d.last_place = first - (d.count - 1);
}

// Writes the digits of the integer whose chunks of limb_digits digits are chunks[0, count), the
// last first and not 0, times 10^place, into d: the first `most` of them or more, and whether
// any past those is not 0 joins d.inexact.
[[gnu::noinline]] void put_chunks(const u64* chunks, int count, std::int64_t place,
                                  std::int64_t most, scientific_digits& d)
{
    int i = count - 1, written = 0;  // in a local, which the calls cannot change
    for (int length = decimal_digits(chunks[i]); i >= 0 && written < most;
         --i, length = limb_digits) {
        put_long_digits(chunks[i], d.digit + written, length);
        written += length;
    }
    d.count = written;
    d.last_place = place + std::int64_t{i + 1} * limb_digits;  // the last written digit's
    for (; i >= 0 && !d.inexact; --i)
        d.inexact = chunks[i] != 0;
    drop_trailing_zeros(d);
}

// Writes the digits of n × 10^place, n not 0, as put_chunks does. Divided by 10^limb_digits a
// step, n gives its chunks last first, and is left 0.
template <int bits>
[[gnu::always_inline]] inline void put_integer(fixed_integer<bits>& n, std::int64_t place,
                                               std::int64_t most, scientific_digits& d)
{
    u64 chunks[decimal_capacity + 1];  // room for divide_out's one more
    put_chunks(chunks, n.divide_out(chunk_divisor, chunks), place, most, d);
}

// Writes the digits of n × 10^place, n not 0 and below 2^128, into d. n is below 4 × 10^38: its
// first digit is 3 or less, and the rest split into two halves of 19 at 10^19.
[[gnu::noinline]] void put_wide(wide n, std::int64_t place, scientific_digits& d)
{
    if (n.high == 0) {
        set_all_digits(d, n.low, place);
        return;
    }
    constexpr wide ten_to_38 = multiply(powers<10, u64>::of(19), powers<10, u64>::of(19));
    static_assert(ten_to_38.high > UINT64_MAX / 4, "2^128 is below 4 × 10^38");
    int top = 0;
    for (; !below(n, ten_to_38); ++top)
        n = subtract(n, ten_to_38);
    // Now n < 10^38, whose high word is below 10^19: the quotient fits a word.
    const wide split = chunk_divisor.divide(n.high, n.low);
    d.count = 0;
    if (top != 0) {
        d.digit[d.count++] = static_cast<char>('0' + top);
        put_long_digits(split.high, d.digit + d.count, limb_digits);
        d.count += limb_digits;
    } else {
        d.count = decimal_digits(split.high);
        put_long_digits(split.high, d.digit, d.count);
    }
    put_long_digits(split.low, d.digit + d.count, limb_digits);
    d.count += limb_digits;
    d.last_place = place;
    drop_trailing_zeros(d);
}

// A column of the product below is three products of chunks, each at most (10^19 - 1)^2, and the
// carry from the column before, that column over 10^19. While columns stay below 2^128, carries
// stay below 2^65, and the sum below (3 h + 5) × 2^64, h the high word of (10^19 - 1)^2: within
// 2^128, as this holds. A carry's high word is then 0 or 1.
static_assert(multiply(chunk_divisor.normalized - 1, chunk_divisor.normalized - 1).high <
              UINT64_MAX / 3 - 2);

// Writes the digits of x, a whole number from 2^128 up, into d. x is y × 2^(step × k), y below
// 2^180: y's three chunks times the table's for 2^(step × k), a column of the product at a
// time, give the product's chunks, the first first.
[[gnu::noinline]] void put_large_whole(format::parts x, scientific_digits& d)
{
    namespace powers_of_two = decimal_powers_of_two;
    const auto place = static_cast<unsigned>(x.place);
    const unsigned r = place % powers_of_two::step;
    u64 y[3] = {};
    y[r / 64] = x.significand << r % 64;
    if (r % 64 != 0)
        y[r / 64 + 1] = x.significand >> (64 - r % 64);
    // y's remainder by 10^19, then its quotient's, which is below 2^118, then what is left, below
    // 2^55.
    const u64 low = limbs::divide(y, 3, chunk_divisor);
    const u64 middle = limbs::divide(y, 2, chunk_divisor);
    const u64 high = y[0];
    const auto k = static_cast<int>(place / powers_of_two::step);
    assert(k < powers_of_two::count);
    const int n = powers_of_two::size(k);
    // The power's chunks, and two 0 above them for the last columns.
    u64 power[powers_of_two::size(powers_of_two::count - 1) + 2] = {};
    std::copy_n(powers_of_two::of(k), n, power);
    // Column j of the product: low × power[j] + middle × power[j - 1] + high × power[j - 2], and
    // the carry from column j - 1.
    u64 before = 0, two_before = 0;  // power[j - 1] and power[j - 2]
    wide carry = {0, 0};
    u64 chunks[powers_of_two::size(powers_of_two::count - 1) + 3];  // of 19 (n + 3) digits at most
    for (int j = 0; j < n + 2; ++j) {
        const u64 p = power[j];
        wide column = add(add(multiply(low, p), multiply(middle, before)),
                          add(multiply(high, two_before), carry));
        two_before = before;
        before = p;
        // column = carry × 10^19 + chunk, the carry's high word 0 or 1.
        const bool over = column.high >= chunk_divisor.normalized;
        column.high -= over ? chunk_divisor.normalized : 0;
        const wide split = chunk_divisor.divide(column.high, column.low);
        chunks[j] = split.low;
        carry = {over ? 1U : 0U, split.high};
    }
    // y is below 10^57 and the power below 10^(19 n): the carry is the product's last chunk.
    assert(carry.high == 0);
    int count = n + 2;
    chunks[count++] = carry.low;
    while (chunks[count - 1] == 0)
        --count;
    put_chunks(chunks, count, 0, written_digits, d);
}

// The digits of x, a whole number.
[[gnu::noinline]] bool whole_digits(format::parts x, int top, scientific_digits& d)
{
    if (top < 64) {
        const u64 n = x.place >= 0 ? x.significand << x.place : x.significand >> -x.place;
        set_all_digits(d, n, 0);
        return true;
    }
    if (top >= 128) {
        put_large_whole(x, d);
        return true;
    }
    // The significand has at most 53 bits: x.place is 11 or more.
    const int p = x.place;
    put_wide(p >= 64 ? wide{x.significand << (p - 64), 0}
                     : wide{x.significand >> (64 - p), x.significand << p},
             0, d);
    return true;
}

// The most digits taken from the fraction of the 192-bit product below: their 10^n times its
// error must leave the rounding's midpoint far enough away that few values decline.
constexpr int max_wide_fraction_digits = 50;
// So that the error in units of the fraction's high word, below 2^(t + 3 + 3.33 n - 128) with t
// at most 6, stays below 2^62: added to a high word below the midpoint, 2^63, it cannot carry.
static_assert(6 + 3 + floor_log2_pow10(max_wide_fraction_digits) - 128 <= 62);

}  // namespace

// The digits of x, whose leading bit stands at `top`, rounded as `to` asks, from the first 192
// bits of x × 10^-k, k = floor(top × log10 2). That lies in [1, 20): its whole part is the first
// digit or two, at place k, and each product of its fraction with 10^c gives the next c digits,
// exactly, the error growing by 10^c. Undecided where the whole part is 0, the value being
// within the error of 10^k, where the rounding is above place k, or where a midpoint lies
// within the grown error and the value is not on it.
[[gnu::noinline]] bool wide_way(format::parts x, int top, rounding to, scientific_digits& d)
{
    const int k = floor_log10_pow2(top);
    // A large %f has at least as many digits past place k as below, and %e or %g all but the
    // whole part's one or two.
    if (to.fixed ? k + to.digits > max_wide_fraction_digits
                 : to.digits - 2 > max_wide_fraction_digits)
        return false;
    const int zeros = leading_zeros(x.significand);
    const wide_scaled_product s =
        times_power(x.significand << zeros, x.place - zeros, wide_power_of_ten(-k));
    // The value lies in [1, 20), s.value in [2^190, 2^192): 186 to 191 bits below the units.
    const int t = 192 + s.place;
    assert(t >= 1 && t <= 6);
    const u64 whole = s.value.high >> (64 - t);
    const int whole_length = whole >= 10 ? 2 : 1;
    const std::int64_t n = to.fixed ? k + to.digits : to.digits - whole_length;  // past place k
    if (whole == 0 || n < 0 || n > max_wide_fraction_digits)
        return false;
    // The fraction in units of 2^-192, which the value's lies above by less than 4 × 2^t.
    wide192 f = {s.value.high << t | s.value.middle >> (64 - t),
                 s.value.middle << t | s.value.low >> (64 - t), s.value.low << t};
    put_whole(whole, d);
    for (auto left = static_cast<int>(n); left > 0;) {
        const int c = std::min(left, powers<10, u64>::largest);
        const wide256 p = multiply(powers<10, u64>::of(c), f);
        if (c == 1)  // as the last of %.20e's mostly is: without the call
            d.digit[d.count] = static_cast<char>('0' + p.top);
        else
            put_long_digits(p.top, d.digit + d.count, c);
        d.count += c;
        left -= c;
        f = p.rest;
    }
    // The value's fraction past the last digit lies in [f, f + 2^(t + 2) × 10^n), below f +
    // 2^error_bits; in units of f.high's, below f.high + 1 + error.
    const int error_bits = t + 3 + floor_log2_pow10(static_cast<int>(n));
    const u64 error = error_bits <= 128 ? 1 : u64{1} << (error_bits - 128);
    const u64 half = u64{1} << 63;
    const bool above_half = f.high == half && (f.middle | f.low) != 0;
    return round_rest(x, n - k, f.high + (above_half ? 1 : 0), error, d);
}

bool round_rest(format::parts x, std::int64_t scale, u64 high, u64 error, scientific_digits& d)
{
    const u64 half = u64{1} << 63;
    bool up = false;
    if (high > half)  // above the midpoint
        up = true;
    else if (high + error < half)  // below it
        up = false;
    else if (is_tie(x, scale))  // on it
        up = (d.digit[d.count - 1] - '0') % 2 != 0;
    else  // on it or near it, not a tie: either side
        return false;
    std::int64_t first = d.count - 1 - scale;
    if (up)
        first = round_up(d, first);
    d.last_place = first - (d.count - 1);
    drop_trailing_zeros(d);
    return true;
}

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

namespace {

// Whether x is a fraction whose digits all stand at or above the last place `to` keeps, as a
// float's do at 40 digits: its expansion is short, and written at less cost than the wide way's.
bool short_fraction(format::parts x, int top, rounding to)
{
    const int last = x.place + trailing_zeros(x.significand);
    return last < 0 && last >= (to.fixed ? -to.digits : floor_log10_pow2(top) - to.digits + 1);
}

// The digits of a short fraction x, rounded as `to` asks, where its expansion fits 128 bits:
// with x = odd × 2^last, they are those of the integer odd × 5^-last, at place last. They are
// all kept, but where the first digit stands one place above floor_log10_pow2(top), the last.
[[gnu::noinline]] bool short_digits(format::parts x, rounding to, scientific_digits& d)
{
    const int zeros = trailing_zeros(x.significand);
    const u64 odd = x.significand >> zeros;
    const int last = x.place + zeros;
    // 5^-last has floor(-last × log2 5) + 1 bits; with odd, at most 128 fit two words, and
    // -last is at most 54: two factors of 5^27 or less.
    if (64 - leading_zeros(odd) + floor_log2_pow10(-last) + last + 1 > 128)
        return false;
    using five = powers<5, u64>;
    const int first = std::min(-last, five::largest);
    wide n = multiply(odd, five::of(first));
    if (-last > first) {
        const u64 f = five::of(-last - first);
        n = {n.high * f + multiply(n.low, f).high, n.low * f};
    }
    put_wide(n, last, d);
    round_digits(d, to.fixed ? d.first_place() + 1 + to.digits : to.digits);
    return true;
}

}  // namespace

bool fast_digits(double v, rounding to, scientific_digits& d)
{
    return digits_by(v, to, d, [](format::parts x, int top, rounding r, scientific_digits& out) {
        if (narrow_way(x, top, r, out))
            return true;
        // Asked once: clang tests it again for the deep way where it is written twice, in 112
        // bytes more and some 11 instructions more a number on every path past the narrow way.
        const bool short_one = short_fraction(x, top, r);
        // The exact way writes a short fraction that the deep way would take, such as 0.1 at
        // 60 digits, at less cost than the deep way's digits.
        return (short_one && short_digits(x, r, out)) || wide_way(x, top, r, out) ||
               (!short_one && deep_way(x, top, r, out));
    });
}

void exact_digits(double v, rounding to, scientific_digits& d)
{
    d.count = 0;
    d.inexact = false;
    auto [significand, place] = format::decompose(v);
    if (significand == 0)
        return;
    // Each trailing zero bit would cost a multiplication by 5 below, and a float widened to
    // double has 29 or more.
    const int zeros = trailing_zeros(significand);
    significand >>= zeros;
    place += zeros;
    // n = floor(|v| × 10^s) has at least the digits kept and one more: %f's down to place
    // -(precision + 1), %e's and %g's from the first, at k or k + 1, to D + 1 after, which for a
    // large value is a division. Past s = -place, |v| × 10^s is whole and every further digit 0.
    const int top = place + 63 - leading_zeros(significand);
    const std::int64_t wanted = to.fixed ? to.digits + 1 : to.digits - floor_log10_pow2(top);
    // A division takes -s down to a multiple of 27, whose powers of 5 divide in whole steps:
    // up to 26 digits more.
    constexpr int step = powers<5, u64>::largest;
    const auto s =
        static_cast<int>(wanted >= 0 ? std::min<std::int64_t>(wanted, std::max(0, -place))
                                     : -(-wanted / step * step));
    // n = significand × 5^s × 2^(place + s), or for s < 0 that divided by 5^-s: the floor of
    // the floor is the floor of the whole quotient.
    const int shift = place + s;
    const bool at_once = s <= 0 && shift >= 0;  // a whole number, or a large value: no product
    fixed_integer<exact_bits> n(significand, at_once ? shift : 0);
    if (!at_once) {
        if (s > 0)
            n.multiply_by_power<5>(s);
        if (shift >= 0) {
            n.shift_left(shift);
        } else {
            d.inexact = n.any_below(-shift);
            n.shift_right(-shift);
        }
    }
    if (s < 0 && n.divide_by_power<5>(-s))
        d.inexact = true;
    if (n.size() == 0)  // |v| × 10^s below 1: %f rounds it to zero
        return;
    // Past the digits the rounding needs, only whether one is not 0.
    put_integer(n, -s, to.fixed ? written_digits : to.digits + 1, d);
    round_digits(d, to.fixed ? d.first_place() + 1 + to.digits : to.digits);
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
    if (up)
        first = round_up(d, first);
    d.last_place = first - (d.count - 1);
    drop_trailing_zeros(d);
}

}  // namespace number_text::detail
