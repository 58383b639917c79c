// Internal: an unsigned integer of fixed capacity, in limbs of 32 bits.
#ifndef NUMBER_TEXT_FIXED_INTEGER_H
#define NUMBER_TEXT_FIXED_INTEGER_H

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>

#include "machine_integers.h"
#include "powers.h"

namespace number_text::detail {

// Limbs in base `base` (2^32, or a power of ten that fits a limb), least significant first; at
// most `capacity` of them, which callers prove enough for what they hold and the assert checks.
// The bit operations are for base 2^32, the digit ones for a power of ten.
template <std::uint64_t base, int capacity>
class fixed_integer {
public:
    using u32 = std::uint32_t;
    using u64 = std::uint64_t;

    // A limb times any 32-bit factor, plus a carry, fits 64 bits, and so does the next carry; with
    // base at most 2^32, a remainder below a 32-bit divisor times base, plus a limb, fits too.
    static_assert(base >= 2 && base - 1 <= UINT32_MAX);
    static_assert((base - 1) * UINT32_MAX <= UINT64_MAX - UINT64_MAX / base);
    static constexpr bool binary = base == u64{1} << 32;

    // The number of limbs; limb i, 0 above the most significant.
    int size() const { return size_; }
    u32 limb(int i) const { return i < size_ ? limb_[i] : 0; }

    // *this = v
    void assign(u64 v)
    {
        size_ = 0;
        for (; v != 0; v /= base)
            push(static_cast<u32>(v % base));
    }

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

    // *this <<= bits, bits >= 0.
    void shift_left(int bits)
    {
        static_assert(binary);
        const int limbs = bits / 32;
        bits %= 32;
        if (size_ == 0)
            return;
        if (bits > 0) {
            u32 carry = 0;
            for (int i = 0; i < size_; ++i) {
                const u32 v = limb_[i];
                limb_[i] = v << bits | carry;
                carry = v >> (32 - bits);
            }
            if (carry != 0)
                push(carry);
        }
        if (limbs > 0) {
            assert(size_ + limbs <= capacity);
            std::copy_backward(limb_, limb_ + size_, limb_ + size_ + limbs);
            std::fill(limb_, limb_ + limbs, 0);
            size_ += limbs;
        }
    }

    // *this >>= bits, bits >= 0, rounded down.
    void shift_right(int bits)
    {
        static_assert(binary);
        const int limbs = std::min(bits / 32, size_);
        bits %= 32;
        std::copy(limb_ + limbs, limb_ + size_, limb_);
        size_ -= limbs;
        if (bits > 0 && size_ > 0) {
            for (int i = 0; i + 1 < size_; ++i)
                limb_[i] = limb_[i] >> bits | limb_[i + 1] << (32 - bits);
            limb_[size_ - 1] >>= bits;
        }
        while (size_ > 0 && limb_[size_ - 1] == 0)
            --size_;
    }

    // The number of bits, up to the highest set one: 0 for zero.
    int bit_length() const
    {
        static_assert(binary);
        return size_ == 0 ? 0 : size_ * 32 - (leading_zeros(limb_[size_ - 1]) - 32);
    }

    // Bits [from, from + n), n at most 32.
    u32 bits(int from, int n) const
    {
        static_assert(binary);
        const u64 window = limb(from / 32) | u64{limb(from / 32 + 1)} << 32;
        return static_cast<u32>(window >> (from % 32)) & static_cast<u32>((u64{1} << n) - 1);
    }

    // Whether any of bits [0, n) is set.
    bool any_below(int n) const
    {
        static_assert(binary);
        for (int i = 0; i < n / 32; ++i)
            if (limb(i) != 0)
                return true;
        return n % 32 != 0 && bits(n - n % 32, n % 32) != 0;
    }

    // The number of decimal digits, up to the first significant one: 0 for zero.
    int digit_length() const
    {
        static_assert(!binary && powers<10>::of(limb_digits) == base);
        return size_ == 0 ? 0 : (size_ - 1) * limb_digits + decimal_digits(limb_[size_ - 1]);
    }

private:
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
