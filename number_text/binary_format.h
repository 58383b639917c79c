// Internal: the layout of the IEEE 754 binary formats, float's and double's, from numeric_limits.
#ifndef NUMBER_TEXT_BINARY_FORMAT_H
#define NUMBER_TEXT_BINARY_FORMAT_H

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#include "logarithms.h"

namespace number_text::detail {

// A sign bit, then the biased exponent, then the fraction: the significand's bits but its
// leading one, which is implicit in normal numbers and 0 in subnormals. Exponents here are the
// places, powers of two, of a significand's leading bit or of its last.
template <class T>
struct binary_format {
    using limits = std::numeric_limits<T>;
    static_assert(limits::is_iec559 && limits::radix == 2, "an IEEE 754 binary format");
    static_assert(sizeof(T) == 4 || sizeof(T) == 8, "binary32 or binary64");
    using bits_type = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;

    static constexpr int total_bits = int{sizeof(T) * CHAR_BIT};
    static constexpr int significand_bits = limits::digits;  // the leading one included
    static constexpr int fraction_bits = significand_bits - 1;
    static constexpr int exponent_bits = total_bits - 1 - fraction_bits;
    static constexpr int exponent_bias = limits::max_exponent - 1;
    // The leading bit of a normal number stands at a place from min_normal_exponent to
    // max_normal_exponent.
    static constexpr int min_normal_exponent = limits::min_exponent - 1;
    static constexpr int max_normal_exponent = limits::max_exponent - 1;
    // The place of the least subnormal, and of every significand's last bit at its exponent.
    static constexpr int least_place = min_normal_exponent - fraction_bits;

    static constexpr bits_type sign_bit = bits_type{1} << (total_bits - 1);
    static constexpr bits_type fraction_mask = (bits_type{1} << fraction_bits) - 1;
    static constexpr bits_type exponent_mask = ((bits_type{1} << exponent_bits) - 1)
                                               << fraction_bits;
    // The most significant digits an exact value has: a significand's worth of bits at the
    // least place, (2^significand_bits - 1) × 2^least_place written out.
    static constexpr int value_digits = most_digits(significand_bits, -least_place);
    // The most significant digits a midpoint between neighbouring values has, (2m + 1) ×
    // 2^(least_place - 1) with 2m + 1 below 2^(significand_bits + 1). Rounding can only hinge
    // on a midpoint, so a text that goes on past these lies on one side of every one, and
    // whether a non-zero digit followed says which.
    static constexpr int midpoint_digits = most_digits(significand_bits + 1, 1 - least_place);

    // Every exponent bit set and a zero fraction; with a fraction, NaN.
    static constexpr bits_type infinity_bits = exponent_mask;

    static bits_type to_bits(T v) { return copy<bits_type>(v); }
    static T from_bits(bits_type bits) { return copy<T>(bits); }

    // |v| = significand × 2^place, for a finite v: the fraction with its implicit bit, and the
    // place of the last bit, the least place for a subnormal.
    struct parts {
        bits_type significand;
        int place;
    };
    static parts decompose(T v)
    {
        const bits_type bits = to_bits(v);
        const int biased = static_cast<int>((bits & exponent_mask) >> fraction_bits);
        const bits_type implicit = biased != 0 ? bits_type{1} << fraction_bits : 0;
        return {(bits & fraction_mask) | implicit,
                std::max(biased, 1) - exponent_bias - fraction_bits};
    }

private:
    template <class To, class From>
    static To copy(From from)
    {
        static_assert(sizeof(To) == sizeof(From));
        To to;
        std::memcpy(&to, &from, sizeof to);
        return to;
    }
};

}  // namespace number_text::detail

#endif
