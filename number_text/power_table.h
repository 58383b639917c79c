// Internal: powers of ten as 64-bit significands with binary exponents, for the fast paths.
#ifndef NUMBER_TEXT_POWER_TABLE_H
#define NUMBER_TEXT_POWER_TABLE_H

#include <array>
#include <cstddef>
#include <cstdint>

namespace number_text::detail {

// 10^q = (significand + δ) × 2^exponent, significand in [2^63, 2^64), δ in [0, 1): the true
// significand truncated. δ is 0 where `exact`: for the q >= 0 whose 5^q fits 64 bits.
struct normalized_power {
    std::uint64_t significand;
    int exponent;
    bool exact;
};

// The powers the fast paths meet; each says why its range lies within these.
inline constexpr int min_power = -64;
inline constexpr int max_power = 64;

namespace power_table {

// 256 bits, enough for 2^224 / 5^p and for 5^64: limbs of 32 bits, least significant first.
// For the table's construction only, at compile time.
struct integer {
    static constexpr int limbs = 8;
    std::uint32_t limb[limbs]{};

    constexpr void multiply(std::uint32_t m)
    {
        std::uint64_t carry = 0;
        for (std::uint32_t& l : limb) {
            const std::uint64_t p = std::uint64_t{l} * m + carry;
            l = static_cast<std::uint32_t>(p);
            carry = p >> 32;
        }
    }

    constexpr void divide(std::uint32_t d)
    {
        std::uint64_t rest = 0;
        for (int i = limbs - 1; i >= 0; --i) {
            const std::uint64_t n = rest << 32 | limb[i];
            limb[i] = static_cast<std::uint32_t>(n / d);
            rest = n % d;
        }
    }

    constexpr int bit_length() const
    {
        for (int i = limbs - 1; i >= 0; --i)
            for (int b = 31; b >= 0; --b)
                if ((limb[i] >> b & 1) != 0)
                    return i * 32 + b + 1;
        return 0;
    }

    constexpr bool bit(int i) const { return i >= 0 && (limb[i / 32] >> (i % 32) & 1) != 0; }

    // The 64 bits from the highest set bit down, with zeros below bit 0; and whether any bit
    // below those is set.
    constexpr normalized_power top(int exponent_of_bit_0) const
    {
        const int length = bit_length();
        normalized_power p{0, exponent_of_bit_0 + length - 64, true};
        for (int i = length - 1; i > length - 1 - 64; --i)
            p.significand = p.significand << 1 | (bit(i) ? 1 : 0);
        for (int i = length - 64 - 1; i >= 0; --i)
            p.exact &= !bit(i);
        return p;
    }
};

// 5^q for q >= 0, and floor(2^224 / 5^p) for p = -q > 0, which is floor(2^k / 5^p) for each
// k <= 224 once shifted: floor(floor(x / a) / b) = floor(x / (a b)). 2^224 / 5^64 > 2^75, so
// every quotient has the 64 bits taken.
inline constexpr int reciprocal_bits = 224;

inline constexpr auto table = [] {
    std::array<normalized_power, max_power - min_power + 1> powers{};
    integer five_power;
    five_power.limb[0] = 1;
    for (int q = 0; q <= max_power; ++q, five_power.multiply(5))
        powers[static_cast<std::size_t>(q - min_power)] = five_power.top(q);
    integer reciprocal;
    reciprocal.limb[reciprocal_bits / 32] = std::uint32_t{1} << (reciprocal_bits % 32);
    for (int q = -1; q >= min_power; --q) {
        reciprocal.divide(5);
        normalized_power p = reciprocal.top(q - reciprocal_bits);
        p.exact = false;  // 5^p does not divide a power of two
        powers[static_cast<std::size_t>(q - min_power)] = p;
    }
    return powers;
}();

}  // namespace power_table

// 10^q, min_power <= q <= max_power.
constexpr normalized_power power_of_ten(int q)
{
    return power_table::table[static_cast<std::size_t>(q - min_power)];
}

}  // namespace number_text::detail

#endif
