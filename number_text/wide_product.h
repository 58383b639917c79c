// Internal: the full 128-bit product of two 64-bit integers.
#ifndef NUMBER_TEXT_WIDE_PRODUCT_H
#define NUMBER_TEXT_WIDE_PRODUCT_H

#include <cstdint>

namespace number_text::detail {

struct wide {
    std::uint64_t high;
    std::uint64_t low;
};

// a × b in full. Where the compiler has no 128-bit type (32-bit targets), from 32-bit halves.
constexpr wide multiply(std::uint64_t a, std::uint64_t b)
{
#ifdef __SIZEOF_INT128__
    __extension__ using u128 = unsigned __int128;  // not ISO C++, which -Wpedantic would say
    const u128 p = static_cast<u128>(a) * b;
    return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
#else
    constexpr std::uint64_t half = 0xFFFFFFFF;
    const std::uint64_t a1 = a >> 32, a0 = a & half, b1 = b >> 32, b0 = b & half;
    const std::uint64_t low = a0 * b0;
    // No carry out: a1 * b0 is at most (2^32 - 1)^2 = 2^64 - 2^33 + 1 and low >> 32 at most
    // 2^32 - 2, so middle is at most 2^64 - 2^32 - 1.
    const std::uint64_t middle = a1 * b0 + (low >> 32);
    const std::uint64_t cross = a0 * b1 + (middle & half);
    return {a1 * b1 + (middle >> 32) + (cross >> 32), cross << 32 | (low & half)};
#endif
}

}  // namespace number_text::detail

#endif
