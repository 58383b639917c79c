// Internal: the powers of two that every large whole double is a multiple of, in chunks of 10^19,
// for writing those numbers' digits; made at compile time by exact doubling, and checked there
// against the binary powers.
#ifndef NUMBER_TEXT_DECIMAL_POWERS_OF_TWO_H
#define NUMBER_TEXT_DECIMAL_POWERS_OF_TWO_H

#include <array>
#include <cstddef>
#include <cstdint>

#include "binary_format.h"
#include "fixed_integer.h"
#include "powers.h"

namespace number_text::detail {

namespace decimal_powers_of_two {

using u64 = std::uint64_t;

// The base of the chunks: each holds limb_digits decimal digits.
inline constexpr u64 base = powers<10, u64>::of(limb_digits);

// A double significand × 2^place, place >= 0, is y × 2^(step × k) with y = significand ×
// 2^(place % step) below 2^(53 + step - 1): with a step of 128, three chunks, 10^57 being above
// 2^180. k runs up to the largest double's place over the step: 7.
inline constexpr int step = 128;
inline constexpr int count =
    (binary_format<double>::max_normal_exponent - binary_format<double>::fraction_bits) / step + 1;

// 2^(step × k) has floor(128 k log10 2) + 1 digits, 38.53 k + 1: above 2k chunks of 19 and at most
// 2k + 1, for every k below 35. Entry k takes those 2k + 1 chunks, least significant first, at
// [k^2 + 2k, (k + 1)^2 + 2k), and two chunks of 0 follow it, which a product with a number of
// three chunks reads in its last two columns.
constexpr int size(int k) { return 2 * k + 1; }
constexpr int zeros_after = 2;
constexpr int start(int k) { return k * k + zeros_after * k; }

inline constexpr auto table = [] {
    std::array<u64, start(count)> chunks{};
    u64 power[size(count)]{1};  // 2^(step × k), doubled in place a bit at a time
    int n = 1;
    for (int k = 0; k < count; ++k) {
        for (int i = 0; i < n; ++i)
            chunks[static_cast<std::size_t>(start(k) + i)] = power[i];
        for (int times = 0; times < step; ++times) {
            u64 carry = 0;  // each chunk × 2 + the carry from below, which may pass 2^64
            for (int i = 0; i < n; ++i) {
                const u64 rest = base - power[i] - carry;  // twice the chunk is base + ...
                const bool over = power[i] >= rest;
                power[i] = over ? power[i] - rest : power[i] * 2 + carry;
                carry = over ? 1 : 0;
            }
            if (carry != 0)
                power[n++] = carry;
        }
    }
    return chunks;
}();

// Entry k's chunks, read back in binary, are 2^(step × k): of step × k + 1 bits, none set below
// the top. Each chunk is below 10^19, and the last is not 0, so that none is to spare; the two
// after it are 0.
constexpr bool table_holds()
{
    bool holds = true;
    for (int k = 0; k < count; ++k) {
        fixed_integer<step * count> value;
        for (int i = size(k) - 1; i >= 0; --i) {
            const u64 chunk = table[static_cast<std::size_t>(start(k) + i)];
            holds &= chunk < base && (i < size(k) - 1 || chunk != 0);
            value.multiply_add(base, chunk);
        }
        for (int i = 0; i < zeros_after; ++i)
            holds &= table[static_cast<std::size_t>(start(k) + size(k) + i)] == 0;
        holds &= value.bit_length() == step * k + 1 && !value.any_below(step * k);
    }
    return holds;
}
static_assert(table_holds(), "entry k is 2^(step × k) in 2k + 1 chunks");

// Entry k's chunks.
constexpr const u64* of(int k) { return &table[static_cast<std::size_t>(start(k))]; }

}  // namespace decimal_powers_of_two
}  // namespace number_text::detail

#endif
