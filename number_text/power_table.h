// Internal: powers of ten as 64-bit, 192-bit, 320-bit and 448-bit significands, for the fast
// paths, made at compile time from the exact powers and checked against them there.
#ifndef NUMBER_TEXT_POWER_TABLE_H
#define NUMBER_TEXT_POWER_TABLE_H

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "binary_format.h"
#include "fixed_integer.h"
#include "logarithms.h"
#include "machine_integers.h"
#include "powers.h"
#include "wide_product.h"

namespace number_text::detail {

// 10^q = (significand + δ) × 2^exponent, significand in [2^63, 2^64), δ in [0, 1): the true
// significand truncated. δ is 0 where `exact`: for the q >= 0 whose 5^q fits 64 bits, since
// 10^q = 5^q × 2^q; every other power has a set bit below its first 64.
struct normalized_power {
    std::uint64_t significand;
    int exponent;
    bool exact;
};

// Every power the fast paths meet. From 10^-308, which brings the largest double's first digit
// to the units, to 10^342, which brings the least subnormal to the most digits 64 bits hold.
inline constexpr int min_scale =
    -(floor_log10_pow2(binary_format<double>::max_normal_exponent) + 1);
inline constexpr int max_scale = floor_log10_pow2(64 - binary_format<double>::least_place);
static_assert(min_scale == -308 && max_scale == 342);
// The wide and deep ways scale by 10^-k, k from the least place's to the largest exponent's.
static_assert(-floor_log10_pow2(binary_format<double>::least_place) <= max_scale &&
              -floor_log10_pow2(binary_format<double>::max_normal_exponent) >= min_scale);

// The powers that reading and the writing of floats meet, each of which says why its range lies
// within these, are in a table; the others are computed from an anchor, one in every
// anchor_step, and 5^r, which 64 bits hold for r below anchor_step.
inline constexpr int min_power = -64;
inline constexpr int max_power = 64;
inline constexpr int largest_exact_power = powers<5, std::uint64_t>::largest;
inline constexpr int anchor_step = largest_exact_power + 1;
static_assert(min_scale <= min_power && max_power <= max_scale);

namespace power_table {

using u64 = std::uint64_t;

// A bound on the bits of 5^q, q >= 0: floor(q log2 5) + 2 for q > 0, one more than 5^q has, and
// 1 for 5^0.
constexpr int five_power_bits_bound(int q) { return static_cast<int>(log2_of_10.times(q)) - q + 1; }
static_assert(five_power_bits_bound(0) == 1 && five_power_bits_bound(1) == 4 &&
              five_power_bits_bound(27) == 64);  // 5^27 has 63 bits

// Anchors take anchor_bits from each exact power: the deep way's 448, whose first 320 are its
// fewer words', first 192 the wide way's and first 128 the narrow way's, one table for every
// width. 448 bits give the deep way 128 digits, past %.120e's 121; 384 would stop short of
// those, at 109, and 512, reaching 147, costs 192 bytes more and some 6% more instructions at
// %.60e and %.120e. A quotient floor(2^reciprocal_bits / 5^p) is at least
// 2^(reciprocal_bits - bits(5^p)), and so, for every p up to -first_anchor, has at least
// anchor_bits + 2 bits: enough, if not the fewest; tables_hold checks that each has anchor_bits.
// Anchors stand at the multiples of anchor_step, from the one at or below min_scale.
inline constexpr int anchor_words = 7;
inline constexpr int anchor_bits = 64 * anchor_words;
using anchor_significand = words<anchor_words>;
// The deep way's fewer words, for the digits whose error they leave small (deep_way.cpp).
inline constexpr std::size_t fewer_deep_words = 5;
inline constexpr int first_anchor = -((-min_scale + anchor_step - 1) / anchor_step) * anchor_step;
inline constexpr int reciprocal_bits = five_power_bits_bound(-first_anchor) + anchor_bits;

// Wide enough for 5^max_scale and for 2^reciprocal_bits; a power that it could not hold would
// fail its assertion, or write past its limbs, and so fail the build.
using integer = fixed_integer<std::max(five_power_bits_bound(max_scale), reciprocal_bits + 1)>;

// Calls visit(q, x, place) for q = from, from + step and so on up to `to`, 10^q = x × 2^place:
// x = 5^q for q >= 0, and floor(2^reciprocal_bits / 5^-q) for q < 0, which is the floor of the
// power's every shift to fewer bits: floor(floor(x / a) / b) = floor(x / (a b)). The powers
// between are passed over in steps of 5^27, the largest that a word holds, so that a range far
// from 10^0 costs little more than a near one.
template <class Visit>
constexpr void exact_powers(int from, int to, int step, Visit visit)
{
    integer x;
    x.assign(1);
    const int first = from >= 0 ? from : from + (-from + step - 1) / step * step;
    for (int q = first, at = 0; q <= to; at = q, q += step) {
        x.multiply_by_power<5>(q - at);
        visit(q, x, q);
    }
    if (from >= 0)
        return;
    integer reciprocal;
    reciprocal.assign(1);
    reciprocal.shift_left(reciprocal_bits);
    // The greatest q below 0 and at or below `to` that the steps from `from` meet.
    const int last = from + (std::min(to, -1) - from) / step * step;
    // reciprocal /= 5^k: by 5^27 while it can, then by `rest`, 5^(k mod 27), made once for each
    // size of step.
    constexpr divisor largest_five{powers<5, u64>::of(largest_exact_power)};
    const auto divide = [&reciprocal, &largest_five](int k, const divisor& rest) {
        for (; k >= largest_exact_power; k -= largest_exact_power)
            reciprocal.divide(largest_five);
        if (k > 0)
            reciprocal.divide(rest);
    };
    divide(-last, divisor{powers<5, u64>::of(-last % largest_exact_power)});
    const divisor step_five{powers<5, u64>::of(step % largest_exact_power)};
    for (int q = last; q >= from; q -= step) {
        visit(q, reciprocal, q - reciprocal_bits);
        if (q - step >= from)
            divide(step, step_five);
    }
}

// The place of the last of a power's first 64 bits, and whether they are all of it, from q alone.
constexpr int exponent_of(int q) { return floor_log2_pow10(q) - 63; }
constexpr bool is_exact(int q) { return q >= 0 && q <= largest_exact_power; }

// [min_power, max_power]: the first 64 bits of each power.
inline constexpr auto table = [] {
    std::array<u64, max_power - min_power + 1> powers{};
    exact_powers(min_power, max_power, 1, [&](int q, const integer& x, int) {
        powers[static_cast<std::size_t>(q - min_power)] = x.bits_from(x.bit_length() - 64);
    });
    return powers;
}();

constexpr std::uint64_t entry(int q)
{
    assert(q >= min_power && q <= max_power);
    return table[static_cast<std::size_t>(q - min_power)];
}

// 10^q's first n words, truncated, from its exact power x, least significant first.
template <std::size_t n>
constexpr words<n> first_bits(const integer& x)
{
    const int length = x.bit_length();
    words<n> w{};
    for (std::size_t i = 0; i < n; ++i)
        w[i] = x.bits_from(length - 64 * static_cast<int>(n - i));
    return w;
}

// 10^q's first anchor_bits, for q = first_anchor + i × anchor_step.
inline constexpr int anchor_count = (max_scale - first_anchor) / anchor_step + 1;
inline constexpr auto anchors = [] {
    std::array<anchor_significand, anchor_count> powers{};
    exact_powers(first_anchor, max_scale, anchor_step, [&](int q, const integer& x, int) {
        powers[static_cast<std::size_t>((q - first_anchor) / anchor_step)] =
            first_bits<anchor_words>(x);
    });
    return powers;
}();

// An anchor's first n words, as the narrower ways take them.
template <std::size_t n>
constexpr words<n> first_words(const anchor_significand& a)
{
    words<n> w{};
    for (std::size_t i = 0; i < n; ++i)
        w[i] = a[anchor_words - n + i];
    return w;
}

// The anchor at or below q, and the r of 10^q = anchor × 10^r, 0 <= r < anchor_step.
struct anchored {
    const anchor_significand& anchor;
    int r;
};
constexpr anchored anchor_of(int q)
{
    // Unsigned, as q - first_anchor is never below 0: a division without a sign to correct.
    const auto i = static_cast<unsigned>(q - first_anchor);
    return {anchors[i / anchor_step], static_cast<int>(i % anchor_step)};
}

// 10^q's first 64 bits from its anchor a, 10^(q - r): the first 64 bits of a's first 128 times
// 5^r. Truncating the anchor lowers that product by less than 5^r, which moves its first 64
// bits only where the 128 + bits(5^r) - 64 bits below them are within 5^r of all ones: the
// checks below find no q where they are.
constexpr u64 from_anchor(int q)
{
    const auto [anchor, r] = anchor_of(q);
    words<2> a = first_words<2>(anchor);
    if (r == 0)
        return a[1];
    // a × 5^r, of 192 bits, whose first 64 start in its top word: 5^r is at least 5 and below
    // 2^63, so that word is not 0 and has a zero bit at the top.
    const u64 top = multiply_words(powers<5, u64>::of(r), a);
    const int zeros = leading_zeros(top);
    return top << zeros | a[1] >> (64 - zeros);
}

// 10^q's first n words from its anchor a, n from 3 to anchor_words: those of a's first n words
// times 5^r, which 10^q × 2^-exponent lies within 3 units above. a lies within 1 of its own
// scaled power, so a × 5^r within 5^r; the product has 64 n + bits(5^r) - 1 bits or more, so
// shifting it to 64 n drops at least bits(5^r) - 1, and turns that 5^r into less than 2 units,
// and the truncation adds one more. The checks below find every power within 2 units of the
// exact one truncated, at each width a way takes: the wide way's 3 words, and the deep way's
// fewer_deep_words and anchor_words.
template <std::size_t n>
constexpr words<n> power_words(int q)
{
    const auto [anchor, r] = anchor_of(q);
    words<n> a = first_words<n>(anchor);
    if (r != 0) {
        // As for from_anchor: 5^r is below 2^63, so the product's top word is not 0, and has a
        // zero bit at the top.
        const u64 top = multiply_words(powers<5, u64>::of(r), a);
        shift_words(top, a, leading_zeros(top));
    }
    return a;
}

// How far a lies below b, where b - a fits 63 bits; else -1.
template <std::size_t n>
constexpr long long below_by(const words<n>& a, const words<n>& b)
{
    u64 borrow = 0, low = 0, above_low = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const u64 difference = b[i] - a[i] - borrow;
        borrow = b[i] < a[i] || (b[i] == a[i] && borrow != 0) ? 1 : 0;
        (i == 0 ? low : above_low) |= difference;
    }
    if (borrow != 0 || above_low != 0 || low > u64{INT64_MAX})
        return -1;
    return static_cast<long long>(low);
}

// What the paths take, checked against the exact powers for every q of [from, to]: the 64-bit
// power, from the table or an anchor, its exponent and exactness, and those of each width in
// words that a way takes.
constexpr bool tables_hold(int from, int to)
{
    bool holds = true;
    exact_powers(from, to, 1, [&](int q, const integer& x, int place) {
        const int length = x.bit_length();
        const u64 first = x.bits_from(length - 64);
        holds &= place + length - 64 == exponent_of(q);
        // power_of_ten takes q from the table where it has it, else from an anchor.
        const bool tabled = q >= min_power && q <= max_power;
        holds &= (tabled ? entry(q) : from_anchor(q)) == first;
        const anchor_significand exact_bits = first_bits<anchor_words>(x);
        const long long short_by = below_by(power_words<3>(q), first_words<3>(exact_bits));
        holds &= short_by >= 0 && short_by <= 2;
        const long long fewer_short_by =
            below_by(power_words<fewer_deep_words>(q), first_words<fewer_deep_words>(exact_bits));
        holds &= fewer_short_by >= 0 && fewer_short_by <= 2;
        const long long deep_short_by = below_by(power_words<anchor_words>(q), exact_bits);
        holds &= deep_short_by >= 0 && deep_short_by <= 2;
        holds &= q >= 0 || length >= anchor_bits;  // a quotient keeps the bits an anchor takes
        const bool exact = q >= 0 && !x.any_below(length - 64);
        holds &= exact == is_exact(q);
    });
    return holds;
}

// Every q of [min_scale, max_scale], in check_parts parts, each its own constant evaluation, so
// that none comes near the compilers' limits on the steps of one.
inline constexpr int check_parts = 8;
template <int part>
inline constexpr bool part_holds =
    tables_hold(min_scale + (max_scale - min_scale + 1) * part / check_parts,
                min_scale + (max_scale - min_scale + 1) * (part + 1) / check_parts - 1);
template <std::size_t... parts>
constexpr bool all_parts_hold(std::index_sequence<parts...> /*the parts*/)
{
    return (part_holds<static_cast<int>(parts)> && ...);
}
static_assert(all_parts_hold(std::make_index_sequence<check_parts>{}),
              "every power is its exact power truncated");

}  // namespace power_table

