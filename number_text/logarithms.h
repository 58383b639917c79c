// Internal: bounds of the logarithms that the library's limits are derived with.
#ifndef NUMBER_TEXT_LOGARITHMS_H
#define NUMBER_TEXT_LOGARITHMS_H

#include <cassert>
#include <climits>

namespace number_text::detail {

// A rational number just above a logarithm, so that a count derived from it never falls short.
struct log_bound {
    long long numerator;
    long long denominator;

    // At least n × the logarithm, for n from 0 to the most that n × numerator does not
    // overflow at: n × the bound, rounded up. Outside that range a constant evaluation fails to
    // compile, and a run-time one asserts.
    constexpr long long times(long long n) const
    {
        assert(n >= 0 && n <= (LLONG_MAX - denominator) / numerator);
        return (n * numerator + denominator - 1) / denominator;
    }
};

// Whether `bound`, of a denominator that divides 10^12, lies at or above the logarithm rounded up
// at its twelfth decimal, above / 10^12, and so above the logarithm itself, by less than 10^-4.
// In integers: some targets cannot evaluate long double arithmetic at compile time.
constexpr bool just_above(log_bound bound, long long above)
{
    constexpr long long scale = 1'000'000'000'000;
    if (scale % bound.denominator != 0)
        return false;
    const long long excess = bound.numerator * (scale / bound.denominator) - above;
    return excess >= 0 && excess < scale / 10'000;
}

inline constexpr log_bound log10_of_2{30103, 100000};
inline constexpr log_bound log10_of_5{69898, 100000};
inline constexpr log_bound log2_of_10{3'321'928'094'889, 1'000'000'000'000};
static_assert(just_above(log10_of_2, 301'029'995'664));    // 0.30102999566398119521...
static_assert(just_above(log10_of_5, 698'970'004'337));    // 0.69897000433601880479...
static_assert(just_above(log2_of_10, 3'321'928'094'888));  // 3.32192809488736234787...

// Whether, for |n| <= range, floor(n × the logarithm) is the same with the logarithm taken to
// twelve decimals from below, below / 10^12, and from above, (below + 1) / 10^12, and so is the
// logarithm's; and whether floor_of(n) gives it.
template <class Floor>
constexpr bool floors_hold(Floor floor_of, long long below, int range)
{
    constexpr long long scale = 1'000'000'000'000;
    auto floor_with = [](long long n, long long scaled) {
        const long long p = n * scaled;
        return p >= 0 ? p / scale : -((-p + scale - 1) / scale);
    };
    for (int n = -range; n <= range; ++n)
        if (floor_with(n, below) != floor_with(n, below + 1) || floor_with(n, below) != floor_of(n))
            return false;
    return true;
}

// floor(n × a logarithm) for |n| <= range: n times the logarithm's bound scaled to a
// power-of-two denominator, 2^20, and so a shift, whose floor is the logarithm's over the range,
// as checked below for each.
struct floor_of_log {
    static constexpr int shift = 20;

    constexpr floor_of_log(log_bound bound, int most)
        : numerator(bound.times(1LL << shift)), range(most)
    {
    }

    constexpr int operator()(int n) const
    {
        assert(n >= -range && n <= range);
        return static_cast<int>((n * numerator) >> shift);
    }

    long long numerator;
    int range;
};

// floor(n × log10 2), over every binary place of a double and 64 bits beyond the least.
inline constexpr floor_of_log floor_log10_pow2{log10_of_2, 1200};
static_assert(floors_hold(floor_log10_pow2, 301'029'995'663, floor_log10_pow2.range));
static_assert(floor_log10_pow2(-150) == -46 && floor_log10_pow2(128) == 38);

// floor(n × log2 10), over every power of ten a double's digits are taken with.
inline constexpr floor_of_log floor_log2_pow10{log2_of_10, 400};
static_assert(floors_hold(floor_log2_pow10, 3'321'928'094'887, floor_log2_pow10.range));
static_assert(floor_log2_pow10(-1) == -4 && floor_log2_pow10(28) == 93);

// At least as many decimal digits as any integer below 2^twos × 5^fives has: floor(log10) + 1.
// A value m × 2^-k, m below 2^twos, has the digits of the integer m × 5^k.
constexpr int most_digits(long long twos, long long fives)
{
    return static_cast<int>((twos * log10_of_2.numerator + fives * log10_of_5.numerator) /
                            log10_of_2.denominator) +
           1;
}
static_assert(log10_of_2.denominator == log10_of_5.denominator, "one denominator for both");

// At least as many bits as any integer of n decimal digits has.
constexpr int bits_for_digits(long long n) { return static_cast<int>(log2_of_10.times(n)); }

}  // namespace number_text::detail

#endif
