// The classic locale with this library's facets.
#include "facets.h"
#include "number_text.h"

namespace number_text {
namespace {

std::locale with_numbers(exponent_digits least)
{
    // This constructor copies a locale with one facet replaced, so installing both the reader and
    // the writer takes two nested constructions.
    return std::locale(std::locale(std::locale::classic(), detail::new_reader()),
                       detail::new_writer(least));
}

}  // namespace

std::locale locale(exponent_digits least)
{
    if (least.count() == exponent_digits::two.count()) {
        // Initialisation of a local static is thread-safe, so concurrent first calls still build
        // one locale; the copies returned share its facets.
        static const std::locale two = with_numbers(exponent_digits::two);
        return two;
    }
    static const std::locale three = with_numbers(exponent_digits::three);
    return three;
}

}  // namespace number_text
