// Internal: what the library asks of machine integers: bit scans, and decimal digits.
#ifndef NUMBER_TEXT_MACHINE_INTEGERS_H
#define NUMBER_TEXT_MACHINE_INTEGERS_H

#include <array>
#include <cassert>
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

// Writes the 8 decimal digits of v < 10^8, leading zeros too, into out[0, 8), in the lanes of a
// 64-bit word: two of 32 bits hold v / 10^4 and v % 10^4, then four of 16 bits their quotients
// and remainders by 100, then eight bytes the digits, the first in the highest. Each split of a
// lane y into q = y / c above y % c is y + q × (2^width - c), and each q a product and a shift,
// exact there: y × 10486 / 2^20 exceeds y / 100 by less than 0.003 for y < 10^4, and
// z × 103 / 2^10 exceeds z / 10 by less than 0.06 for z < 100, while their fractions are at
// most 0.99 and 0.9; no product reaches the next lane's bits.
inline void put_eight_digits(std::uint32_t v, char* out)
{
    std::uint64_t x = v + std::uint64_t{v / 10'000} * ((std::uint64_t{1} << 32) - 10'000);
    std::uint64_t q = (x * 10'486 >> 20) & 0x0000'007f'0000'007f;
    x += q * ((1 << 16) - 100);
    q = (x * 103 >> 10) & 0x000f'000f'000f'000f;
    x += q * ((1 << 8) - 10);
    x |= 0x3030'3030'3030'3030;  // '0' in each byte
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    x = __builtin_bswap64(x);  // so that the first digit is stored first
#endif
    std::memcpy(out, &x, sizeof x);
}

// Writes the 19 decimal digits of v < 10^19, leading zeros too, into out[0, 19): the first three,
// then two eights.
inline void put_nineteen_digits(std::uint64_t v, char* out)
{
    constexpr std::uint64_t eight = 100'000'000, sixteen = eight * eight;
    const auto top = static_cast<std::uint32_t>(v / sixteen);  // below 1000
    out[0] = static_cast<char>('0' + top / 100);
    std::memcpy(out + 1, &digit_pairs[static_cast<std::size_t>(top % 100) * 2], 2);
    const std::uint64_t rest = v % sixteen;
    put_eight_digits(static_cast<std::uint32_t>(rest / eight), out + 3);
    put_eight_digits(static_cast<std::uint32_t>(rest % eight), out + 11);
}

// Writes v, below 10^n, as n decimal digits, leading zeros too, into out[0, n): eight at a time
// while more are left, then two at a time, the first one or two being what is left of v.
template <class word>
void put_digits(word v, char* out, int n)
{
    constexpr std::uint32_t eight = 100'000'000;
    if constexpr (sizeof(word) > sizeof eight)  // a 32-bit word is written in pairs alone
        for (; n > 8; n -= 8, v /= eight)
            put_eight_digits(static_cast<std::uint32_t>(v % eight), out + n - 8);
#pragma GCC unroll 1
    for (; n > 2; n -= 2, v /= 100)
        std::memcpy(out + n - 2, &digit_pairs[static_cast<std::size_t>(v % 100) * 2], 2);
    assert(v < (n == 2 ? 100U : 10U));
    if (n == 2)
        std::memcpy(out, &digit_pairs[static_cast<std::size_t>(v) * 2], 2);
    else if (n == 1)
        out[0] = static_cast<char>('0' + v);
}

}  // namespace number_text::detail

#endif
