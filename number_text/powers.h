// Internal: the powers of a small base that fit a word, made once at compile time.
#ifndef NUMBER_TEXT_POWERS_H
#define NUMBER_TEXT_POWERS_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace number_text::detail {

template <std::uint32_t base, class word = std::uint32_t>
class powers {
public:
    static_assert(base >= 2);

    // The largest exponent whose power fits a word: for 64 bits, 63 for 2, 27 for 5, 19 for 10.
    static constexpr int largest = [] {
        int k = 0;
        for (word p = base; p <= std::numeric_limits<word>::max() / base; p *= base)
            ++k;
        return k + 1;
    }();

    // base^k, for k from 0 to largest, from a table.
    static constexpr word of(int k) { return table[static_cast<std::size_t>(k)]; }

private:
    static constexpr std::size_t size = std::size_t{largest} + 1;
    static constexpr std::array<word, size> table = [] {
        std::array<word, size> powers{};
        word p = 1;
        for (word& entry : powers) {
            entry = p;
            p *= base;
        }
        return powers;
    }();
};

// The decimal digits that one 64-bit limb holds, or one factor of 10 multiplies by: 10^19 fits.
inline constexpr int limb_digits = powers<10, std::uint64_t>::largest;

static_assert(powers<2, std::uint64_t>::largest == 63 && powers<5, std::uint64_t>::largest == 27 &&
              powers<10, std::uint64_t>::largest == 19);

}  // namespace number_text::detail

#endif
