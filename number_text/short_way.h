// Internal: the short way, a fraction whose digits all end within those kept, written from its
// expansion in two words; which fractions are short, inline in fast_digits, which asks it of
// every value the narrow way leaves.
#ifndef NUMBER_TEXT_SHORT_WAY_H
#define NUMBER_TEXT_SHORT_WAY_H

#include "binary_format.h"
#include "logarithms.h"
#include "machine_integers.h"
#include "writing.h"

namespace number_text::detail {

using double_parts = binary_format<double>::parts;

// The digits of a short fraction x, rounded as `to` asks, where its expansion fits 128 bits; else
// false: the short way.
bool short_digits(double_parts x, rounding to, scientific_digits& d);

// With x = odd × 2^last, x's digits are those of the integer odd × 5^-last, at place last.
// Whether last is at or above the last place `to` keeps, as a float's is at 40 digits: then
// they are all kept, but where the first digit stands one place above floor_log10_pow2(top),
// the last, and the expansion is short.
[[gnu::always_inline]] inline bool short_fraction(double_parts x, int top, rounding to)
{
    const int last = x.place + trailing_zeros(x.significand);
    return last < 0 && last >= (to.fixed ? -to.digits : floor_log10_pow2(top) - to.digits + 1);
}

}  // namespace number_text::detail

#endif
