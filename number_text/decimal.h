// Internal: a decimal number as scanned from text, and its conversion to float.
#ifndef NUMBER_TEXT_DECIMAL_H
#define NUMBER_TEXT_DECIMAL_H

#include <cstdint>
#include <iterator>
#include <streambuf>

namespace number_text::detail {

// A rounding decision can only hinge on a midpoint between neighbouring floats, (2m + 1) × 2^k
// with 2m + 1 < 2^25 and k >= -150, and no midpoint has more than the 113 significant digits of
// (2^25 - 1) × 5^150. So a text that keeps going past 113 digits lies on one side of every
// midpoint, and `inexact` says which: that a non-zero digit followed the kept ones.
inline constexpr int max_digits = 120;
static_assert(max_digits >= 113, "every midpoint must fit in the kept digits");

// An explicit exponent stops growing once it reaches this: far beyond any exponent that can
// matter, and far enough below the int64 limit that adding a count of digits (one per character
// of input) to the final value cannot overflow.
inline constexpr std::int64_t exponent_cap = 100'000'000'000'000'000;
static_assert(exponent_cap * 10 + 9 < INT64_MAX / 4, "room for the digit counts");

// value = (-1)^negative × (digit[0] digit[1] ... digit[count-1] + ε) × 10^exponent,
// where digit[0] is not 0 and ε lies in (0, 1) when `inexact`, else is 0. No digits: zero.
struct decimal {
    bool negative = false;
    bool inexact = false;
    int count = 0;
    std::int64_t exponent = 0;
    unsigned char digit[max_digits];
};

using input = std::istreambuf_iterator<char>;

// Takes from `in`, up to the end of its stream, the longest prefix of the number grammar and
// stores what it says in `d`. Returns whether that prefix is a complete number; `in` is left on
// the first character not taken.
bool scan(input& in, decimal& d);

// The float nearest to `d`, ties to even: ±infinity when its magnitude rounds beyond the largest
// finite float, a subnormal or a signed zero when it is that small.
float to_float(const decimal& d);

}  // namespace number_text::detail

#endif
