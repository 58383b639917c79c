// Writing numbers: printf's rules, rounded from the exact value, with wide exponents.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iomanip>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "helpers.h"
#include "number_text.h"

namespace {

// A float constant put in `value` widens to double without change, so the text expected is that of
// the float's exact value: 0.1f is 0.10000000149..., which six digits show as 0.1.
struct print_case {
    double value;
    const char* text;
};

// Prints each value with the stream's settings left alone, so the texts rely on the default
// precision of 6 and on `print` asking for three exponent digits when no width is given.
void expect_prints(const std::vector<print_case>& cases)
{
    for (const print_case& c : cases) {
        // Seventeen significant digits tell any two doubles apart, so a failure names the exact
        // value even where neighbouring cases would look alike at six digits.
        SCOPED_TRACE(::testing::Message() << std::setprecision(17) << c.value);
        EXPECT_EQ(print(c.value), c.text);
    }
}

// Trailing zeros are dropped and the sign of zero is kept. Exponents are padded to three digits:
// FLT_MAX, with exponent 38, ends in e+038, while 1e100 needs no padding.
TEST(Write, UsesSixSignificantDigitsAndThreeExponentDigits)
{
    expect_prints({
        {2.5, "2.5"},
        {3, "3"},
        {-0.0, "-0"},
        {0.0, "0"},
        {-7, "-7"},
        {0.1f, "0.1"},
        {1e5, "100000"},
        {1e6, "1e+006"},
        {1.5e6, "1.5e+006"},
        {1e-4f, "0.0001"},
        {1e-5f, "1e-005"},
        {FLT_MAX, "3.40282e+038"},
        {-FLT_MAX, "-3.40282e+038"},
        {123.456f, "123.456"},
        {3.14159265, "3.14159"},
        {1e100, "1e+100"},
        {-1.25e-300, "-1.25e-300"},
    });
}

// Each value lies on or within a few units of a midpoint at the precision it is printed with, so
// only rounding from the exact binary value, ties to even, gives these digits.
TEST(Write, RoundsTheExactValueTiesToEven)
{
    struct rounding_case {
        double value;
        int precision;
        const char* text;
    };
    // The digit count is fixed first and the notation chosen from the rounded result. 999999.5
    // lies midway between 999999 and 1000000 and goes to the even 1000000, whose exponent 6 is no
    // longer below the precision 6, so it prints as 1e+006. Likewise 9.5 at one digit becomes 10,
    // exponent 1, hence 1e+001. 1234565.0000001 is just above a tie, so it goes up where 1234565
    // goes down.
    const rounding_case cases[] = {
        {100000.5, 6, "100000"},
        {100001.5, 6, "100002"},
        {1234565, 6, "1.23456e+006"},
        {1234575, 6, "1.23458e+006"},
        {1234565.0000001, 6, "1.23457e+006"},
        {999999.5, 6, "1e+006"},
        {999999.4, 6, "999999"},
        {9999995, 6, "1e+007"},
        {9999985, 6, "9.99998e+006"},
        {8.5, 1, "8"},
        {9.5, 1, "1e+001"},
        {0.3f, 8, "0.30000001"},  // 0.300000011920928955078125
        {2.675, 3, "2.67"},       // 2.67499999999999982236431605997495353221893310546875
        {1.0000005f, 7, "1"},     // 1.000000476837158203125, below 1.0000005
        {0.125, 2, "0.12"},
        {0.375, 2, "0.38"},
    };
    for (const rounding_case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << std::setprecision(17) << c.value << " to " << c.precision << " digits");
        EXPECT_EQ(print(c.value, [&](std::ostream& out) { out.precision(c.precision); }), c.text);
    }
}

// With precision 6, plain notation is used while the exponent X of the rounded value satisfies -4
// <= X < 6. 9.999996e-05 rounds to 10.0000e-05, which is 1e-04, so it prints as 0.0001;
// 0.000099999949 rounds to 9.99999e-05 and keeps its exponent. 1000005 and 1000015 are both ties,
// going to the even last digits 0 and 2.
TEST(Write, ChangesNotationAtTheDecimalExponentsMinus4And6)
{
    expect_prints({
        {0.0001, "0.0001"},
        {0.00012345678, "0.000123457"},
        {9.99995e-05, "9.99995e-005"},
        {9.999996e-05, "0.0001"},
        {0.000099999949, "9.99999e-005"},
        {999999, "999999"},
        {999999.49, "999999"},
        {1e6, "1e+006"},
        {1000001, "1e+006"},
        {1000005, "1e+006"},
        {1000015, "1.00002e+006"},
    });
}

