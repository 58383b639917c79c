// The powers of ten the fast paths multiply by, against the truncated powers that Python's
// integers give: every one of the range from tests/data/powers_of_ten.txt, which
// tests/data/powers_of_ten.py writes, and those at both ends of the table and of the range, at
// the last exact power and the first inexact one, written in here.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "power_table.h"

namespace {

using number_text::detail::deep_power_of_ten;
using number_text::detail::max_power;
using number_text::detail::max_scale;
using number_text::detail::min_power;
using number_text::detail::min_scale;
using number_text::detail::normalized_power;
using number_text::detail::power_of_ten;
using number_text::detail::tabled_power_of_ten;
using number_text::detail::wide_power_of_ten;
using number_text::detail::words;
namespace power_table = number_text::detail::power_table;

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

// A line of the data file: q, the 64-bit significand in hexadecimal, its exponent, whether it is
// exact, the 192-bit significand in hexadecimal and its exponent, the 448-bit one and its
// exponent.
struct file_power {
    power_case narrow;
    words<3> wide;  // least significant word first
    int wide_exponent;
    words<7> deep;  // least significant word first
    int deep_exponent;
};

// The words of a hexadecimal number of 16 digits a word, least significant first.
template <std::size_t n>
words<n> words_of(const std::string& hex)
{
    words<n> w{};
    for (std::size_t i = 0; i < n; ++i)
        w[n - 1 - i] = std::stoull(hex.substr(16 * i, 16), nullptr, 16);
    return w;
}

bool parse(const std::string& line, file_power& p)
{
    std::istringstream in(line);
    std::string narrow, wide, deep;
    int exact = 0;
    if (!(in >> p.narrow.q >> narrow >> p.narrow.exponent >> exact >> wide >> p.wide_exponent >>
          deep >> p.deep_exponent) ||
        narrow.size() != 16 || wide.size() != 48 || deep.size() != 112)
        return false;
    p.narrow.exact = exact != 0;
    p.narrow.significand = std::stoull(narrow, nullptr, 16);
    p.wide = words_of<3>(wide);
    p.deep = words_of<7>(deep);
    return true;
}

// Every q of the range, in order: the 64-bit power as the paths take it at run time, from the
// table and from its anchors, is the exact one truncated; the 192-bit and 448-bit powers have
// their exponents and lie at most 2 units below the exact ones truncated, as the wide and deep
// ways' error bounds take them.
TEST(PowerTable, EveryPowerAgreesWithPythonsIntegers)
{
    std::ifstream file(SCAMBIO_POWERS_FILE);
    ASSERT_TRUE(file) << SCAMBIO_POWERS_FILE;
    int next = min_scale;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        file_power p;
        ASSERT_TRUE(parse(line, p)) << line;
        SCOPED_TRACE(p.narrow.q);
        ASSERT_EQ(p.narrow.q, next++);
        expect_power(power_of_ten(p.narrow.q), p.narrow);
        if (p.narrow.q >= min_power && p.narrow.q <= max_power) {
            expect_power(tabled_power_of_ten(p.narrow.q), p.narrow);
        }
        const auto wide = wide_power_of_ten(p.narrow.q);
        EXPECT_EQ(wide.exponent, p.wide_exponent);
        const long long short_by = power_table::below_by(wide.significand, p.wide);
        EXPECT_GE(short_by, 0);
        EXPECT_LE(short_by, 2);
        const auto deep = deep_power_of_ten<power_table::anchor_words>(p.narrow.q);
        EXPECT_EQ(deep.exponent, p.deep_exponent);
        const long long deep_short_by = power_table::below_by(deep.significand, p.deep);
        EXPECT_GE(deep_short_by, 0);
        EXPECT_LE(deep_short_by, 2);
        // The deep way's fewer words: the first of the same exact power, its exponent that
        // many words up.
        constexpr std::size_t fewer = power_table::fewer_deep_words;
        const auto fewer_deep = deep_power_of_ten<fewer>(p.narrow.q);
        EXPECT_EQ(fewer_deep.exponent,
                  p.deep_exponent + 64 * (power_table::anchor_words - static_cast<int>(fewer)));
        const long long fewer_short_by =
            power_table::below_by(fewer_deep.significand, power_table::first_words<fewer>(p.deep));
        EXPECT_GE(fewer_short_by, 0);
        EXPECT_LE(fewer_short_by, 2);
    }
    EXPECT_EQ(next, max_scale + 1);
}

}  // namespace
