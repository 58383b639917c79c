// Internal: the ways of writing a double's digits but the narrow one (narrow_way.h), the short
// one (short_way.h) and the exact one (writing.h), each in the file named after it; fast_digits
// (digits.cpp) says which writes which value. Each is given v's parts and the place of its leading
// bit, `top`.
#ifndef NUMBER_TEXT_WAYS_H
#define NUMBER_TEXT_WAYS_H

#include <cstdint>

#include "binary_format.h"
#include "machine_integers.h"
#include "writing.h"

namespace number_text::detail {

using double_parts = binary_format<double>::parts;

// Whether x is a whole number: its last set bit at place 0 or above.
inline bool whole_number(double_parts x) { return x.place + trailing_zeros(x.significand) >= 0; }

// Every digit of a whole number x, or, from 2^128 up, the first `most` or more, with whether any
// past those is not 0 in d.inexact: below 2^128 from its one or two words, above as a column
// product with a power 2^(128 k) in decimal.
void whole_digits(double_parts x, int top, std::int64_t most, scientific_digits& d);

// Up to max_wide_fraction_digits past place k, floor(top × log10 2), from a 64 × 192-bit
// product, where it decides: 55 significant digits for %e and %g, or 56 where the value begins
// with 10 to 19.
bool wide_way(double_parts x, int top, rounding to, scientific_digits& d);

// The most digits the wide way takes from its product's fraction: the most its error bound allows
// (wide_way.cpp). Their 10^n times its error leaves the rounding's midpoint far enough away that
// few values decline even there, one in some 140 doubles of random bits at %.54e, and so fewer go
// on to the deep way's dearer product.
constexpr int max_wide_fraction_digits = 54;

// Whether %e or %g asks no more digits than the wide way takes, all but the whole part's one or
// two, which it would decline; %f's reach, which depends on k, the way tests itself.
constexpr bool wide_reaches(rounding to)
{
    return to.fixed || to.digits - 2 <= max_wide_fraction_digits;
}

// Up to 127 digits past place k from a 64 × 320-bit or 64 × 448-bit product, for %e and %g,
// where it decides.
bool deep_way(double_parts x, int top, rounding to, scientific_digits& d);

// Zero has no digits, for every way; a way is called on every other value.
template <class Way>
bool digits_by(double v, rounding to, scientific_digits& d, Way way)
{
    const double_parts x = binary_format<double>::decompose(v);
    d.inexact = false;
    d.count = 0;
    if (x.significand == 0)
        return true;
    // v lies in [2^top, 2^(top + 1)), and so its first digit's place is k or k + 1.
    const int top = x.place + 63 - leading_zeros(x.significand);
    return way(x, top, to, d);
}

}  // namespace number_text::detail

#endif
