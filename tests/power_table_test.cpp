// The powers of ten the fast paths multiply by, against the truncated powers that Python's
// integers give: at both ends of the table and of the range, at the last exact power and the
// first inexact one, and in between.
#include <gtest/gtest.h>

#include <cstdint>

#include "power_table.h"

namespace {

using number_text::detail::max_power;
using number_text::detail::max_scale;
using number_text::detail::min_power;
using number_text::detail::min_scale;
using number_text::detail::normalized_power;
using number_text::detail::power_of_ten;
using number_text::detail::tabled_power_of_ten;

struct power_case {
    int q;
    std::uint64_t significand;  // 10^q × 2^-exponent, truncated
    int exponent;
    bool exact;
};

// floor(10^q / 2^e) with e = floor(log2 10^q) - 63, from Python's integers and fractions.
const power_case cases[] = {
    {-308, 0xE61ACF033D1A45DFU, -1087, false},  // the least: a first digit at 308 to the units
    {-307, 0x8FD0C16206306BABU, -1083, false}, {-200, 0xC3F490AA77BD60FCU, -728, false},
    {-65, 0x86CCBB52EA94BAEAU, -279, false},  // the first computed below the table
    {-64, 0xA87FEA27A539E9A5U, -276, false},   {-1, 0xCCCCCCCCCCCCCCCCU, -67, false},
    {0, 0x8000000000000000U, -63, true},       {1, 0xA000000000000000U, -60, true},
    {27, 0xCECB8F27F4200F3AU, 26, true},    // 5^27, the last that 64 bits hold
    {28, 0x813F3978F8940984U, 30, false},   // 5^28 has 66 bits
    {64, 0xC2781F49FFCFA6D5U, 149, false},  // the table's last
    {65, 0xF316271C7FC3908AU, 152, false},  // the first computed above it
    {150, 0x9C69A97284B578D7U, 435, false},    {341, 0xDB68C2CA82ED2A05U, 1069, false},
    {342, 0x892179BE91D43A43U, 1073, false},  // the greatest: the least subnormal to 19 digits
};

void expect_power(const normalized_power& p, const power_case& c)
{
    EXPECT_EQ(p.significand, c.significand);
    EXPECT_EQ(p.exponent, c.exponent);
    EXPECT_EQ(p.exact, c.exact);
}

TEST(PowerTable, EveryPowerIsTheExactOneTruncated)
{
    EXPECT_EQ(min_scale, -308);
    EXPECT_EQ(max_scale, 342);
    for (const power_case& c : cases) {
        SCOPED_TRACE(c.q);
        expect_power(power_of_ten(c.q), c);
        if (c.q >= min_power && c.q <= max_power) {
            expect_power(tabled_power_of_ten(c.q), c);
        }
    }
}

}  // namespace