// The least subnormal float, 2^-149, is an ordinary normal number once widened to double; the
// double's own least value, 2^-1074, is what exercises a subnormal argument.
TEST(Write, PrintsSubnormalsAndExtremes)
{
    expect_prints({
        {std::numeric_limits<float>::denorm_min(), "1.4013e-045"},
        {-std::numeric_limits<float>::denorm_min(), "-1.4013e-045"},
        {FLT_MIN, "1.17549e-038"},
        {std::numeric_limits<double>::denorm_min(), "4.94066e-324"},
        {DBL_MIN, "2.22507e-308"},
        // (2^53 - 1) × 2^-1074: with 767 digits, the longest exact expansion of any double
        {std::nextafter(2 * DBL_MIN, 0.0), "4.45015e-308"},
        {DBL_MAX, "1.79769e+308"},
    });
}

TEST(Write, WritesTheExponentDigitsItsLocaleWasMadeWith)
{
    using number_text::exponent_digits;
    for (const bool two : {true, false}) {
        SCOPED_TRACE(two ? "two" : "three");
        // This is a minimum and not a fixed width: an exponent that needs more digits is written
        // in full, and 12.5, which shows no exponent, is the same under both.
        const exponent_digits least = two ? exponent_digits::two : exponent_digits::three;
        EXPECT_EQ(print(1e6, {}, least), two ? "1e+06" : "1e+006");
        EXPECT_EQ(print(1.5e-7, {}, least), two ? "1.5e-07" : "1.5e-007");
        EXPECT_EQ(print(2.5e123, {}, least), "2.5e+123");
        // Three digits from 100 on, either way.
        EXPECT_EQ(print(1e99, {}, least), two ? "1e+99" : "1e+099");
        EXPECT_EQ(print(1e100, {}, least), "1e+100");
        EXPECT_EQ(print(1e-100, {}, least), "1e-100");
        EXPECT_EQ(print(12.5, {}, least), "12.5");
    }
    // The library's own default, not the test helper's.
    std::ostringstream out;
    // The locale is imbued here directly, with no width argument, so that a default chosen inside
    // `print` cannot hide a different one in the library.
    out.imbue(number_text::locale());
    out << 1e6;
    EXPECT_EQ(out.str(), "1e+006") << "three by default";
}

// One locale for each width, made once: every call gives a copy of it, which compares equal.
TEST(Write, MakesEachWidthsLocaleOnce)
{
    using number_text::exponent_digits;
    // Unnamed locales compare equal only when they are the same object or one is a copy of the
    // other, so equality shows that a call did not build a fresh locale, which equal output could
    // not show.
    const std::locale two = number_text::locale(exponent_digits::two);
    const std::locale three = number_text::locale(exponent_digits::three);
    EXPECT_TRUE(number_text::locale(exponent_digits::two) == two);
    EXPECT_TRUE(number_text::locale(exponent_digits::three) == three);
    EXPECT_TRUE(number_text::locale() == three);
    EXPECT_FALSE(two == three);
}

// ---- Other stream settings, against the C library's printf ----

