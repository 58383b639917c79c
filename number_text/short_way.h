// Internal: the short way, a fraction whose digits all end within those kept, written from its
// expansion in two words: inline, where it declines, in fast_digits, which tries it on every value
// the narrow way leaves.
#ifndef NUMBER_TEXT_SHORT_WAY_H
#define NUMBER_TEXT_SHORT_WAY_H

#include "binary_format.h"
#include "logarithms.h"
#include "machine_integers.h"
#include "writing.h"

namespace number_text::detail {

using double_parts = binary_format<double>::parts;

// The digits of a short fraction x, rounded as `to` asks, where its expansion fits 128 bits; else
// false.
bool short_digits(double_parts x, rounding to, scientific_digits& d);

// With x = odd × 2^last, x's digits are those of the integer odd × 5^-last, at place last. Where
// last is at or above the last place `to` keeps, as a float's is at 40 digits, they are all kept,
// but where the first digit stands one place above floor_log10_pow2(top), the last: the expansion
// is short, and written at less cost than the wide way's, where it fits two words.
[[gnu::always_inline]] inline bool short_way(double_parts x, int top, rounding to,
                                             scientific_digits& d)
{
    const int last = x.place + trailing_zeros(x.significand);
    return last < 0 && last >= (to.fixed ? -to.digits : floor_log10_pow2(top) - to.digits + 1) &&
           short_digits(x, to, d);
}

}  // namespace number_text::detail

#endif
