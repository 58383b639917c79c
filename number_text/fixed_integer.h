// Internal: an unsigned integer of fixed capacity, in limbs of 32 bits.
#ifndef NUMBER_TEXT_FIXED_INTEGER_H
#define NUMBER_TEXT_FIXED_INTEGER_H

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>

#include "powers.h"

namespace number_text::detail {

// Limbs in base `base` (2^32, or a power of ten that fits a limb), least significant first; at
// most `capacity` of them, which callers prove enough for what they hold and the assert checks.
template <std::uint64_t base, int capacity>
class fixed_integer {
public:
    using u32 = std::uint32_t;
    using u64 = std::uint64_t;

    // A limb times any 32-bit factor, plus a carry, fits 64 bits, and so does the next carry; with
    // base at most 2^32, a remainder below a 32-bit divisor times base, plus a limb, fits too.
    static_assert(base >= 2 && base - 1 <= UINT32_MAX);
    static_assert((base - 1) * UINT32_MAX <= UINT64_MAX - UINT64_MAX / base);

    // Limb i, 0 above the most significant.
    u32 limb(int i) const { return i < size_ ? limb_[i] : 0; }

    // *this = *this × m + a
    void multiply_add(u32 m, u32 a)
    {
        u64 carry = a;
        for (int i = 0; i < size_; ++i) {
            const u64 p = u64{limb_[i]} * m + carry;
            limb_[i] = static_cast<u32>(p % base);
            carry = p / base;
        }
        for (; carry != 0; carry /= base)
            push(static_cast<u32>(carry % base));
    }

    // *this ×= factor^k, k >= 0, in as few steps as a 32-bit factor allows.
    template <u32 factor>
    void multiply_by_power(int k)
    {
        using p = powers<factor>;
        for (; k >= p::largest; k -= p::largest)
            multiply_add(p::of(p::largest), 0);
        if (k > 0)
            multiply_add(p::of(k), 0);
    }

    // *this /= d; returns the remainder.
    u32 divide(u32 d)
    {
        u64 rest = 0;
        for (int i = size_ - 1; i >= 0; --i) {
            const u64 n = rest * base + limb_[i];
            limb_[i] = static_cast<u32>(n / d);
            rest = n % d;
        }
        while (size_ > 0 && limb_[size_ - 1] == 0)
            --size_;
        return static_cast<u32>(rest);
    }

    // *this /= divisor^k, k >= 0, rounded down; returns whether anything was lost.
    template <u32 divisor>
    bool divide_by_power(int k)
    {
        using p = powers<divisor>;
        bool lost = false;
        for (; k > 0; k -= p::largest)
            lost |= divide(p::of(std::min(k, p::largest))) != 0;
        return lost;
    }

protected:
    void push(u32 v)
    {
        assert(size_ < capacity);
        limb_[size_++] = v;
    }

    u32 limb_[std::size_t{capacity}];  // only [0, size_) is ever read
    int size_ = 0;
};

}  // namespace number_text::detail

#endif
