// The fixed-capacity integer's arithmetic against big integers computed by another program
// (Python's), written in here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fixed_integer.h"

namespace {

using number_text::detail::divisor;
using number_text::detail::fixed_integer;

using binary = fixed_integer<12 * 32>;
// The integer of limbs [0, size), least significant first, in hexadecimal, limb by limb.
std::string hex(const std::uint64_t* limbs, int size)
{
    std::string s;
    for (int i = size - 1; i >= 0; --i) {
        char limb[24];
        std::snprintf(limb, sizeof limb, i == size - 1 ? "%llx" : "%016llx",
                      static_cast<unsigned long long>(limbs[i]));
        s += limb;
    }
    return s.empty() ? "0" : s;
}

// The limbs of x, least significant first.
std::vector<std::uint64_t> limbs_of(const binary& x)
{
    std::vector<std::uint64_t> limbs(static_cast<std::size_t>(x.size()));
    for (std::size_t i = 0; i < limbs.size(); ++i)
        limbs[i] = x.limb(static_cast<int>(i));
    return limbs;
}

std::string hex(const binary& x) { return hex(limbs_of(x).data(), x.size()); }

// (2^64 - 1) × 10^40, and that shifted left by 77 bits.
class BinaryInteger : public ::testing::Test {
protected:
    void SetUp() override
    {
        x.assign(UINT64_MAX);
        x.multiply_by_power<10>(40);
        shifted = x;
        shifted.shift_left(77);
    }

