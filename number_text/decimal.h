// Internal: a decimal number as scanned from text, and its conversion to float.
#ifndef NUMBER_TEXT_DECIMAL_H
#define NUMBER_TEXT_DECIMAL_H

#include <cstdint>
#include <iterator>
#include <limits>
#include <streambuf>

#include "digit_bound.h"

namespace number_text::detail {

static_assert(std::numeric_limits<float>::is_iec559, "floats are IEEE 754 binary32");

// A rounding decision can only hinge on a midpoint between neighbouring floats, (2m + 1) × 2^-k
// with 2m + 1 below 2^(digits + 1) and k at most one past the least subnormal's place. So a text
// that goes on past max_digits significant digits lies on one side of every midpoint, and
// `inexact` says which: that a non-zero digit followed the kept ones.
inline constexpr int max_digits =
    most_digits(std::numeric_limits<float>::digits + 1,
                std::numeric_limits<float>::digits - std::numeric_limits<float>::min_exponent + 1);
static_assert(max_digits == 113, "as many as (2^25 - 1) × 5^150 has");

// A digit count is at most the length of a text, which is far below 2^62 characters (4 EiB).
inline constexpr std::int64_t max_text_length = std::int64_t{1} << 62;

// An explicit exponent stops growing once it reaches this: far beyond any exponent that can
// matter, and low enough that the digit counts added to it cannot overflow.
inline constexpr std::int64_t exponent_cap = 100'000'000'000'000'000;
static_assert(exponent_cap * 10 + 9 <= std::numeric_limits<std::int64_t>::max() - max_text_length,
              "room for the digit counts");

// value = (-1)^negative × (digit[0] digit[1] ... digit[count-1] + ε) × 10^exponent: the kept
// digits, as values 0 to 9, read as an integer whose last digit has the place `exponent`.
// digit[0] is not 0, and ε lies in (0, 1) when `inexact`, else is 0. No digits: zero.
struct scanned_decimal {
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
bool scan(input& in, scanned_decimal& d);

// The float nearest to `d`, ties to even: ±infinity when its magnitude rounds beyond the largest
// finite float, a subnormal or a signed zero when it is that small.
float to_float(const scanned_decimal& d);

}  // namespace number_text::detail

#endif
