// Internal: full products of a 64-bit integer with one of 64 bits and with one of any number of
// words, least significant first, and the sums, differences and comparisons of two-word integers.
#ifndef NUMBER_TEXT_WIDE_PRODUCT_H
#define NUMBER_TEXT_WIDE_PRODUCT_H

#include <array>
#include <cstddef>
#include <cstdint>

namespace number_text::detail {

// Two words, the low one first, as every multi-word value of the library has its words.
template <class word>
struct double_word {
    word low;
    word high;
};
using wide128 = double_word<std::uint64_t>;

#ifdef __SIZEOF_INT128__
__extension__ using u128 = unsigned __int128;  // not ISO C++, which -Wpedantic would say

// The same value in one 128-bit integer, which the compiler multiplies, adds, subtracts and
// compares with the machine's carries and borrows alone.
constexpr u128 to_u128(wide128 a) { return static_cast<u128>(a.high) << 64 | a.low; }
constexpr wide128 to_wide128(u128 a)
{
    return {static_cast<std::uint64_t>(a), static_cast<std::uint64_t>(a >> 64)};
}
#endif

// a × b in full. Where the compiler has no 128-bit type (32-bit targets), from 32-bit halves.
constexpr wide128 multiply(std::uint64_t a, std::uint64_t b)
{
#ifdef __SIZEOF_INT128__
    return to_wide128(static_cast<u128>(a) * b);
#else
    constexpr std::uint64_t half = 0xFFFFFFFF;
    const std::uint64_t a1 = a >> 32, a0 = a & half, b1 = b >> 32, b0 = b & half;
    const std::uint64_t low = a0 * b0;
    // No carry out: a1 * b0 is at most (2^32 - 1)^2 = 2^64 - 2^33 + 1 and low >> 32 at most
    // 2^32 - 2, so middle is at most 2^64 - 2^32 - 1.
    const std::uint64_t middle = a1 * b0 + (low >> 32);
    const std::uint64_t cross = a0 * b1 + (middle & half);
    return {cross << 32 | (low & half), a1 * b1 + (middle >> 32) + (cross >> 32)};
#endif
}

// a × b + c in full: at most (2^64 - 1)^2 + 2^64 - 1, below 2^128.
constexpr wide128 multiply_add(std::uint64_t a, std::uint64_t b, std::uint64_t c)
{
#ifdef __SIZEOF_INT128__
    return to_wide128(static_cast<u128>(a) * b + c);
#else
    const wide128 p = multiply(a, b);
    const std::uint64_t low = p.low + c;
    return {low, p.high + (low < c ? 1 : 0)};
#endif
}

// a + b and a - b, modulo 2^128, and a < b.
#ifdef __SIZEOF_INT128__
constexpr wide128 add(wide128 a, wide128 b) { return to_wide128(to_u128(a) + to_u128(b)); }
constexpr wide128 subtract(wide128 a, wide128 b) { return to_wide128(to_u128(a) - to_u128(b)); }
constexpr bool below(wide128 a, wide128 b) { return to_u128(a) < to_u128(b); }
#else
constexpr wide128 add(wide128 a, wide128 b)
{
    const std::uint64_t low = a.low + b.low;
    return {low, a.high + b.high + (low < a.low ? 1 : 0)};
}
constexpr wide128 subtract(wide128 a, wide128 b)
{
    return {a.low - b.low, a.high - b.high - (a.low < b.low ? 1 : 0)};
}
constexpr bool below(wide128 a, wide128 b)
{
    return a.high < b.high || (a.high == b.high && a.low < b.low);
}
#endif

// An integer of n words, least significant first.
template <std::size_t n>
using words = std::array<std::uint64_t, n>;

// b = a × b: leaves the product's n low words in b and returns the word above them. One loop for
// every width, which no carry leaves: a × b is below 2^(64 (n + 1)). Inline, so that the wide
// way's three words cost no call, and unrolled by two, which takes some 160 instructions off the
// deep way's at %.120e, where unrolling all seven words takes off no more for 110 bytes more.
template <std::size_t n>
constexpr std::uint64_t multiply_words(std::uint64_t a, words<n>& b)
{
    std::uint64_t carry = 0;
#pragma GCC unroll 2
    for (std::size_t i = 0; i < n; ++i) {
        const wide128 p = multiply_add(a, b[i], carry);
        b[i] = p.low;
        carry = p.high;
    }
    return carry;
}

// rest = the n words above the lowest of (top × 2^(64 n) + rest) × 2^bits, 0 < bits < 64,
// modulo 2^(64 n): what is left of a product of n + 1 words shifted left by `bits`, its last
// word dropped.
template <std::size_t n>
constexpr void shift_words(std::uint64_t top, words<n>& rest, int bits)
{
    for (std::size_t i = 0; i + 1 < n; ++i)
        rest[i] = rest[i + 1] << bits | rest[i] >> (64 - bits);
    rest[n - 1] = top << bits | rest[n - 1] >> (64 - bits);
}

}  // namespace number_text::detail

#endif
