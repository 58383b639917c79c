// The fixed-capacity integer's arithmetic against big integers computed by another program
// (Python's), written in here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fixed_integer.h"
#include "writing.h"

namespace {

using number_text::detail::fixed_integer;

using binary = fixed_integer<std::uint64_t{1} << 32, 12>;
using decimal = fixed_integer<1'000'000'000, number_text::detail::decimal_capacity>;
// As the exact way of writing has, so that a capacity too small for a double fails its
// assertion here.
using exact = fixed_integer<std::uint64_t{1} << 32, (number_text::detail::exact_bits + 31) / 32>;

// x's decimal digits, by division by 10^9 as the exact way takes them.
std::string digits_of(exact x)
{
    std::string s;
    while (x.size() != 0) {
        char limb[16];
        const std::uint32_t rest = x.divide(1'000'000'000);
        std::snprintf(limb, sizeof limb, x.size() == 0 ? "%u" : "%09u", rest);
        s.insert(0, limb);
    }
    return s;
}

// The value written limb by limb, the top one with `top`'s printf format and the others with
// `rest`'s: in hexadecimal for base 2^32, in decimal for base 10^9.
template <class integer>
std::string written(const integer& x, const char* top, const char* rest)
{
    std::string s;
    for (int i = x.size() - 1; i >= 0; --i) {
        char limb[16];
        std::snprintf(limb, sizeof limb, i == x.size() - 1 ? top : rest, x.limb(i));
        s += limb;
    }
    return s.empty() ? "0" : s;
}

std::string hex(const binary& x) { return written(x, "%x", "%08x"); }
std::string text(const decimal& x) { return written(x, "%u", "%09u"); }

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
    // Right shifts, rounded down, within a limb, by whole limbs, and past the top (Python's >>).
    struct shift_case {
        int bits;
        const char* hex;
    };
    for (const shift_case c :
         {shift_case{13, "eb194f8e1ae525fc72b65b79e51ada02a23054f8000000"},
          shift_case{64, "1d6329f1c35ca4bf8e56cb6f3ca35b4054"},
          shift_case{77, "eb194f8e1ae525fc72b65b79e51ada"}, shift_case{200, "0"}}) {
        SCOPED_TRACE(c.bits);
        binary y = x;
        y.shift_right(c.bits);
        EXPECT_EQ(hex(y), c.hex);
        EXPECT_EQ(y.size(),
                  (std::max(x.bit_length() - c.bits, 0) + 31) / 32);  // no zero limb on top
    }
    shifted.shift_right(77);
    EXPECT_EQ(hex(shifted), hex(x));
}

TEST_F(BinaryInteger, ReadsBits)
{
    EXPECT_EQ(shifted.bits(110, 16), 0x4f80u);
    EXPECT_EQ(shifted.bits(117, 1), 1u);  // the lowest set bit
    EXPECT_EQ(shifted.bits(116, 1), 0u);
    EXPECT_EQ(shifted.bits(140, 32), 0x46b680a8u);
    EXPECT_EQ(shifted.bits(269, 5), 0x1du);
    EXPECT_EQ(shifted.bits(274, 8), 0u);  // above the highest
    EXPECT_FALSE(shifted.any_below(117));
    EXPECT_TRUE(shifted.any_below(118));
    EXPECT_FALSE(shifted.any_below(96));  // whole limbs only
}

TEST_F(BinaryInteger, DividesSayingWhetherAnythingIsLost)
{
    binary q = shifted;
    EXPECT_TRUE(q.divide_by_power<10>(50));
    EXPECT_EQ(hex(q), "dbe6fecebdedd5bdd98c453f9c9");
    q = shifted;
    EXPECT_FALSE(q.divide_by_power<10>(40));
    EXPECT_EQ(hex(q), "1fffffffffffffffe0000000000000000000");
    binary small;
    small.assign(12345678901234567);
    small.multiply_add(1000000, 890123);  // 12345678901234567890123
    EXPECT_EQ(small.divide(1000000007), 816186425u);
    EXPECT_EQ(hex(small), "b3a73ccde5e");  // 12345678814814
}

// The most digits a double has, (2^53 - 1) × 5^1074, and the largest double, (2^53 - 1) × 2^971,
// in base 10^9 and in the exact way's binary integer, whose capacity must hold the first.
TEST(DecimalInteger, HoldsTheLongestDouble)
{
    decimal x;
    x.assign((std::uint64_t{1} << 53) - 1);
    x.multiply_by_power<5>(1074);
    const std::string digits = text(x);
    EXPECT_EQ(x.digit_length(), 767);
    EXPECT_EQ(digits.size(), 767u);
    EXPECT_EQ(digits.substr(0, 30), "445014771701440227211481959341");
    EXPECT_EQ(digits.substr(digits.size() - 30), "461317493580281734466552734375");
    exact in_binary;
    in_binary.assign((std::uint64_t{1} << 53) - 1);
    in_binary.multiply_by_power<5>(1074);
    EXPECT_EQ(in_binary.bit_length(), 2547);  // (2**53 - 1) * 5**1074, in Python
    EXPECT_EQ(digits_of(in_binary), digits);

    decimal largest;
    largest.assign((std::uint64_t{1} << 53) - 1);
    largest.multiply_by_power<2>(971);
    const std::string largest_digits = text(largest);
    EXPECT_EQ(largest.digit_length(), 309);
    exact largest_binary;
    largest_binary.assign((std::uint64_t{1} << 53) - 1);
    largest_binary.shift_left(971);
    EXPECT_EQ(digits_of(largest_binary), largest_digits);
    EXPECT_EQ(largest_digits.substr(0, 30), "179769313486231570814527423731");
    EXPECT_EQ(largest_digits.substr(largest_digits.size() - 30), "919299881250404026184124858368");
    EXPECT_EQ(decimal{}.digit_length(), 0);
}

}  // namespace
