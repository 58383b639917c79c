// Internal: what the library asks of machine integers: bit scans, and decimal digits.
#ifndef NUMBER_TEXT_MACHINE_INTEGERS_H
#define NUMBER_TEXT_MACHINE_INTEGERS_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "logarithms.h"
#include "powers.h"

namespace number_text::detail {

// The zero bits above the highest set bit of v, and below its lowest; v is not 0.
constexpr int leading_zeros(std::uint64_t v) { return __builtin_clzll(v); }
constexpr int trailing_zeros(std::uint64_t v) { return __builtin_ctzll(v); }

// How many decimal digits v has: 0 for 0. With L bits, v lies in [2^(L-1), 2^L), so that
// floor(log10 v) is t = floor(L log10 2), or t - 1 where v < 10^t.
inline int decimal_digits(std::uint64_t v)
{
    const int t = floor_log10_pow2(64 - leading_zeros(v | 1));
    return t + (v >= powers<10, std::uint64_t>::of(t) ? 1 : 0);
}

// "00", "01", ... "99": two digits at a time halve the divisions.
inline constexpr std::array<char, 200> digit_pairs = [] {
    std::array<char, 200> pairs{};
    for (std::size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// Writes the n lowest decimal digits of v, leading zeros too, as characters into out[0, n).
template <class word>
void put_digits(word v, char* out, int n)
{
#pragma GCC unroll 1
    for (; n >= 2; n -= 2, v /= 100)
        std::memcpy(out + n - 2, &digit_pairs[static_cast<std::size_t>(v % 100) * 2], 2);
    if (n == 1)
        out[0] = static_cast<char>('0' + v % 10);
}

}  // namespace number_text::detail

#endif
