// Internal: a significand times a power of ten, and how near the product is to the value: the
// error bounds that the fast paths rest on, one for each width of power.
#ifndef NUMBER_TEXT_SCALED_PRODUCT_H
#define NUMBER_TEXT_SCALED_PRODUCT_H

#include <cstddef>
#include <cstdint>

#include "power_table.h"
#include "wide_product.h"

namespace number_text::detail {

// The value v × 2^place × 10^q, v with its top bit set, as the full product of v with 10^q's
// significand s, whose high word's last bit stands at `place`. With 10^q = (s + δ) × 2^e, the
// value is v × s + v × δ units of the low word's last bit, and v × δ is below 2^64. Where the
// power is exact, δ is 0 and the value is `product` itself; else δ is above 0, and the value
// lies in (product, product + 2^64) of those units, open at the product: the writer rounds a
// product whose rest is at the midpoint up on that. In units of the high word's last bit the
// value lies in [high, high + error()).
struct scaled_product {
    wide128 product;
    int place;
    bool exact;

    // For reading, which rounds with this bound: 0 where the value is the high word itself; else
    // 1 where only the low word is left out of it, 2 where v × δ is too. The writer reads the
    // low word and `exact` itself.
    std::uint64_t error() const
    {
        if (exact)
            return product.low != 0 ? 1 : 0;
        return 2;
    }
};

inline scaled_product times_power(std::uint64_t v, int place, normalized_power p)
{
    return {multiply(v, p.significand), place + p.exponent + 64, p.exact};
}

// The value v × 2^place × 10^q, v with its top bit set, as the full product of v with 10^q's
// 192-bit significand s, whose last bit stands at `place`: the word above s's width, then s's
// three, least significant first. With 10^q = (s + δ) × 2^e, δ in [0, 3), the value is v × s +
// v × δ units of the product's last bit, and v × δ is below 3 × 2^64: it lies in [product,
// product + 3 × 2^64), open at the product unless δ is 0. The digits past 17 are taken from this,
// and the deep way's past the wide way's from the same product with the 320-bit or 448-bit
// significand, below.
struct wide_scaled_product {
    std::uint64_t top;
    words<3> rest;
    int place;
};

inline wide_scaled_product times_power(std::uint64_t v, int place, wide_power p)
{
    wide_scaled_product s{0, p.significand, place + p.exponent};
    s.top = multiply_words(v, s.rest);
    return s;
}

// The value v × 2^place × 10^q, v with its top bit set, as the full product of v with 10^q's
// significand s of n words, the deep way's, whose last bit stands at `place`: the word above s's
// width, then s's n, least significant first. With 10^q = (s + δ) × 2^e, δ in [0, 3), the value
// is v × s + v × δ units of the product's last bit, and v × δ is below 3 × 2^64: it lies in
// [product, product + 3 × 2^64), open at the product unless δ is 0. The digits past the wide
// way's are taken from this.
template <std::size_t n>
struct deep_scaled_product {
    std::uint64_t top;
    words<n> rest;
    int place;
};

// From q, so that the power is made where the product is, and not copied there.
template <std::size_t n>
inline deep_scaled_product<n> times_deep_power(std::uint64_t v, int place, int q)
{
    deep_scaled_product<n> s{0, power_table::power_words<n>(q), place + deep_exponent_of<n>(q)};
    s.top = multiply_words(v, s.rest);
    return s;
}

}  // namespace number_text::detail

#endif
