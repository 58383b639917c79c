// The narrow way's %f: a fraction's digits from one 64-bit product with a power of ten.
#include "narrow_way.h"

namespace number_text::detail {
namespace {

using format = binary_format<double>;

static_assert(powers<10, std::uint64_t>::largest >= max_narrow_digits + 1,
              "10^(max_narrow_digits + 1) fits");

// %e and %g scale a value whose leading bit stands at top by 10^(digits - 1 - k), k = floor(top ×
// log10 2), or by one less where the first digit stands at k + 1: k lies from
// floor_log10_pow2(least_place) to floor_log10_pow2(max_normal_exponent).
static_assert(max_narrow_digits - 1 - floor_log10_pow2(format::least_place) <= max_scale &&
              -floor_log10_pow2(format::max_normal_exponent) - 1 >= min_scale);

}  // namespace

[[gnu::noinline]] bool fixed_digits(double_parts x, std::int64_t precision, scientific_digits& d)
{
    if (precision > max_scale)  // x × 10^precision does not fit 64 bits
        return false;
    const rounded n = scaled<true>(x, precision);
    if (n.decided && n.value != 0)
        set_all_digits(d, n.value, -precision);
    return n.decided;
}

}  // namespace number_text::detail
