// Internal: an unsigned integer of fixed capacity in binary limbs of 64 bits, for the exact ways
// at run time and for the power tables at compile time.
#ifndef NUMBER_TEXT_FIXED_INTEGER_H
#define NUMBER_TEXT_FIXED_INTEGER_H

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "machine_integers.h"
#include "powers.h"
#include "wide_product.h"

namespace number_text::detail {

// A divisor of one word, of up to 64 bits, with what division by it takes: the divisor shifted
// so that its top bit is set, and that one's reciprocal floor((2^(2w) - 1) / normalized) - 2^w,
// w the word's bits, which turns each two-word step of a long division into products and at
// most two corrections. The estimate (reciprocal × high + high × 2^w + low) / 2^w + 1 is the
// quotient or one more, and rarely one less, and the remainder it leaves lies in a window of
// 2^w values, so that its last w bits alone tell which: the proof is Möller and Granlund's
// ("Improved division by invariant integers", 2011). The library's words are of 64 bits; the
// tests take every step of a word of 8.
template <class word>
struct basic_divisor {
    static_assert(std::is_unsigned_v<word> && sizeof(word) <= sizeof(std::uint64_t));
    static constexpr int bits = std::numeric_limits<word>::digits;

    word normalized;
    int shift;
    word reciprocal;

    constexpr explicit basic_divisor(word d)
        : normalized(static_cast<word>(d << zeros(d))), shift(zeros(d)), reciprocal(reciprocal_of())
    {
    }

    struct result {
        word quotient;
        word remainder;
    };

    // (high × 2^w + low) / normalized, high below it.
    constexpr result divide(word high, word low) const
    {
        assert(high < normalized);
        const double_word<word> p = product(reciprocal, high, low);
        const word q0 = p.low;
        auto q = static_cast<word>(p.high + high + 1);  // the quotient, or one more
        auto r = static_cast<word>(low - static_cast<word>(q * normalized));
        // One more where the remainder went below 0, and wrapped: for 10^19 about every second
        // step, which a branch would guess wrong as often. A select costs an instruction or
        // two at every step and guesses nothing.
        const bool one_more = r > q0;
        q = static_cast<word>(q - (one_more ? 1 : 0));
        r = static_cast<word>(r + (one_more ? normalized : 0));
        if (__builtin_expect(r >= normalized, 0)) {  // seldom: one less
            ++q;
            r = static_cast<word>(r - normalized);
        }
        return {q, r};
    }

private:
    static constexpr int zeros(word d) { return leading_zeros(d) - (64 - bits); }

    // a × b + c in full, in two words.
    static constexpr double_word<word> product(word a, word b, word c)
    {
        if constexpr (bits == 64) {
            return multiply_add(a, b, c);
        } else {
            const std::uint64_t p = std::uint64_t{a} * b + c;
            return {static_cast<word>(p), static_cast<word>(p >> bits)};
        }
    }

    // (2^(2w) - 1) / normalized - 2^w = ((2^w - 1 - normalized) × 2^w + 2^w - 1) / normalized,
    // bit by bit: it is made once for each divisor.
    [[gnu::noinline]] constexpr word reciprocal_of() const
    {
        auto rest = static_cast<word>(~normalized);
        word quotient = 0;
        for (int i = 0; i < bits; ++i) {
            const bool carry = rest >> (bits - 1) != 0;
            rest = static_cast<word>(rest << 1 | 1);
            quotient = static_cast<word>(quotient << 1);
            if (carry || rest >= normalized) {
                rest = static_cast<word>(rest - normalized);
                quotient |= 1;
            }
        }
        return quotient;
    }
};

using divisor = basic_divisor<std::uint64_t>;

// The loops over limbs [0, size), least significant first, out of line: one copy of each for
// every capacity.
namespace limbs {

using u64 = std::uint64_t;

// limbs × m + carry; returns the limb carried out.
[[gnu::noinline]] constexpr u64 multiply_add(u64* limb, int size, u64 m, u64 carry)
{
#pragma GCC unroll 2
    for (int i = 0; i < size; ++i) {
        const wide128 p = detail::multiply_add(limb[i], m, carry);
        limb[i] = p.low;
        carry = p.high;
    }
    return carry;
}

// to = from[0, n) × 2^bits, 0 <= bits < 64, from[n - 1] not 0: a copy, shifted in the same pass.
// Returns its size, n or n + 1, whose top limb is not 0.
constexpr int copy_shifted(u64* to, const u64* from, int n, int bits)
{
    assert(n > 0 && from[n - 1] != 0 && bits >= 0 && bits < 64);
    if (bits == 0) {
        for (int i = 0; i < n; ++i)
            to[i] = from[i];
        return n;
    }
    u64 below = 0;  // the limb under to[i], whose top bits move into it
    // One limb a step: g++ would make vector code of some 500 bytes, which for the dozen limbs
    // at most saves nothing.
#pragma GCC unroll 1
    for (int i = 0; i < n; ++i) {
        to[i] = from[i] << bits | below >> (64 - bits);
        below = from[i];
    }
    const u64 out = below >> (64 - bits);
    if (out != 0)
        to[n++] = out;
    return n;
}

// One pass of the long division of limbs by d.normalized, limb by limb from the top; returns the
// remainder. d is the caller's copy, which the stores to limbs cannot change. The loops step a
// pointer down the limbs: with an index, clang keeps a counter beside it.
constexpr u64 divide_pass(u64* limb, int size, const divisor& d)
{
    u64 rest = 0;  // below d.normalized
    for (u64* l = limb + size; l != limb;) {
        --l;
        const auto step = d.divide(rest, *l);
        *l = step.quotient;
        rest = step.remainder;
    }
    return rest;
}

// How many limbs there are up to the highest that is not 0.
constexpr int significant(const u64* limb, int size)
{
    while (size > 0 && limb[size - 1] == 0)
        --size;
    return size;
}

// limbs / by.normalized; returns the remainder.
[[gnu::noinline]] constexpr u64 divide(u64* limb, int size, const divisor& by)
{
    const divisor d = by;
    return divide_pass(limb, size, d);
}

// limbs << bits, 0 < bits < 64, the top limb not 0; returns the bits shifted out of the top.
// Zero limbs at the bottom, as a large value has many of, stay as they are.
[[gnu::noinline]] constexpr u64 shift_left(u64* limb, int size, int bits)
{
    for (; *limb == 0; ++limb)
        --size;
    const u64 out = limb[size - 1] >> (64 - bits);
    for (int i = size - 1; i > 0; --i)
        limb[i] = limb[i] << bits | limb[i - 1] >> (64 - bits);
    limb[0] <<= bits;
    return out;
}

// limbs moved up by `by` places, zeros below them.
[[gnu::noinline]] constexpr void move_up(u64* limb, int size, int by)
{
    for (int i = size - 1; i >= 0; --i)
        limb[i + by] = limb[i];
    for (int i = 0; i < by; ++i)
        limb[i] = 0;
}

}  // namespace limbs

// Limbs least significant first, enough for `capacity_bits`, which callers prove enough for what
// they hold and the asserts check, and one more for the shift by which a division normalizes.
template <int capacity_bits>
class fixed_integer {
public:
    using u64 = std::uint64_t;
    static constexpr int capacity = (capacity_bits + 63) / 64 + 1;

