// The whole writer against the C library's snprintf at long precisions, to the longest texts a
// double has: every precision to 130 and a stride past it, on the extremes and their neighbours,
// powers of two over the whole range and random doubles, each text compared byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <ios>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "helpers.h"

namespace {

// Every precision to 130, which holds the fast ways' limits on %e and %g (17 and 51
// significant digits); past it a stride, for the cost.
constexpr int every_precision_to = 130;
constexpr int precision_stride = 7;
// The longest texts: (2^53 - 1) × 2^-1074, the largest subnormal, has 767 digits, all
// significant, and 2^-1074's last digit stands 1074 places past the point.
constexpr int longest_significant = 767;
constexpr int longest_places = 1074;

// Mismatches shown in full, the value, format and both texts; the rest are counted.
constexpr int reported_mismatches = 5;

constexpr int random_values = 300;  // with sign and exponent drawn too

struct notation {
    const char* conversion;
    std::ios_base::fmtflags floatfield;
    std::vector<int> precisions;
};

// Every precision to every_precision_to, every precision_stride-th past it up to `most`, and
// `longest`.
std::vector<int> precisions(int most, std::initializer_list<int> longest)
{
    std::vector<int> p;
    for (int i = 0; i <= every_precision_to; ++i)
        p.push_back(i);
    for (int i = every_precision_to + precision_stride; i <= most; i += precision_stride)
        p.push_back(i);
    p.insert(p.end(), longest);
    std::sort(p.begin(), p.end());
    p.erase(std::unique(p.begin(), p.end()), p.end());
    return p;
}

// %e writes one digit more than its precision, %g as many: each reaches the longest significand
// at one of the two.
const notation scientific{"%.*e", std::ios_base::scientific,
                          precisions(800, {longest_significant - 1, longest_significant})};
const notation general{"%.*g", {}, precisions(800, {longest_significant - 1, longest_significant})};
const notation fixed{"%.*f", std::ios_base::fixed, precisions(1100, {longest_places})};

// Writes each of `values` at each of n's precisions, and compares each text with snprintf's.
void expect_writes_as_printf(const notation& n, const std::vector<double>& values)
{
    int wrong = 0;
    for (const double v : values)
        for (const int precision : n.precisions) {
            const std::string ours = print(v, [&](std::ostream& out) {
                out.setf(n.floatfield, std::ios_base::floatfield);
                out.precision(precision);
            });
            const std::string expected = c_printf(v, n.conversion, precision);
            if (ours != expected && ++wrong <= reported_mismatches)
                ADD_FAILURE() << std::hexfloat << v << " with " << n.conversion << ", " << precision
                              << ":\n  ours   " << ours << "\n  printf " << expected;
        }
    EXPECT_EQ(wrong, 0) << "texts differ, of " << values.size() * n.precisions.size();
}

// The extremes, the values of the longest texts, 1e-300 and 0.1, each with its neighbours, and
// either sign.
std::vector<double> landmarks()
{
    const double chosen[] = {0x0.fffffffffffffp-1022, 0x1p-1074, DBL_MAX, 0x1p-1022, 1e-300, 0.1};
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> values;
    for (const double v : chosen)
        for (const double w : {std::nextafter(v, 0.0), v, std::nextafter(v, inf)})
            if (std::isfinite(w)) {
                values.push_back(w);
                values.push_back(-w);
            }
    return values;
}

// The powers of two from 2^from to 2^to, the odd exponents' negative.
std::vector<double> powers_of_two(int from, int to)
{
    std::vector<double> values;
    for (int e = from; e <= to; ++e)
        values.push_back(std::ldexp(e % 2 != 0 ? -1.0 : 1.0, e));
    return values;
}

// Every power of two a double holds, in two halves of about the same cost: from 2^-1074, and
// from 2^0 to 2^1023.
constexpr int least_exponent = DBL_MIN_EXP - DBL_MANT_DIG, largest_exponent = DBL_MAX_EXP - 1;
std::vector<double> fractional_powers() { return powers_of_two(least_exponent, -1); }
std::vector<double> whole_powers() { return powers_of_two(0, largest_exponent); }

// Finite doubles of random bits from a fixed seed, one draw to a statement, so that every
// compiler draws the same.
std::vector<double> random_doubles()
{
    std::mt19937_64 random(20270104);
    std::vector<double> values;
    values.reserve(random_values);
    for (int i = 0; i < random_values; ++i)
        values.push_back(random_double(random));
    return values;
}

// The sweep reaches the longest texts: the largest subnormal's last significant digit at %.766e
// and %.767g, 2^-1074's at %.1074f, as printf writes them.
TEST(WriteSweep, ReachesTheLongestTexts)
{
    const auto has = [](const notation& n, int precision) {
        return std::count(n.precisions.begin(), n.precisions.end(), precision) == 1;
    };
    EXPECT_TRUE(has(scientific, longest_significant - 1));
    EXPECT_TRUE(has(general, longest_significant));
    EXPECT_TRUE(has(fixed, longest_places));
    // The last digit of each is not 0, and one more is.
    const auto last_digit = [](double v, const char* conversion, int precision) {
        const std::string text = c_printf(v, conversion, precision);
        return text[text.find_last_of("0123456789", text.find('e'))];
    };
    const double largest_subnormal = 0x0.fffffffffffffp-1022, least = 0x1p-1074;
    EXPECT_NE(last_digit(largest_subnormal, "%.*e", longest_significant - 1), '0');
    EXPECT_EQ(last_digit(largest_subnormal, "%.*e", longest_significant), '0');
    EXPECT_NE(last_digit(least, "%.*f", longest_places), '0');
    EXPECT_EQ(last_digit(least, "%.*f", longest_places + 1), '0');
}

TEST(WriteSweep, LandmarksInScientific) { expect_writes_as_printf(scientific, landmarks()); }
TEST(WriteSweep, LandmarksInGeneral) { expect_writes_as_printf(general, landmarks()); }
TEST(WriteSweep, LandmarksInFixed) { expect_writes_as_printf(fixed, landmarks()); }
TEST(WriteSweep, FractionalPowersOfTwoInScientific)
{
    expect_writes_as_printf(scientific, fractional_powers());
}
TEST(WriteSweep, FractionalPowersOfTwoInGeneral)
{
    expect_writes_as_printf(general, fractional_powers());
}
TEST(WriteSweep, FractionalPowersOfTwoInFixed)
{
    expect_writes_as_printf(fixed, fractional_powers());
}
TEST(WriteSweep, WholePowersOfTwoInScientific)
{
    expect_writes_as_printf(scientific, whole_powers());
}
TEST(WriteSweep, WholePowersOfTwoInGeneral) { expect_writes_as_printf(general, whole_powers()); }
TEST(WriteSweep, WholePowersOfTwoInFixed) { expect_writes_as_printf(fixed, whole_powers()); }
TEST(WriteSweep, RandomInScientific) { expect_writes_as_printf(scientific, random_doubles()); }
TEST(WriteSweep, RandomInGeneral) { expect_writes_as_printf(general, random_doubles()); }
TEST(WriteSweep, RandomInFixed) { expect_writes_as_printf(fixed, random_doubles()); }

}  // namespace
