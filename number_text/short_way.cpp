// The short way's digits: a short fraction's expansion in two words.
#include <algorithm>
#include <cassert>

#include "logarithms.h"
#include "powers.h"
#include "rounded_digits.h"
#include "short_way.h"
#include "wide_product.h"

namespace number_text::detail {

using u64 = std::uint64_t;

bool short_digits(double_parts x, rounding to, scientific_digits& d)
{
    const int zeros = trailing_zeros(x.significand);
    const u64 odd = x.significand >> zeros;
    const int last = x.place + zeros;
    using five = powers<5, u64>;
    // 5^-last has floor(-last × log2 5) + 1 bits; with odd, at most 128 fit two words, and so
    // -last is at most 54, 5^55 having 128 bits: two factors of 5^27 or less. Past that, which
    // a long %f or %e meets up to 1074, the bit count is not asked for.
    static_assert(2 * five::largest <= floor_log2_pow10.range);
    if (-last > 2 * five::largest ||
        64 - leading_zeros(odd) + floor_log2_pow10(-last) + last + 1 > 128)
        return false;
    words<2> n = {odd, 0};
    for (int left = -last; left > 0; left -= five::largest) {
        [[maybe_unused]] const u64 out = multiply_words(five::of(std::min(left, five::largest)), n);
        assert(out == 0);
    }
    put_wide128({n[0], n[1]}, last, d);
    round_digits(d, to.fixed ? d.first_place() + 1 + to.digits : to.digits);
    return true;
}

}  // namespace number_text::detail
