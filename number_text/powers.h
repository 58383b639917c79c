// Internal: the powers of a small base that fit a 32-bit factor, made once at compile time.
#ifndef NUMBER_TEXT_POWERS_H
#define NUMBER_TEXT_POWERS_H

#include <array>
#include <cstddef>
#include <cstdint>

namespace number_text::detail {

template <std::uint32_t base>
class powers {
public:
    static_assert(base >= 2);

    // The largest exponent whose power fits 32 bits: 31 for 2, 13 for 5, 9 for 10.
    static constexpr int largest = [] {
        int k = 0;
        for (std::uint64_t p = base; p <= UINT32_MAX; p *= base)
            ++k;
        return k;
    }();

    // base^k, for k from 0 to largest, from a table.
    static constexpr std::uint32_t of(int k) { return table[static_cast<std::size_t>(k)]; }

private:
    static constexpr std::size_t size = std::size_t{largest} + 1;
    static constexpr std::array<std::uint32_t, size> table = [] {
        std::array<std::uint32_t, size> powers{};
        std::uint32_t p = 1;
        for (std::uint32_t& entry : powers) {
            entry = p;
            p *= base;
        }
        return powers;
    }();
};

}  // namespace number_text::detail

#endif
