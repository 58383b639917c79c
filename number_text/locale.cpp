// The classic locale with this library's facets.
#include "facets.h"
#include "number_text.h"

namespace number_text {

std::locale locale()
{
    static const std::locale with_numbers(std::locale(std::locale::classic(), detail::new_reader()),
                                          detail::new_writer());
    return with_numbers;
}

}  // namespace number_text
