// Internal: a decimal number as digit characters, the type that reading scans into and writing
// lays out.
#ifndef NUMBER_TEXT_DECIMAL_H
#define NUMBER_TEXT_DECIMAL_H

#include <cstddef>
#include <cstdint>

namespace number_text::detail {

// value = (-1)^negative × (digit[0] digit[1] ... digit[count-1] + ε) × 10^last_place: the
// digits, as characters, read as an integer whose last digit stands at the decimal place
// `last_place`. digit[0] is not '0', and ε lies in (0, 1) when `inexact`, else is 0. No digits:
// zero. The place is the last digit's because scanning learns it digit by digit, from the point
// and exponent it meets; the first digit's, which printf's layouts are decided by, follows.
template <int capacity>
struct decimal {
    bool negative = false;  // reading's: writing takes the digits of |v|
    bool inexact = false;
    int count = 0;
    std::int64_t last_place = 0;
    std::uint64_t significand = 0;  // reading's: its first digits as an integer
    char digit[std::size_t{capacity}];

    // The place of the first digit; 0 for zero.
    std::int64_t first_place() const { return count == 0 ? 0 : last_place + count - 1; }
};

}  // namespace number_text::detail

#endif
