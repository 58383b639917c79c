// Internal: full products of a 64-bit integer with one of 64 bits, with one of 192 and with one
// of any number of words, and the sums, differences and comparisons of two-word integers.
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
using wide = double_word<std::uint64_t>;

#ifdef __SIZEOF_INT128__
__extension__ using u128 = unsigned __int128;  // not ISO C++, which -Wpedantic would say

// The same value in one 128-bit integer, which the compiler multiplies, adds, subtracts and
// compares with the machine's carries and borrows alone.
constexpr u128 to_u128(wide a) { return static_cast<u128>(a.high) << 64 | a.low; }
constexpr wide to_wide(u128 a)
{
    return {static_cast<std::uint64_t>(a), static_cast<std::uint64_t>(a >> 64)};
}
#endif

// a × b in full. Where the compiler has no 128-bit type (32-bit targets), from 32-bit halves.
constexpr wide multiply(std::uint64_t a, std::uint64_t b)
{
#ifdef __SIZEOF_INT128__
    return to_wide(static_cast<u128>(a) * b);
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
constexpr wide multiply_add(std::uint64_t a, std::uint64_t b, std::uint64_t c)
{
#ifdef __SIZEOF_INT128__
    return to_wide(static_cast<u128>(a) * b + c);
#else
    const wide p = multiply(a, b);
    const std::uint64_t low = p.low + c;
    return {low, p.high + (low < c ? 1 : 0)};
#endif
}

// a + b and a - b, modulo 2^128, and a < b.
#ifdef __SIZEOF_INT128__
constexpr wide add(wide a, wide b) { return to_wide(to_u128(a) + to_u128(b)); }
constexpr wide subtract(wide a, wide b) { return to_wide(to_u128(a) - to_u128(b)); }
constexpr bool below(wide a, wide b) { return to_u128(a) < to_u128(b); }
#else
constexpr wide add(wide a, wide b)
{
    const std::uint64_t low = a.low + b.low;
    return {low, a.high + b.high + (low < a.low ? 1 : 0)};
}
constexpr wide subtract(wide a, wide b)
{
    return {a.low - b.low, a.high - b.high - (a.low < b.low ? 1 : 0)};
}
constexpr bool below(wide a, wide b)
{
    return a.high < b.high || (a.high == b.high && a.low < b.low);
}
#endif

// A 192-bit integer, most significant word first.
struct wide192 {
    std::uint64_t high;
    std::uint64_t middle;
    std::uint64_t low;
};

// a × b in full, 256 bits: the word above b's width, then b's three.
struct wide256 {
    std::uint64_t top;
    wide192 rest;

    // The highest 192 bits.
    constexpr wide192 top_bits() const { return {top, rest.high, rest.middle}; }
};

constexpr wide256 multiply(std::uint64_t a, wide192 b)
{
    const wide h = multiply(a, b.high), m = multiply(a, b.middle), l = multiply(a, b.low);
    const std::uint64_t w1 = l.high + m.low;
    const std::uint64_t c1 = w1 < m.low ? 1 : 0;
    const std::uint64_t w2 = m.high + h.low;
    const std::uint64_t c2 = w2 < h.low ? 1 : 0;
    const std::uint64_t w2c = w2 + c1;
    // No carry out of the top: a × b is below 2^256.
    return {h.high + c2 + (w2c < c1 ? 1 : 0), {w2c, w1, l.low}};
}

// An integer of n words, least significant first.
template <std::size_t n>
using words = std::array<std::uint64_t, n>;

// b = a × b: leaves the product's n low words in b and returns the word above them. One loop for
// every width, which no carry leaves: a × b is below 2^(64 (n + 1)). Out of line, and unrolled
// by two, which takes 160 instructions off the deep way's 1,840 at %.120e for 16 bytes, where
// unrolling all seven words takes off no more for 110 bytes more.
template <std::size_t n>
[[gnu::noinline]] constexpr std::uint64_t multiply_words(std::uint64_t a, words<n>& b)
{
    std::uint64_t carry = 0;
#pragma GCC unroll 2
    for (std::size_t i = 0; i < n; ++i) {
        const wide p = multiply_add(a, b[i], carry);
        b[i] = p.low;
        carry = p.high;
    }
    return carry;
}

// rest = the n words above the lowest of (top × 2^(64 n) + rest) × 2^bits, 0 < bits < 64,
// modulo 2^(64 n): what is left of a product of n + 1 words shifted left by `bits`, its last
// word dropped. Out of line and not unrolled: unrolled by two, it would save 20 instructions a
// number for 35 bytes.
template <std::size_t n>
[[gnu::noinline]] constexpr void shift_words(std::uint64_t top, words<n>& rest, int bits)
{
#pragma GCC unroll 1
    for (std::size_t i = 0; i + 1 < n; ++i)
        rest[i] = rest[i + 1] << bits | rest[i] >> (64 - bits);
    rest[n - 1] = top << bits | rest[n - 1] >> (64 - bits);
}

}  // namespace number_text::detail

#endif
