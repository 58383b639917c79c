// Internal: rounding a product that is known only within a small error, or saying it cannot be.
#ifndef NUMBER_TEXT_ROUNDING_H
#define NUMBER_TEXT_ROUNDING_H

#include <cassert>
#include <cstdint>

namespace number_text::detail {

struct rounded {
    std::uint64_t value;
    bool decided;
};

// A value known to lie in [high, high + error), or to be `high` exactly when error is 0, rounded
// to a whole number of units of 2^shift, 1 <= shift <= 63, ties to even: high >> shift or one
// more. Undecided where that interval holds a midpoint between two such multiples, since then
// only the exact value can tell. With error at most 2^(shift - 1) + 1, no value of the interval
// lies past the midpoint after high's, so one more is the most it can round to.
inline rounded round_shifted(std::uint64_t high, int shift, std::uint64_t error)
{
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    assert(shift >= 1 && shift <= 63 && error <= half + 1);
    const std::uint64_t rest = high & ((half << 1) - 1);
    const std::uint64_t kept = high >> shift;
    if (error == 0)
        return {kept + (rest > half || (rest == half && (kept & 1) != 0) ? 1 : 0), true};
    if (rest + error <= half)  // every value of the interval lies below the midpoint
        return {kept, true};
    if (rest > half)  // every value lies above it
        return {kept + 1, true};
    return {0, false};
}

}  // namespace number_text::detail

#endif
