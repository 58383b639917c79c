// Internal: the deep way, %e's and %g's digits past those the wide way takes, from a 64 × 448-bit
// product.
#ifndef NUMBER_TEXT_DEEP_WAY_H
#define NUMBER_TEXT_DEEP_WAY_H

#include "binary_format.h"
#include "writing.h"

namespace number_text::detail {

// The digits of x, whose leading bit stands at `top`, rounded as `to` asks, where they decide;
// says whether they did.
bool deep_way(binary_format<double>::parts x, int top, rounding to, scientific_digits& d);

}  // namespace number_text::detail

#endif
