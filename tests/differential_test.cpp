// Random inputs against the C library: a fixed seed, so every run checks the same cases.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ios>
#include <ostream>
#include <random>
#include <string>

#include "helpers.h"

namespace {

constexpr int cases = 200'000;

// A decimal string of the form both readers take: short ones mostly, some long, with exponents
// that reach past both ends of the float range.
std::string random_decimal(std::mt19937_64& random)
{
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    std::string s;
    if (below(2) == 0)
        s += below(2) == 0 ? '-' : '+';
    const int digits = 1 + (below(8) == 0 ? below(160) : below(12));
    const int point = below(digits + 2) - 1;  // -1: none
    for (int i = 0; i < digits; ++i) {
        if (i == point)
            s += '.';
        s += static_cast<char>('0' + (below(5) == 0 ? 0 : below(10)));
    }
    if (below(4) != 0) {
        // One draw a statement, so that every compiler draws the same cases.
        const char* marker = below(2) == 0 ? "e" : "E";
        int exponent = below(110) - 55;
        exponent -= below(3) == 0 ? digits : 0;
        s += marker + std::to_string(exponent);
    }
    return s;
}

TEST(Differential, ReadsAsStrtofDoes)
{
    std::mt19937_64 random(20261220);
    int wrong = 0;
    for (int i = 0; i < cases; ++i) {
        const std::string text = random_decimal(random);
        const read_result r = read_float(text);
        const c_read expected = c_strtof(text);
        const std::ios_base::iostate state =
            std::ios_base::eofbit |
            (expected.overflow ? std::ios_base::failbit : std::ios_base::goodbit);
        if ((r.bits != expected.bits || r.state != state) && ++wrong <= 10)
            ADD_FAILURE() << '"' << text << "\" gives " << std::hex << r.bits << " state "
                          << r.state << ", strtof " << expected.bits;
    }
    EXPECT_EQ(wrong, 0);
}

TEST(Differential, WritesAsPrintfDoes)
{
    std::mt19937_64 random(20261221);
    int wrong = 0;
    for (int i = 0; i < cases; ++i) {
        const float f = float_of(static_cast<std::uint32_t>(random()));
        if (!std::isfinite(f))
            continue;
        const std::string ours = print(f);
        const std::string expected = c_printf(f, "%.*g", 6);
        if (ours != expected && ++wrong <= 10)
            ADD_FAILURE() << std::hex << bits_of(f) << ": " << ours << ", printf " << expected;
    }
    EXPECT_EQ(wrong, 0);
}

// The midpoint between a random float and the next, written exactly and cut short at 17 and
// at 9 digits: the texts nearest to where rounding turns.
TEST(Differential, ReadsMidpointsAsStrtofDoes)
{
    std::mt19937_64 random(20261226);
    int wrong = 0;
    for (int i = 0; i < cases / 4; ++i) {
        const auto bits = static_cast<std::uint32_t>(random() % (max_finite_bits - 1));
        const double midpoint =
            (static_cast<double>(float_of(bits)) + static_cast<double>(float_of(bits + 1))) / 2;
        for (const int digits : {9, 17, 120}) {
            char text[256];
            std::snprintf(text, sizeof text, "%.*e", digits - 1, midpoint);
            const read_result r = read_float(text);
            const c_read expected = c_strtof(text);
            if (r.bits != expected.bits && ++wrong <= 10)
                ADD_FAILURE() << '"' << text << "\" gives " << std::hex << r.bits << ", strtof "
                              << expected.bits;
        }
    }
    EXPECT_EQ(wrong, 0);
}

// The precisions 0 to 17, at which the narrow way writes most values, in every notation: random
// floats and doubles against printf, each in %g, %e and %f. Longer ones are the sweep's.
TEST(Differential, WritesAsPrintfDoesToSeventeenDigits)
{
    std::mt19937_64 random(20261225);
    struct notation {
        const char* conversion;
        std::ios_base::fmtflags floatfield;
    };
    const notation notations[] = {
        {"%.*g", {}}, {"%.*e", std::ios_base::scientific}, {"%.*f", std::ios_base::fixed}};
    int wrong = 0;
    for (int i = 0; i < cases / 4; ++i) {
        const float f = float_of(static_cast<std::uint32_t>(random() % infinity_bits));
        // A double of 53 random significant bits, between 2^-60 and 2^60, so that %f has digits
        // to show and the table holds the powers of ten.
        const auto significand = static_cast<double>(random() >> 11 | std::uint64_t{1} << 52);
        const double d = std::ldexp(significand, static_cast<int>(random() % 120) - 60 - 52);
        for (const double v : {static_cast<double>(f), d})
            for (const notation& n : notations) {
                const int precision = static_cast<int>(random() % 18);
                const std::string ours = print(v, [&](std::ostream& out) {
                    out.setf(n.floatfield, std::ios_base::floatfield);
                    out.precision(precision);
                });
                const std::string expected = c_printf(v, n.conversion, precision);
                if (ours != expected && ++wrong <= 10)
                    ADD_FAILURE() << std::hexfloat << v << " with " << n.conversion << ", "
                                  << precision << ": " << ours << ", printf " << expected;
            }
    }
    EXPECT_EQ(wrong, 0);
}

}  // namespace
