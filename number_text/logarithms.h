// Internal: bounds of the logarithms that the library's limits are derived with.
#ifndef NUMBER_TEXT_LOGARITHMS_H
#define NUMBER_TEXT_LOGARITHMS_H

namespace number_text::detail {

// A rational number just above a logarithm, so that a count derived from it never falls short.
struct log_bound {
    long long numerator;
    long long denominator;

    // At least n × the logarithm, for n >= 0: n × the bound, rounded up.
    constexpr long long times(long long n) const
    {
        return (n * numerator + denominator - 1) / denominator;
    }
};

// Whether `bound` lies at or above the logarithm rounded up at its twelfth decimal, above / 10^12,
// and so above the logarithm itself, by less than 10^-4. In integers: some targets cannot
// evaluate long double arithmetic at compile time.
constexpr bool just_above(log_bound bound, long long above)
{
    constexpr long long scale = 1'000'000'000'000;
    const long long excess = bound.numerator * scale - above * bound.denominator;
    return excess >= 0 && excess < scale / 10'000 * bound.denominator;
}

inline constexpr log_bound log10_of_2{30103, 100000};
inline constexpr log_bound log10_of_5{69898, 100000};
inline constexpr log_bound log2_of_10{3322, 1000};
static_assert(just_above(log10_of_2, 301'029'995'664));    // 0.30102999566398119521...
static_assert(just_above(log10_of_5, 698'970'004'337));    // 0.69897000433601880479...
static_assert(just_above(log2_of_10, 3'321'928'094'888));  // 3.32192809488736234787...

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
