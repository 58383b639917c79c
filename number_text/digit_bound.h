// Internal: how many decimal digits the exact values of binary floating point can have.
#ifndef NUMBER_TEXT_DIGIT_BOUND_H
#define NUMBER_TEXT_DIGIT_BOUND_H

namespace number_text::detail {

// At least as many decimal digits as any integer below 2^twos × 5^fives has: floor(log10) + 1,
// with log10(2) < 0.30103 and log10(5) < 0.69898 rounded up so that the bound never falls short.
// A value m × 2^-k, m below 2^twos, has the digits of m × 5^k.
constexpr int most_digits(long long twos, long long fives)
{
    return static_cast<int>((twos * 30103 + fives * 69898) / 100000) + 1;
}

}  // namespace number_text::detail

#endif