TEST(Write, FollowsPrintfForEveryNotationAndFlag)
{
    // Each with either sign. 0.75, 0.0009 and 9.6 round up to a digit that was not there: %.0f
    // keeps no digit of 0.75 and %.3f no non-zero one of 0.0009; %.0e of 9.6 carries into 1e+001.
    const double third = 1.0 / 3, least_float = std::numeric_limits<float>::denorm_min();
    // The values mix exact ties (0.5, 2.5, 9.5, 0.125), both ends of the double range and values
    // that are not exact in binary. With both signs, 22 magnitudes, 8 precisions, 3 notations and
    // 8 flag sets make 8448 comparisons.
    const double magnitudes[] = {0.0,         1,     0.5,    2.5,    9.5,           0.125,
                                 123.456,     third, 1e-10,  1.5e10, 1.23456789e-4, 99999.95,
                                 1e21,        1e300, 1e-300, 5e-324, DBL_MAX,       FLT_MAX,
                                 least_float, 0.75,  0.0009, 9.6};
    // Precision 0 counts as 1 in %g but means no decimals in %f and %e. 400 makes long texts:
    // DBL_MAX in %f has 309 digits before the point and 400 after it.
    const int precisions[] = {0, 1, 3, 6, 10, 17, 40, 400};
    struct notation {
        std::ios_base::fmtflags flags;
        char conversion;
    };
    const notation notations[] = {
        {{}, 'g'}, {std::ios_base::fixed, 'f'}, {std::ios_base::scientific, 'e'}};
    for (const notation& n : notations)
        for (int flag_set = 0; flag_set < 8; ++flag_set) {
            // The three low bits of `flag_set` each switch one flag, so 0 to 7 covers every
            // combination; 5, for example, is showpos with upper case.
            const bool showpos = flag_set & 1, showpoint = flag_set & 2, upper = flag_set & 4;
            // Builds the printf format that matches the stream flags: flag set 3 with 'g' gives
            // "%+#.*g". The star takes the precision from the argument list, so one format serves
            // all precisions.
            std::string conversion = std::string("%") + (showpos ? "+" : "") +
                                     (showpoint ? "#" : "") + ".*" + n.conversion;
            // The conversion letter is the last character, so replacing it is enough to turn %g
            // into %G.
            if (upper)
                conversion.back() = static_cast<char>(std::toupper(n.conversion));
            for (int precision : precisions)
                for (double magnitude : magnitudes)
                    for (double v : {magnitude, -magnitude}) {
                        SCOPED_TRACE(::testing::Message()
                                     << conversion << " precision " << precision << " of "
                                     << std::setprecision(17) << v);
                        const std::string text = print(v, [&](std::ostream& out) {
                            // The mask clears both floatfield bits before setting the new ones, so
                            // the empty flags of the 'g' case really select general notation.
                            out.setf(n.flags, std::ios_base::floatfield);
                            if (showpos)
                                out << std::showpos;
                            if (showpoint)
                                out << std::showpoint;
                            if (upper)
                                out << std::uppercase;
                            out.precision(precision);
                        });
                        EXPECT_EQ(text, c_printf(v, conversion.c_str(), precision));
                    }
        }
}

TEST(Write, TakesANegativePrecisionAsTheDefault)
{
    // A negative precision counts as 6, as for printf: six significant digits here and six
    // decimals in the fixed case. For 1/3 the two agree, since its leading zero is not
    // significant.
    EXPECT_EQ(print(1.0 / 3, [](std::ostream& out) { out.precision(-1); }), "0.333333");
    EXPECT_EQ(print(1.0 / 3, [](std::ostream& out) { out << std::fixed << std::setprecision(-5); }),
              "0.333333");
}

// Upper case in every notation: fixed gives printf's %F.
TEST(Write, PrintsInfinityAndNanAsPrintfDoes)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct notation {
        std::ios_base::fmtflags floatfield;
        const char* conversion;
    };
    const notation upper[] = {
        {{}, "%+.*G"}, {std::ios_base::fixed, "%+.*F"}, {std::ios_base::scientific, "%+.*E"}};
    // Negating a NaN flips its sign bit, which printf shows, so the sign must be taken from the
    // bit and not from a comparison with zero, which is false for NaN.
    for (double v : {inf, -inf, nan, -nan}) {
        SCOPED_TRACE(v);
        EXPECT_EQ(print(v), c_printf(v, "%.*g", 6));
        for (const notation& n : upper)
            EXPECT_EQ(print(v,
                            [&](std::ostream& out) {
                                out.setf(n.floatfield, std::ios_base::floatfield);
                                out << std::showpos << std::uppercase;
                            }),
                      c_printf(v, n.conversion, 6))
                << n.conversion;
    }
}

