// Internal: the facets that read floats and write doubles, each made anew for a locale to own.
#ifndef NUMBER_TEXT_FACETS_H
#define NUMBER_TEXT_FACETS_H

#include <locale>

#include "number_text.h"

namespace number_text::detail {

// Reads floats by the rules in number_text.h; other types as the library does.
std::num_get<char>* new_reader();

// Writes doubles, and so floats, by the rules in number_text.h, exponents with at least `least`
// digits; other types as the library does.
std::num_put<char>* new_writer(exponent_digits least);

}  // namespace number_text::detail

#endif