    binary x, shifted;
};

TEST_F(BinaryInteger, MultipliesAndShifts)
{
    EXPECT_EQ(hex(x), "1d6329f1c35ca4bf8e56cb6f3ca35b4054460a9f0000000000");
    EXPECT_EQ(hex(shifted),
              "3ac653e386b9497f1cad96de7946b680a88c153e00000000000000000000000000000");
    EXPECT_EQ(shifted.bit_length(), 274);
    binary zero;
    zero.shift_left(100);
    EXPECT_EQ(zero.bit_length(), 0);
    const binary set_shifted(UINT64_MAX, 77);  // (2^64 - 1) × 2^77, set at once
    EXPECT_EQ(hex(set_shifted), "1fffffffffffffffe0000000000000000000");
    EXPECT_EQ(binary(0, 200).size(), 0);
    // Limbs copied and shifted at once: within the top limb, out of it, and not at all.
    const struct {
        int bits;
        const char* hex;
        int size;
    } copies[] = {{13, "3ac653e386b9497f1cad96de7946b680a88c153e0000000000000", 4},
                  {60, "1d6329f1c35ca4bf8e56cb6f3ca35b4054460a9f0000000000000000000000000", 5},
                  {0, "1d6329f1c35ca4bf8e56cb6f3ca35b4054460a9f0000000000", 4}};
    for (const auto& c : copies) {
        SCOPED_TRACE(c.bits);
        std::uint64_t copy[binary::capacity] = {};
        const int size =
            number_text::detail::limbs::copy_shifted(copy, limbs_of(x).data(), x.size(), c.bits);
        EXPECT_EQ(size, c.size);
        EXPECT_EQ(hex(copy, size), c.hex);
    }
}

TEST_F(BinaryInteger, ReadsBits)
{
    EXPECT_EQ(shifted.bits_from(110) & 0xffff, 0x4f80u);
    EXPECT_EQ(shifted.bits_from(117) & 1, 1u);  // the lowest set bit
    EXPECT_EQ(shifted.bits_from(116) & 1, 0u);
    EXPECT_EQ(shifted.bits_from(140), 0xad96de7946b680a8u);  // across two limbs
    EXPECT_EQ(shifted.bits_from(230), 0xeb194f8e1aeu);       // up to the highest
    EXPECT_EQ(shifted.bits_from(274), 0u);                   // above it
    EXPECT_EQ(x.bits_from(-3), 0x3054f80000000000u);         // zeros below bit 0
    EXPECT_FALSE(shifted.any_below(117));
    EXPECT_TRUE(shifted.any_below(118));
    EXPECT_FALSE(shifted.any_below(64));  // whole limbs only
    EXPECT_TRUE(x.any_below(1000));       // past the top
}

// Integers of a different size, of the same size differing in every limb, in the top limb alone
// and in the lowest alone, each both ways round.
TEST_F(BinaryInteger, Compares)
{
    binary one_more = x;  // x's lowest limb has zeros at the bottom, so no carry
    one_more.multiply_add(1, 1);
    binary doubled = x;  // 198 bits where x has 197: the same four limbs
    doubled.shift_left(1);
    ASSERT_EQ(doubled.size(), x.size());
    binary top_one(1, 192), top_two(2, 192);  // 2^192 + 5 and 2^193 + 5: their top limbs differ
    top_one.multiply_add(1, 5);
    top_two.multiply_add(1, 5);
    const binary zero;
    struct compare_case {
        const binary& a;
        const binary& b;
        int sign;
    };
    for (const compare_case& c :
         {compare_case{x, x, 0}, compare_case{zero, zero, 0}, compare_case{zero, x, -1},
          compare_case{x, shifted, -1}, compare_case{doubled, x, 1}, compare_case{x, one_more, -1},
          compare_case{top_one, top_two, -1}}) {
        SCOPED_TRACE(hex(c.a) + " against " + hex(c.b));
        EXPECT_EQ(c.a.compare(c.b), c.sign);
        EXPECT_EQ(c.b.compare(c.a), -c.sign);
    }
}

TEST_F(BinaryInteger, DividesByOneWord)
{
    binary small;
    small.assign(12345678901234567);
    small.multiply_add(1000000, 890123);  // 12345678901234567890123
    EXPECT_EQ(small.divide(divisor{1000000007}), 816186425u);
    EXPECT_EQ(hex(small), "b3a73ccde5e");  // 12345678814814
    // Divisors with their top bit set, which take no shift: 10^19, and the largest prime below
    // 2^64, whose quotient digits need the corrections.
    binary q = shifted;
    EXPECT_EQ(q.divide(divisor{10'000'000'000'000'000'000u}), 0u);
    EXPECT_EQ(hex(q), "6c6b935b8bbd3fff93946ca47442c000000000000000000000000");
    q = shifted;
    EXPECT_EQ(q.divide(divisor{18446744073709551557u}), 15014111687854600123u);
    EXPECT_EQ(hex(q), "3ac653e386b9498ca862ec4e85faa9eb77588b56e0c5294481681");
}

// Every step of the division by one word, at a word of 8 bits: each divisor, each high word below
// it shifted and each low word, against plain integers' quotient and remainder. The estimate is
// the quotient or one more, and rarely one less: those rare steps are among them, some of them
// with a remainder of 0, which the last correction must still make.
TEST(Divisor, TakesEveryStepAtEightBits)
{
    using byte_divisor = number_text::detail::basic_divisor<std::uint8_t>;
    long steps = 0, wrong = 0, short_by_one = 0, short_to_zero = 0;
    for (unsigned d = 1; d < 256; ++d) {
        const byte_divisor by{static_cast<std::uint8_t>(d)};
        const unsigned n = by.normalized;
        ASSERT_EQ(n >> 7, 1u) << d;
        ASSERT_EQ(by.reciprocal, (0xFFFFu / n) - 0x100u) << d;
        for (unsigned high = 0; high < n; ++high)
            for (unsigned low = 0; low < 256; ++low) {
                const unsigned x = high << 8 | low;
                const auto step =
                    by.divide(static_cast<std::uint8_t>(high), static_cast<std::uint8_t>(low));
                ++steps;
                if ((step.quotient != x / n || step.remainder != x % n) && ++wrong <= 5)
                    ADD_FAILURE() << x << " / " << n << " gives " << unsigned{step.quotient}
                                  << " rest " << unsigned{step.remainder};
                const unsigned estimate = ((by.reciprocal * high + (high << 8) + low) >> 8) + 1;
                if (estimate + 1 == x / n) {
                    ++short_by_one;
                    short_to_zero += x % n == 0 ? 1 : 0;
                }
            }
    }
    EXPECT_EQ(wrong, 0) << "of " << steps;
    EXPECT_GT(short_by_one, 0);
    EXPECT_GT(short_to_zero, 0);
}

}  // namespace
