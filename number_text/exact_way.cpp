// The exact way: every double's digits, by multiplication alone, in integers of fixed size.
#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>

#include "fixed_integer.h"
#include "logarithms.h"
#include "powers.h"
#include "rounded_digits.h"
#include "ways.h"

namespace number_text::detail {
namespace {

using format = binary_format<double>;
using u64 = std::uint64_t;

// The integer of the fraction below: an odd significand times 5^j, j up to the least subnormal's
// scale to [1, 20), and up to 63 bits that shift its binary point to a limb's end.
constexpr int fraction_bits = [] {
    const int j = -floor_log10_pow2(format::least_place);
    const long long fives = log2_of_10.times(j) - j + 1;  // at least the bits of 5^j
    return static_cast<int>(format::significand_bits + fives + 63);
}();
static_assert(fraction_bits == 870, "at most 53 + 754 + 63 bits, 5^324 having 753");
constexpr std::size_t fraction_limbs = (fraction_bits + 63) / 64;

// The exact powers 5^(step × i), i from 1 to the most that j reaches over step, 5^step the
// largest power of 5 in a word: 5^j is one of them times 5^(j mod step), one product of a word.
// Each has i limbs, least significant first, at [i (i - 1) / 2, i (i + 1) / 2).
constexpr int step = powers<5, u64>::largest;
constexpr int most_steps = -floor_log10_pow2(format::least_place) / step;
constexpr int start(int i) { return i * (i - 1) / 2; }
constexpr int size(int i) { return i; }
constexpr auto five_powers = [] {
    std::array<u64, start(most_steps + 1)> limbs{};
    fixed_integer<fraction_bits> x;  // holds 5^324, as the fraction does
    x.assign(1);
    for (int i = 1; i <= most_steps; ++i) {
        x.multiply_by_power<5>(step);
        for (int l = 0; l < size(i); ++l)
            limbs[static_cast<std::size_t>(start(i)) + static_cast<std::size_t>(l)] = x.limb(l);
    }
    return limbs;
}();
// Each has the bits of 5^(step × i), floor(step × i × log2 5) + 1, in its i limbs.
static_assert([] {
    bool holds = true;
    for (int i = 1; i <= most_steps; ++i) {
        const u64 top = five_powers[static_cast<std::size_t>(start(i + 1)) - 1];
        holds &= top != 0 &&
                 64 * size(i) - leading_zeros(top) == floor_log2_pow10(step * i) - step * i + 1;
    }
    return holds;
}());

// The digits of x = odd × 2^-s, s > 0, that `to` needs, and whether any past them is not 0,
// by multiplication alone. x × 10^j = odd × 5^j / 2^(s - j), with j = max(0, -k), lies in [1,
// 20) for x below 1, as the wide way's value does, and is x itself above: a whole part below
// 2^53, whose digits come first, and a fraction of s - j bits, shifted to end at a limb. Each
// product of the fraction's limbs with 10^19 carries out of the top the next 19 digits and leaves
// the next fraction, whose lowest limbs turn 0, 10^19 being a multiple of 2^19: they are
// skipped. Once the fraction is 0, every further digit is.
[[gnu::noinline]] void fraction_digits(u64 odd, int s, int top, rounding to, scientific_digits& d)
{
    const int j = std::max(0, -floor_log10_pow2(top));
    const int bits = s - j;  // of the fraction, 0 or more
    const int pad = (64 - bits % 64) % 64;
    // odd × 5^j × 2^pad: 5^(step × i) from the table, i = j / step, times odd and the rest of
    // 5^j, in one product of a word where they fit one. 2^pad goes into those words as far as
    // they have room, and what is left into the copy of the table's power, so that it costs no
    // pass of its own. The fraction is in its limbs [0, point), the whole part in limb point,
    // the last.
    const u64 rest = powers<5, u64>::of(j % step);
    std::array<u64, 2> factors{odd, rest};
    std::size_t count = 2;
    if (leading_zeros(odd) + leading_zeros(rest) >= 64) {  // their product below 2^64
        factors[0] = odd * rest;
        count = 1;
    }
    int twos = pad;
    for (std::size_t f = 0; f < count; ++f) {
        const int by = std::min(twos, leading_zeros(factors[f]));
        factors[f] <<= by;
        twos -= by;
    }
    // Its limbs, least significant first, [0, used) holding it, each written before it is read.
    std::array<u64, fraction_limbs> n;
    int used = 1;
    if (const int i = j / step; i > 0)
        used = limbs::copy_shifted(n.data(), &five_powers[static_cast<std::size_t>(start(i))],
                                   size(i), twos);
    else
        n[0] = u64{1} << twos;
    for (std::size_t f = 0; f < count; ++f) {
        const u64 carry = limbs::multiply_add(n.data(), used, factors[f], 0);
        assert(carry == 0 || static_cast<std::size_t>(used) < n.size());
        if (carry != 0)
            n[static_cast<std::size_t>(used++)] = carry;
    }
    const int point = (bits + pad) / 64;
    assert(used == point + 1);
    u64* const f = n.data();
    const u64 whole = f[point];
    const int whole_length = decimal_digits(whole);
    const std::int64_t first = whole_length - 1 - j;
    // The digits the rounding needs: %e's and %g's those kept and one more, %f's down to place
    // -(precision + 1); past those, whether one is not 0. %f needs none from a value below 1
    // unit of that place: it rounds to 0.
    const std::int64_t most = to.fixed ? first + to.digits + 2 : to.digits + 1;
    if (most <= 0)
        return;
    put_long_digits(whole, d.digit, whole_length);
    // The place of the fraction's lowest set bit: odd × 5^j is odd, and each product with 10^19
    // moves it 19 places up, 5^19 being odd too, until it leaves the fraction, which is then 0.
    // The limbs below it are 0, and skipped, with no load to find them. Each product gives a
    // whole chunk of digits: the last may run past those wanted, with digits as exact, which the
    // rounding takes as it takes any, so that every chunk is one product and one way of writing.
    // Every digit past the written_digits that a double has at most is 0.
    const auto end = static_cast<unsigned>(64 * point);
    const int wanted = static_cast<int>(std::min<std::int64_t>(most, written_digits));
    u64* const above = f + point;
    char* out = d.digit + whole_length;
    char* const last = d.digit + wanted;
    auto lowest = static_cast<unsigned>(pad);
    constexpr u64 chunk = powers<10, u64>::of(limb_digits);
    while (out < last && lowest < end) {
        u64* const low = f + lowest / 64;
        put_long_digits(limbs::multiply_add(low, static_cast<int>(above - low), chunk, 0), out,
                        limb_digits);
        out += limb_digits;
        lowest += limb_digits;
    }
    const auto written = static_cast<int>(out - d.digit);
    assert(written < written_digits || lowest >= end);
    d.inexact = lowest < end;
    // A fraction that ended had `bits` digits, the last odd × 5^bits mod 10, which is 5: there
    // the digits end, with no zeros to drop. One that did not end ran past `most`, past those the
    // rounding keeps, and it drops the zeros of those.
    assert(!d.inexact || written >= most);
    d.count = d.inexact ? written : std::min(written, whole_length + bits);
    d.last_place = first - (d.count - 1);
}

}  // namespace

void exact_digits(double v, rounding to, scientific_digits& d)
{
    d.count = 0;
    d.inexact = false;
    const format::parts x = format::decompose(v);
    if (x.significand == 0)
        return;
    // Each trailing zero bit would cost a multiplication by 5 below, and a float widened to
    // double has 29 or more.
    const int zeros = trailing_zeros(x.significand);
    const int top = x.place + 63 - leading_zeros(x.significand);
    if (whole_number(x)) {
        // %f keeps every digit of a whole number; %e and %g those kept and one more.
        whole_digits(x, top, to.fixed ? written_digits : to.digits + 1, d);
    } else if (!to.fixed || floor_log10_pow2(top) + 1 >= -to.digits - 1) {
        // Else the value lies below 10^-(precision + 1), and %f rounds it to 0 from its place.
        fraction_digits(x.significand >> zeros, -(x.place + zeros), top, to, d);
    }
    round_digits(d, to.fixed ? d.first_place() + 1 + to.digits : to.digits);
}

}  // namespace number_text::detail