    // The number of limbs; limb i, 0 above the most significant (and past the capacity, which
    // size_ never is, as the compiler cannot always see).
    constexpr int size() const { return size_; }
    constexpr u64 limb(int i) const { return i >= 0 && i < size_ && i < capacity ? limb_[i] : 0; }

    constexpr fixed_integer() = default;

    // v × 2^bits, bits >= 0, set at once on limbs that start at 0.
    constexpr fixed_integer(u64 v, int bits)
    {
        const int whole = bits / 64;
        bits %= 64;
        assert(whole + 2 <= capacity);
        limb_[whole] = v << bits;
        limb_[whole + 1] = bits == 0 ? 0 : v >> (64 - bits);
        size_ = whole + 2;
        trim();
    }

    // *this = v
    constexpr void assign(u64 v)
    {
        size_ = 0;
        if (v != 0)
            push(v);
    }

    // *this = *this × m + a
    constexpr void multiply_add(u64 m, u64 a)
    {
        const u64 carry = limbs::multiply_add(limb_, size_, m, a);
        if (carry != 0)
            push(carry);
    }

    // *this ×= factor^k, k >= 0, in as few steps as a 64-bit factor allows.
    template <std::uint32_t factor>
    constexpr void multiply_by_power(int k)
    {
        using p = powers<factor, u64>;
        for (; k >= p::largest; k -= p::largest)
            multiply_add(p::of(p::largest), 0);
        if (k > 0)
            multiply_add(p::of(k), 0);
    }

    // *this /= d; returns the remainder. It divides *this × 2^d.shift by d.normalized, whose
    // quotient is the same, and whose remainder is the remainder's 2^d.shift times.
    constexpr u64 divide(const divisor& d)
    {
        if (d.shift != 0)
            shift_left(d.shift);
        const u64 rest = limbs::divide(limb_, size_, d);
        trim();
        return rest >> d.shift;
    }

    // *this <<= bits, bits >= 0.
    [[gnu::noinline]] constexpr void shift_left(int bits)
    {
        if (size_ == 0)
            return;
        const int whole = bits / 64;
        bits %= 64;
        if (bits > 0) {
            const u64 carry = limbs::shift_left(limb_, size_, bits);
            if (carry != 0)
                push(carry);
        }
        if (whole > 0) {
            assert(size_ + whole <= capacity);
            limbs::move_up(limb_, size_, whole);
            size_ += whole;
        }
    }

    // The number of bits, up to the highest set one: 0 for zero.
    constexpr int bit_length() const
    {
        return size_ == 0 ? 0 : size_ * 64 - leading_zeros(limb_[size_ - 1]);
    }

    // The 64 bits from bit `from` up; bits below bit 0 are 0.
    constexpr u64 bits_from(int from) const
    {
        if (from < 0)
            return from <= -64 ? 0 : bits_from(0) << -from;
        const int i = from / 64, shift = from % 64;
        return shift == 0 ? limb(i) : limb(i) >> shift | limb(i + 1) << (64 - shift);
    }

    // -1, 0 or 1 as *this is below, equal to or above other: by their sizes, which have no zero
    // limb on top, then from the top limb down.
    constexpr int compare(const fixed_integer& other) const
    {
        if (size_ != other.size_)
            return size_ < other.size_ ? -1 : 1;
        for (int i = size_ - 1; i >= 0; --i)
            if (limb_[i] != other.limb_[i])
                return limb_[i] < other.limb_[i] ? -1 : 1;
        return 0;
    }

    // Whether any of bits [0, n) is set.
    constexpr bool any_below(int n) const
    {
        for (int i = 0; i < n / 64 && i < size_; ++i)
            if (limb_[i] != 0)
                return true;
        return n > 0 && n % 64 != 0 && limb(n / 64) << (64 - n % 64) != 0;
    }

private:
    constexpr void push(u64 v)
    {
        assert(size_ < capacity);
        limb_[size_++] = v;
    }

    constexpr void trim() { size_ = limbs::significant(limb_, size_); }

    u64 limb_[std::size_t{capacity}]{};  // only [0, size_) is ever read
    int size_ = 0;
};

}  // namespace number_text::detail

#endif