// Width, fill and adjustment, against the C++ library's own num_put where no exponent shows.
TEST(Write, PadsAsTheLibraryDoes)
{
    using flags = std::ios_base::fmtflags;
    // Empty flags mean that no adjustment is set, which pads on the left just as `right` does.
    const flags adjustments[] = {flags{}, std::ios_base::left, std::ios_base::right,
                                 std::ios_base::internal};
    // None of these values needs an exponent at six digits, so the library's two-digit exponents
    // cannot cause a difference.
    for (double v : {-1.5, 2.5, 0.0, 1234.5, std::numeric_limits<double>::infinity()})
        for (flags adjust : adjustments)
            for (int width : {0, 1, 4, 12})
                for (bool showpos : {false, true}) {
                    SCOPED_TRACE(::testing::Message() << v << " adjust " << adjust << " width "
                                                      << width << " showpos " << showpos);
                    // One lambda sets up both streams, so the imbued locale is the only thing in
                    // which they differ.
                    auto settings = [&](std::ostream& out) {
                        out.setf(adjust, std::ios_base::adjustfield);
                        out << std::setw(width) << std::setfill('*');
                        if (showpos)
                            out << std::showpos;
                    };
                    std::ostringstream library;
                    settings(library);
                    library << v;
                    std::ostringstream ours;
                    ours.imbue(number_text::locale());
                    settings(ours);
                    // Formatted output must reset the width to 0. If it stayed at 12, the '|'
                    // would be padded too, with eleven stars, and the texts would differ.
                    ours << v << '|';
                    EXPECT_EQ(ours.str(), library.str() + '|') << "the width is used once";
                }
}

// Width, fill and adjustment where an exponent shows, its digits counted in the width.
TEST(Write, PadsValuesWithAnExponent)
{
    using number_text::exponent_digits;
    const exponent_digits two = exponent_digits::two, three = exponent_digits::three;
    struct padding_case {
        double value;
        std::ios_base::fmtflags flags;
        int width;
        exponent_digits least;
        const char* text;
    };
    const std::ios_base::fmtflags left = std::ios_base::left, right = std::ios_base::right,
                                  internal = std::ios_base::internal, none{};
    // The exponent's digits take their share of the width: 1e+006 has six characters, so width 14
    // leaves eight stars, while 1e+06 leaves nine. Internal padding goes between the sign and the
    // digits. A width at or below the text's length, as in the cases with 6, 3 and 12, adds
    // nothing and cuts nothing.
    const padding_case cases[] = {
        {1e6, none, 14, three, "********1e+006"},
        {1e6, right, 14, three, "********1e+006"},
        {1e6, left, 14, three, "1e+006********"},
        {-1.5e-7, internal, 14, three, "-*****1.5e-007"},
        {1e6, internal | std::ios_base::showpos, 14, three, "+*******1e+006"},
        {2.5e123, right, 14, three, "******2.5e+123"},
        {1e6, right, 6, three, "1e+006"},
        {1e6, right, 3, three, "1e+006"},
        {1.0, right | std::ios_base::scientific, 12, three, "1.000000e+000"},
        {0.5, left | std::ios_base::scientific, 14, three, "5.000000e-001*"},
        {1e6, right, 14, two, "*********1e+06"},
        {-1.5e-7, internal, 14, two, "-******1.5e-07"},
        {2.5e123, left, 14, two, "2.5e+123******"},
        {-0.5, internal | std::ios_base::scientific, 14, two, "-*5.000000e-01"},
    };
    for (const padding_case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << std::setprecision(17) << c.value << " flags " << c.flags << " width "
                     << c.width << " exponent digits " << c.least.count());
        EXPECT_EQ(print(
                      c.value,
                      [&](std::ostream& out) {
                          // This replaces the whole flag set, so `none` really leaves both the
                          // adjustment and the notation unset, and combined flags such as internal
                          // with showpos need no masks.
                          out.flags(c.flags);
                          out << std::setw(c.width) << std::setfill('*');
                      },
                      c.least),
                  c.text);
    }
}

// Hexfloat sets the fixed and scientific bits together. Its exponent is a power of two, so the
// least number of exponent digits must not be applied: the text has to match a plain stream's
// exactly.
TEST(Write, LeavesHexfloatToTheLibrary)
{
    std::ostringstream library;
    library << std::hexfloat << 0.1;
    EXPECT_EQ(print(0.1, [](std::ostream& out) { out << std::hexfloat; }), library.str());
}

}  // namespace