// 10^q, min_scale <= q <= max_scale: from the table where it has q, else computed.
constexpr normalized_power power_of_ten(int q)
{
    assert(q >= min_scale && q <= max_scale);
    const bool tabled = q >= min_power && q <= max_power;
    return {tabled ? power_table::entry(q) : power_table::from_anchor(q),
            power_table::exponent_of(q), power_table::is_exact(q)};
}

// 10^q = (significand + δ) × 2^exponent, δ in [0, 3): its first 192 bits, for the digits past
// what 64 bits decide. δ is 0 for the q >= 0 whose 5^q fits 192 bits, where no bit is lost.
struct wide_power {
    words<3> significand;
    int exponent;
};

constexpr wide_power wide_power_of_ten(int q)
{
    assert(q >= min_scale && q <= max_scale);
    return {power_table::power_words<3>(q), power_table::exponent_of(q) - 128};
}

// 10^q = (significand + δ) × 2^exponent, δ in [0, 3): its first n words, least significant
// first, for the digits past what 192 bits decide: the deep way's fewer_deep_words or all
// anchor_words.
template <std::size_t n>
struct deep_power {
    words<n> significand;
    int exponent;
};

template <std::size_t n>
constexpr int deep_exponent_of(int q)
{
    return power_table::exponent_of(q) - 64 * (static_cast<int>(n) - 1);
}

template <std::size_t n>
constexpr deep_power<n> deep_power_of_ten(int q)
{
    assert(q >= min_scale && q <= max_scale);
    return {power_table::power_words<n>(q), deep_exponent_of<n>(q)};
}

// The same for a q of the table's range, without the test of which way to take.
constexpr normalized_power tabled_power_of_ten(int q)
{
    return {power_table::entry(q), power_table::exponent_of(q), power_table::is_exact(q)};
}

}  // namespace number_text::detail

#endif
