// The fast conversions against the exact ones they fall back to: where a fast one decides, it
// gives what the exact one gives; and, on the cases nearest to what its error bound allows, it
// decides or declines as the bound says.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <utility>

#include "helpers.h"
#include "narrow_way.h"
#include "reading.h"
#include "ways.h"
#include "writing.h"

namespace {

using number_text::detail::exact_digits;
using number_text::detail::exact_to_float;
using number_text::detail::fast_digits;
using number_text::detail::fast_to_float;
using number_text::detail::rounding;
using number_text::detail::scan;
using number_text::detail::scanned_decimal;
using number_text::detail::scientific_digits;

scanned_decimal scanned(const std::string& text)
{
    std::istringstream in(text);
    number_text::detail::input it(in);
    scanned_decimal d;
    EXPECT_TRUE(scan(it, d).whole) << text;
    return d;
}

std::string digits_of(const scientific_digits& d)
{
    return std::string(d.digit, static_cast<std::size_t>(d.count)) + " at " +
           std::to_string(d.first_place());
}

// Counts of what the fast way did with the values it was given.
struct tally {
    int decided = 0;
    int declined = 0;
};

// Whether the fast reading of `text`, if it decides, is the exact one's.
void expect_reads_agree(const std::string& text, tally& t)
{
    SCOPED_TRACE("input \"" + text + "\"");
    const scanned_decimal d = scanned(text);
    float fast = 0;
    if (!fast_to_float(d, fast)) {
        ++t.declined;
        return;
    }
    ++t.decided;
    EXPECT_EQ(bits_of(fast), bits_of(exact_to_float(d)));
}

using digits_path = bool (*)(double, rounding, scientific_digits&);

// The narrow, whole-number, wide and deep ways alone, each as fast_digits calls it.
bool narrow_digits(double v, rounding to, scientific_digits& d)
{
    using number_text::detail::double_parts;
    return number_text::detail::digits_by(
        v, to, d, [](double_parts x, int top, rounding r, scientific_digits& out) {
            return r.fixed
                       ? number_text::detail::fixed_digits(x, r.digits, out)
                       : r.digits <= number_text::detail::max_narrow_digits &&
                             number_text::detail::scientific_narrow_digits(x, top, r.digits, out);
        });
}
bool whole_digits(double v, rounding to, scientific_digits& d)
{
    using number_text::detail::double_parts;
    return number_text::detail::digits_by(
        v, to, d, [](double_parts x, int top, rounding, scientific_digits& out) {
            number_text::detail::whole_digits(x, top, number_text::detail::written_digits, out);
            return true;
        });
}
bool wide_digits(double v, rounding to, scientific_digits& d)
{
    return number_text::detail::digits_by(v, to, d, number_text::detail::wide_way);
}
bool deep_digits(double v, rounding to, scientific_digits& d)
{
    return number_text::detail::digits_by(v, to, d, number_text::detail::deep_way);
}

// Whether the digits of v that a fast path gives, if it decides, are the exact ones'.
void expect_digits_agree(double v, rounding to, tally& t, digits_path path = fast_digits)
{
    SCOPED_TRACE(::testing::Message()
                 << std::hexfloat << v << (to.fixed ? " fixed " : " keep ") << to.digits);
    scientific_digits fast, exact;
    if (!path(v, to, fast)) {
        ++t.declined;
        return;
    }
    ++t.decided;
    exact_digits(v, to, exact);
    EXPECT_EQ(digits_of(fast), digits_of(exact));
}

TEST(FastPaths, ReadingAgreesWithTheExactWay)
{
    std::mt19937_64 random(20261222);
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    tally t;
    for (int i = 0; i < 300'000; ++i) {
        // Up to 30 digits, so that some go past the 19 that the fast way takes, with an
        // exponent that reaches past both ends of the float range.
        std::string text;
        const int digits = 1 + below(30);
        for (int j = 0; j < digits; ++j)
            text += static_cast<char>('0' + (j == 0 ? 1 + below(9) : below(10)));
        text += 'e' + std::to_string(below(100) - 70 - digits);
        expect_reads_agree(text, t);
    }
    EXPECT_GT(t.decided, 50 * t.declined) << "the fast way decides nearly every number";
    // A sample of floats, each from its nine digits, and the midpoint above it from 17, which
    // is the midpoint itself where it has no more digits: there the exact way is needed.
    tally floats, midpoints;
    for (int i = 0; i < 100'000; ++i) {
        const auto bits = static_cast<std::uint32_t>(random() % infinity_bits);
        char text[64];
        std::snprintf(text, sizeof text, "%.9g", static_cast<double>(float_of(bits)));
        expect_reads_agree(text, floats);
        const double midpoint =
            (static_cast<double>(float_of(bits)) + static_cast<double>(float_of(bits + 1))) / 2;
        std::snprintf(text, sizeof text, "%.17g", midpoint);
        expect_reads_agree(text, midpoints);
    }
    EXPECT_GT(floats.decided, 99 * floats.declined);
    EXPECT_GT(midpoints.declined, 0) << "the exact way is reached";
}

TEST(FastPaths, WritingAgreesWithTheExactWay)
{
    std::mt19937_64 random(20261223);
    tally t;
    for (int i = 0; i < 60'000; ++i) {
        const float f = float_of(static_cast<std::uint32_t>(random() % infinity_bits));
        for (const double v : {static_cast<double>(f), random_double(random)}) {
            const auto keep = static_cast<std::int64_t>(1 + random() % 17);
            expect_digits_agree(v, {false, keep}, t);
            // %f at precisions that give the value from no digit to 20 and more, and so from
            // rounding to zero to not fitting 64 bits: every one the fast way takes.
            const int first = v == 0 ? 0 : static_cast<int>(std::floor(std::log10(std::fabs(v))));
            const std::int64_t precision = -first - 4 + static_cast<int>(random() % 28);
            expect_digits_agree(v, {true, std::max<std::int64_t>(precision, 0)}, t);
        }
    }
    EXPECT_GT(t.decided, 0);
}

// Whole numbers, which the whole-number way writes from one word below 2^64, from two below
// 2^128, and from 2^128 up as products with powers 2^(128 k) in decimal: at every place from
// that of 2^52 to the largest double's, each with significands of one bit, of all ones, of
// random bits and of both ends' bits, so that every power's step and every word of y is met.
TEST(FastPaths, WritesWholeNumbersAsTheExactWayDoes)
{
    std::mt19937_64 random(20261228);
    tally t;
    for (int place = 0; place <= 1023 - 52; ++place)
        for (const std::uint64_t significand :
             {std::uint64_t{1} << 52, (std::uint64_t{1} << 53) - 1,
              (std::uint64_t{1} << 52) | (random() >> 12), (std::uint64_t{1} << 52) | 1}) {
            const double v = std::ldexp(static_cast<double>(significand), place);
            expect_digits_agree(v, {true, 0}, t, whole_digits);
            expect_digits_agree(v, {true, 3}, t);
        }
    // The powers 2^(128 k) themselves, whose product is the table's entry; and three whose
    // columns reach 2^64 × 10^19, found by search, which random bits meet about once in 10^5.
    for (int k = 1; k <= 7; ++k)
        expect_digits_agree(std::ldexp(1.0, 128 * k), {true, 0}, t, whole_digits);
    for (const double v : {0x1.275a035215be5p+1023, 0x1.565f8a2ca3b14p+787, 0x1.88fae3c74e640p+809})
        expect_digits_agree(v, {true, 0}, t, whole_digits);
    EXPECT_EQ(t.declined, 0);
}

// How much the fast ways leave to the exact one, which costs ten times as much: on doubles of
// random bits at 6 digits, at 17 (%.17g, and %.16e, which rounds alike), 18 and 30, at 51 and 55,
// the most the wide way takes; on floats of random bits at %.6f, whose whole numbers reach 2^128
// and whose least values round to zero; and the deep way alone at 60, 121 and 128 digits, the last
// its most, 5 of the power's words at 60 and all 7 past 89. Past the wide way's digits the writer
// leaves to the exact way the fractions whose expansion ends within the digits kept, which it
// writes at less cost: at D digits, with their first digit at about 0.3 top and their last at
// top - 52 or above, those of a top bit from about (52 - D) / 0.7 up to 52, 64 binades of 2046
// at 60 digits and 151 at 121.
TEST(FastPaths, WritingLeavesFewValuesToTheExactWay)
{
    struct share_case {
        bool floats;
        rounding to;
        double most;  // of the values, declined
        digits_path path = fast_digits;
    };
    const share_case cases[] = {
        {false, {false, 6}, 0.0001},
        {false, {false, 17}, 0.0001},
        {false, {false, 18}, 0.0001},
        {false, {false, 30}, 0.0001},
        {false, {false, 51}, 0.0001},
        {false, {false, 55}, 0.0001},
        {true, {true, 6}, 0.0001},
        {false, {false, 60}, 0.0001, deep_digits},
        {false, {false, 121}, 0.0001, deep_digits},
        {false, {false, 128}, 0.0001, deep_digits},
        {false, {false, 60}, 64.0 / 2046},
        {false, {false, 121}, 151.0 / 2046},
    };
    std::mt19937_64 random(20261225);
    constexpr int count = 200'000;
    for (const share_case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.floats ? "floats" : "doubles")
                                          << (c.to.fixed ? " fixed " : " keep ") << c.to.digits);
        int declined = 0;
        scientific_digits d;
        for (int i = 0; i < count; ++i) {
            const double v = c.floats ? static_cast<double>(float_of(
                                            static_cast<std::uint32_t>(random() % infinity_bits)))
                                      : random_double(random);
            declined += c.path(v, c.to, d) ? 0 : 1;
        }
        EXPECT_LE(declined, c.most * count);
    }
}

// At the program's own precision every float is decided, but for ties and near-ties.
TEST(FastPaths, WritingDecidesNearlyEveryFloatAtSixDigits)
{
    std::mt19937_64 random(20261224);
    tally t;
    for (int i = 0; i < 100'000; ++i)
        expect_digits_agree(
            static_cast<double>(float_of(static_cast<std::uint32_t>(random() % infinity_bits))),
            {false, 6}, t);
    EXPECT_GT(t.decided, 999 * t.declined);
}

// The hardest cases of the reading's bound. It takes the first 19 digits w and the place q of
// the last; the product's high word falls short of the value by less than 2 units, or by
// 2 + 2^(leading zeros of w) where digits were left out, and is exact where the power of ten
// is and no digit was left out. Expected values come from exact rational arithmetic.
TEST(FastPaths, ReadingDecidesAsItsBoundSays)
{
    struct read_case {
        const char* text;
        bool decided;
        std::uint32_t bits;  // the nearest float, for both ways
    };
    const read_case cases[] = {
        // About the midpoint between 1 and the next float, 1 + 2^-24 = 1.000000059604644775390625:
        {"1.0000000596046447", true, 0x3F800000},           // 7.5e-17 below it
        {"1.00000005960464478", true, 0x3F800001},          // 4.6e-18 above it
        {"1.000000059604644775", true, 0x3F800000},         // 19 digits, 3.9e-19 below: 3.6 units
        {"1.000000059604644776", true, 0x3F800001},         // 19 digits, 6.1e-19 above: 5.6 units
        {"1.000000059604644775390625", false, 0x3F800000},  // on it, but past 19 digits
        {"1.0000000596046447753906251", false, 0x3F800001},
        // 20 digits, the first 19 of which have 4 leading zero bits: the midpoint lies 14 units
        // above the high word, within 2 + 2^4 of them, though not within 2 + 4.
        {"1.0000000596046447749", false, 0x3F800000},
        // 2^24 + 1 is a midpoint: exact as a whole number, not through 10^-1.
        {"16777217", true, 0x4B800000},
        {"16777219", true, 0x4B800002},
        {"167772170e-1", false, 0x4B800000},
        // The ends of the range.
        {"3.4028235e38", true, 0x7F7FFFFF},
        {"340282356779733661637539395458142568447", false, 0x7F7FFFFF},  // just below 2^128 - 2^103
        {"340282356779733661637539395458142568448", false, 0x7F800000},  // on it: even is up
        {"1.17549435e-38", true, 0x00800000},
        {"1.1754942e-38", true, 0x007FFFFF},
        {"1e-44", true, 0x00000007},
        {"1e-45", true, 0x00000001},   // between 2^-150 and 2^-149
        {"1e-46", false, 0x00000000},  // below 2^-150: the bits below the last exceed a word
        {"1e-47", true, 0x00000000},   // below 10^min_first_place: zero at once
        {"1e39", true, 0x7F800000},    // above 10^max_first_place: infinity
    };
    for (const read_case& c : cases) {
        SCOPED_TRACE(c.text);
        const scanned_decimal d = scanned(c.text);
        float fast = 0;
        const bool decided = fast_to_float(d, fast);
        EXPECT_EQ(decided, c.decided);
        if (decided) {
            EXPECT_EQ(bits_of(fast), c.bits);
        }
        EXPECT_EQ(bits_of(exact_to_float(d)), c.bits);
    }
}

// The exact way on the cases only it decides: midpoints between neighbouring floats, written out
// in full, and texts one unit of the last kept digit, the 113th, to either side of them, or that
// go on past it. Each midpoint is its significant digits and the place of the first; expected
// bits by hand, each midpoint checked with Python's fractions and every text with glibc's strtof.
TEST(FastPaths, ExactReadingDecidesOnEachSideOfMidpoints)
{
    struct midpoint_case {
        const char* digits;
        int first_place;
        std::uint32_t lower, upper;  // the floats on either side
        std::uint32_t tie;           // the even one
    };
    const midpoint_case cases[] = {
        {"1000000059604644775390625", 0, 0x3F800000, 0x3F800001, 0x3F800000},  // 1 + 2^-24
        {"1000000178813934326171875", 0, 0x3F800001, 0x3F800002, 0x3F800002},  // 1 + 3 × 2^-24
        // 1 - 2^-25, below the binade of 1, which the float rounded down from the fast product
        // may be in or not.
        {"9999999701976776123046875", -1, 0x3F7FFFFF, 0x3F800000, 0x3F800000},
        {"999999977648258209228515625", -2, 0x3DCCCCCC, 0x3DCCCCCD, 0x3DCCCCCC},  // near 0.1
        // Whole numbers, ending in zeros: 2^25 + 18, and 29296875 × 2^80 = 5^10 × 3 × 2^80.
        {"3355445", 7, 0x4C000004, 0x4C000005, 0x4C000004},
        {"3541774862152233910272", 31, 0x73DF8475, 0x73DF8476, 0x73DF8476},
        // 2^128 - 2^103, above the largest float: its tie and all above it overflow.
        {"340282356779733661637539395458142568448", 38, 0x7F7FFFFF, 0x7F800000, 0x7F800000},
        // (2^24 - 1) × 2^-150, between the largest subnormal and the least normal.
        {"11754942807573642917278829910357665133228589927589904276829631184250030649651730385585"
         "324256680905818939208984375",
         -38, 0x007FFFFF, 0x00800000, 0x00800000},
        // 3 × 2^-150, between the least subnormal and twice it; 2^-150, half the least.
        {"21019476964872256063855943749348741969203929128147736576356024258346866240287909022299"
         "57282543182373046875",
         -45, 0x00000001, 0x00000002, 0x00000002},
        {"70064923216240853546186479164495806564013097093825788587853414194489554134293030074331"
         "9094181060791015625",
         -46, 0x00000000, 0x00000001, 0x00000000},
        // (2^25 - 1) × 2^-150, of 113 digits, the most a midpoint has.
        {"23509886315796517996966195282580121911415245495310779491917148247034203244199002114100"
         "949256680905818939208984375",
         -38, 0x00FFFFFF, 0x01000000, 0x01000000},
    };
    constexpr auto kept = std::size_t{number_text::detail::kept_digits};
    const std::string zeros(5000, '0'), nines(5000, '9');
    // The text of the digits with the first at place f.
    auto text = [](const std::string& digits, int f) {
        return digits.substr(0, 1) + "." + digits.substr(1) + "e" + std::to_string(f);
    };
    for (const midpoint_case& c : cases) {
        SCOPED_TRACE(c.digits);
        const std::string exact = c.digits;
        const std::string kept_digits = exact + std::string(kept - exact.size(), '0');
        std::string below = kept_digits, above = kept_digits;
        std::size_t i = kept - 1;  // one unit of the 113th digit less: 5000 becomes 4999
        for (; below[i] == '0'; --i)
            below[i] = '9';
        --below[i];
        ++above.back();  // the last digit is a 0 or a midpoint's 5
        const struct {
            std::string digits;
            std::uint32_t bits;
        } texts[] = {
            {exact, c.tie},
            {kept_digits + zeros, c.tie},  // zeros past the kept digits say nothing
            {below, c.lower},
            {above, c.upper},
            {kept_digits + "1", c.upper},  // past the kept digits: above it, inexact
            {below + nines, c.lower},
            {kept_digits + zeros + "1", c.upper},
        };
        for (const auto& t : texts) {
            const std::string s = text(t.digits, c.first_place);
            SCOPED_TRACE(s.size() < 200 ? s : s.substr(0, 200) + "...");
            const scanned_decimal d = scanned(s);
            EXPECT_EQ(bits_of(exact_to_float(d)), t.bits);
            float fast = 0;
            if (fast_to_float(d, fast)) {
                EXPECT_EQ(bits_of(fast), t.bits);
            }
        }
        EXPECT_EQ(bits_of(exact_to_float(scanned("-" + text(exact, c.first_place)))),
                  sign_bit | c.tie);
    }
    // Above a midpoint by 10^-57, within the kept digits.
    EXPECT_EQ(bits_of(exact_to_float(
                  scanned("1.000000059604644775390625000000000000000000000000000000001"))),
              0x3F800001u);
}

// The hardest cases of the writing's bound. With an exact power the product is exact and
// decides; else the value lies above the product by less than one unit of its low word's worth
// of 2^64, and a midpoint within that is decided only where the value is on it, a tie. Expected
// digits from exact rational arithmetic (Python's fractions).
TEST(FastPaths, WritingDecidesAsItsBoundSays)
{
    struct write_case {
        double value;
        rounding to;
        bool decided;
        const char* digits;  // with the first digit's place
    };
    const write_case cases[] = {
        {0.125, {false, 2}, true, "12 at -1"},                // a tie, exact through 10^2
        {2.5, {false, 1}, true, "2 at 0"},                    // a tie, exact through 10^0
        {100000.5, {false, 6}, true, "1 at 5"},               // a tie, to even
        {25, {false, 1}, true, "2 at 1"},                     // a tie through 10^-1: 5 divides 25
        {1234565, {false, 6}, true, "123456 at 6"},           // likewise
        {0.15, {false, 1}, true, "1 at -1"},                  // 0.1499999999999999944...: 512 units
        {0.1, {false, 17}, true, "10000000000000001 at -1"},  // 0.55 of a unit: 56 units off
        // 2.4e-7 of a unit below a midpoint, 6e-5 of the high word's: exact through 10^11.
        {400313.9088041348, {false, 17}, true, "40031390880413481 at 5"},
        // The high word's rest exactly at the midpoint, through the inexact 10^-53: the value
        // lies above the product, and so above the midpoint, and rounds up.
        {0x1.6ac78e06e45e7p+232, {false, 17}, true, "97805162660374825 at 69"},
        // 6e-5 of a unit off one, through the inexact 10^-9: within the error bound.
        {1.4288179237891994e+25, {false, 17}, false, "14288179237891994 at 25"},
        // Through 10^28, the first power of ten that 64 bits do not hold: the midpoint lies
        // just above the product, and the value 1.25 units above it.
        {0x1.cc98dffe83047p-38, {false, 17}, false, "65454794349768344 at -12"},
        {999999.5, {false, 6}, true, "1 at 6"},  // rounds up to a new first digit
        {9.5, {true, 0}, true, "1 at 1"},        // %.0f: to even, up
        {0.5, {true, 0}, true, " at 0"},         // %.0f: to even, down to zero
        {0.3, {true, 0}, true, " at 0"},         // the units at bit 64 of the high word
        {0.05, {true, 1}, true, "1 at -1"},      // likewise: 0.5000000000000000277...
        {1e-30, {true, 6}, true, " at 0"},       // below 2^-99 <= 10^-7: zero from its place
        {9.9e-8, {true, 6}, true, " at 0"},      // just below 10^-7, above 2^-24
        {5.0000001e-7, {true, 6}, true, "1 at -6"},
        {1e300, {false, 6}, true, "1 at 300"},  // through a power computed from an anchor
        // Whole numbers, which the narrow way declines from 2^64 up, and the whole-number way
        // writes before it: 2^64 or more, and below.
        {0x1p70, {true, 6}, false, "1180591620717411303424 at 21"},
        {0x1.8p127, {true, 0}, false, "255211775190703847597530955573826158592 at 38"},
        {0x1.0000000000001p60, {true, 3}, false, "1152921504606847232 at 18"},
        {0x1.fffffffffffffp+1023, {false, 1}, true, "2 at 308"},  // through 10^-308
        {0x0.0000000000001p-1022, {false, 17}, true, "49406564584124654 at -324"},
        // At 10^342 the least subnormal's digits fit 64 bits, but not below 2^62.
        {0x0.0000000000001p-1022, {true, 342}, false, "4940656458412465442 at -324"},
        {0x0.0000000000001p-1022, {true, 341}, true, "494065645841246544 at -324"},
        // Undecided at 10^33, where what was kept is 10^17 already: decided a digit lower.
        {0x1.7587449c716dcp-153, {false, 17}, true, "12778924810325712 at -46"},
        // A %f result between 2^62 and 2^63 whose product's top bit is 63: decided.
        {0x1.466daa3248175p+32, {true, 9}, true, "5476559410281605721 at 9"},
        // Through the exact 10^4, a value between 2^62 and 2^63 whose product's top bit is 62,
        // with no bit below the units: declined.
        {0x1.25c1621952993p+49, {true, 4}, false, "645974962906418375 at 14"},
        // Through the exact 10^4, 2^52 - 0.5 gives a value above 2^65: declined, as every one
        // from 2^63 up.
        {4503599627370495.5, {true, 4}, false, "45035996273704955 at 15"},
        // Short fractions, written from their expansions: a float's at 40 digits, and one whose
        // first digit stands a place above the bit length's guess, a tie one digit past those
        // kept, rounded to even.
        {3.1415927410125732, {false, 40}, false, "31415927410125732421875 at 0"},
        {10 + 0x1p-20, {false, 21}, false, "100000009536743164062 at 1"},
        // 3 × 2^-54, whose expansion 3 × 5^54 has 127 bits, is written from it; 3 × 2^-55's,
        // 3 × 5^55, is above 2^128, and so the wide way writes it.
        {0x1.8p-53, {false, 39}, false, "166533453693773481063544750213623046875 at -16"},
        {0x1.8p-54, {false, 39}, false, "832667268468867405317723751068115234375 at -17"},
        // Past 17 digits: the 192-bit way, and ties through it, at 10^5 through 10^-13.
        {0x1.fffffffffffffp+46, {false, 20}, false, "14073748835532798438 at 14"},
        {0.1, {false, 40}, false, "1000000000000000055511151231257827021182 at -1"},
        {0x1p-60, {false, 41}, false, "86736173798840354720596224069595336914062 at -19"},
        // A tie at the wide way's most, 54 digits past the first: (2^53 - 1) × 2^-57, of 56
        // digits, the first a 6 at place -2, to 55, to even, up.
        {0x1.fffffffffffffp-5,
         {false, 55},
         false,
         "6249999999999999306110609609277162235230207443237304688 at -2"},
        {0x1.fffffffffffffp+1023,
         {false, 51},
         false,
         "179769313486231570814527423731704356798070567525845 at 308"},
    };
    for (const write_case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hexfloat << c.value
                                          << (c.to.fixed ? " fixed " : " keep ") << c.to.digits);
        scientific_digits narrow, fast, exact;
        const bool decided = narrow_digits(c.value, c.to, narrow);
        EXPECT_EQ(decided, c.decided);
        if (decided) {
            EXPECT_EQ(digits_of(narrow), c.digits);
        }
        // Where the 64-bit way declines, the 192-bit way decides.
        if (!decided) {
            EXPECT_TRUE(wide_digits(c.value, c.to, fast));
            EXPECT_EQ(digits_of(fast), c.digits);
        }
        if (fast_digits(c.value, c.to, fast)) {
            EXPECT_EQ(digits_of(fast), c.digits);
        }
        exact_digits(c.value, c.to, exact);
        EXPECT_EQ(digits_of(exact), c.digits);
    }
}

// The digits and first place that printf gives v with `to`, in digits_of's form.
std::string printf_digits(double v, rounding to)
{
    std::string text(2000, '\0');
    text.resize(static_cast<std::size_t>(
        std::snprintf(text.data(), text.size(), to.fixed ? "%.*f" : "%.*e",
                      static_cast<int>(to.fixed ? to.digits : to.digits - 1), std::fabs(v))));
    const std::size_t e = text.find('e');
    const std::string mantissa = text.substr(0, e);
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    std::string digits =
        mantissa.substr(0, point) + mantissa.substr(std::min(point + 1, mantissa.size()));
    // The place of digits[0]: the exponent for %e, the count of whole digits less one for %f.
    long place =
        e == std::string::npos ? static_cast<long>(point) - 1 : std::stol(text.substr(e + 1));
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return " at 0";
    place -= static_cast<long>(first);
    digits = digits.substr(first, digits.find_last_not_of('0') + 1 - first);
    return digits + " at " + std::to_string(place);
}

// The longest fractions, at the precisions that reach their last digits, which the fast ways
// must decline without leaving the ranges their bounds are checked over, as the assertions
// check: a fraction's expansion is asked for its bits only where it may fit two words.
TEST(FastPaths, WritesTheLongestFractionsInTheirRanges)
{
    const std::pair<double, rounding> cases[] = {
        {0x1p-500, {true, 500}},
        {0x1p-500, {false, 701}},
        {0x0.0000000000001p-1022, {true, 1074}},
        {1.952686032492077e-111, {false, 401}},
        {0x0.fffffffffffffp-1022, {false, 767}},
        // Short fractions at the edge of two words: 3 × 5^54, of 127 bits, is written from its
        // expansion; 3 × 5^55, of 130, and 7 × 5^54, whose bound is 129 bits, are not.
        {0x1.8p-53, {false, 39}},
        {0x1.8p-54, {false, 39}},
        {0x1.cp-52, {false, 40}},
        // (2^28 + 1) × 5^28: the expansion takes 5^27, then 5^1.
        {0x1.0000001p+0, {false, 29}},
    };
    for (const auto& [v, to] : cases) {
        SCOPED_TRACE(::testing::Message()
                     << std::hexfloat << v << (to.fixed ? " fixed " : " keep ") << to.digits);
        const std::string expected = printf_digits(v, to);
        scientific_digits fast, exact;
        if (fast_digits(v, to, fast)) {
            EXPECT_EQ(digits_of(fast), expected);
        }
        exact_digits(v, to, exact);
        EXPECT_EQ(digits_of(exact), expected);
    }
}

// The most digits a double has, those of (2^53 - 1) × 5^1074, from (2^53 - 1) × 2^-1074, and the
// largest double's 309. Digits from Python's integers.
TEST(FastPaths, WritesTheLongestDoublesExactly)
{
    struct longest_case {
        double value;
        rounding to;
        std::size_t count;
        const char* first;  // digits, and the first's place
        const char* last;
    };
    const longest_case cases[] = {
        {0x1.fffffffffffffp-1022,
         {false, 767},
         767,
         "445014771701440227211481959341 at -308",
         "461317493580281734466552734375"},
        {0x1.fffffffffffffp-1022,
         {true, 1074},
         767,
         "445014771701440227211481959341 at -308",
         "461317493580281734466552734375"},
        {0x1.fffffffffffffp+1023,
         {false, 309},
         309,
         "179769313486231570814527423731 at 308",
         "919299881250404026184124858368"},
    };
    for (const longest_case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hexfloat << c.value
                                          << (c.to.fixed ? " fixed " : " keep ") << c.to.digits);
        scientific_digits d;
        exact_digits(c.value, c.to, d);
        const std::string digits(d.digit, static_cast<std::size_t>(d.count));
        EXPECT_EQ(digits.size(), c.count);
        EXPECT_EQ(digits.substr(0, 30) + " at " + std::to_string(d.first_place()), c.first);
        EXPECT_EQ(digits.substr(digits.size() - std::min<std::size_t>(30, digits.size())), c.last);
    }
}

// The wide way against the exact one at every precision of %e from 0 to 60 and of %f from 0 to
// 120, past what the wide way takes; and on every power of ten from 1e-324 to 1e308 with its
// neighbours, whose digits run through long runs of zeros and nines.
TEST(FastPaths, WideWritingAgreesWithTheExactWay)
{
    std::mt19937_64 random(20261226);
    tally t;
    for (int i = 0; i < 300; ++i) {
        const double v = random_double(random);
        for (std::int64_t p = 0; p <= 60; ++p)
            expect_digits_agree(v, {false, p + 1}, t, wide_digits);
        for (std::int64_t p = 0; p <= 120; ++p)
            expect_digits_agree(v, {true, p}, t, wide_digits);
    }
    for (int e = -324; e <= 308; ++e) {
        const double decade = std::strtod(("1e" + std::to_string(e)).c_str(), nullptr);
        for (const double v :
             {std::nextafter(decade, 0.0), decade, std::nextafter(decade, HUGE_VAL)})
            for (const std::int64_t digits : {17, 18, 25, 40, 51, 55})
                expect_digits_agree(v, {false, digits}, t, wide_digits);
    }
    EXPECT_GT(t.decided, 0);
    EXPECT_GT(t.declined, 0);
}

// Next to the midpoints between numbers of `least` to `most` digits, `count` times: the double
// nearest to a random midpoint's text, and its neighbours.
void expect_agree_next_to_midpoints(std::mt19937_64& random, int least, int most, int count,
                                    tally& t, digits_path path)
{
    for (int i = 0; i < count; ++i) {
        const int digits =
            least + static_cast<int>(random() % static_cast<unsigned>(most - least + 1));
        std::string text;
        for (int j = 0; j < digits; ++j)
            text += static_cast<char>('0' + (j == 0 ? 1 + random() % 9 : random() % 10));
        text += "5e" + std::to_string(static_cast<int>(random() % 600) - 300);
        const double v = std::strtod(text.c_str(), nullptr);
        for (const double w : {std::nextafter(v, 0.0), v, std::nextafter(v, HUGE_VAL)})
            expect_digits_agree(w, {false, digits}, t, path);
    }
}

// Next to the midpoints between numbers of 18 to 55 digits: from the double nearest a midpoint's
// text, and ties, doubles whose last digit is a 5 at place 19 to 56, which the wide way must
// decide in closed form. Those are m × 2^-j, m odd: their digits end at place -j.
TEST(FastPaths, WideWritingDecidesTiesAndNearTies)
{
    std::mt19937_64 random(20261227);
    tally near;
    expect_agree_next_to_midpoints(random, 18, 55, 20'000, near, wide_digits);
    EXPECT_GT(near.decided, 0);
    for (int i = 0; i < 20'000; ++i) {
        const std::uint64_t m = (random() >> (11 + random() % 40)) | 1;
        const int j = 19 + static_cast<int>(random() % 38);
        const double v = std::ldexp(static_cast<double>(m), -j);
        // v has j digits after the point, the last a 5: a tie at the one before.
        const int first = static_cast<int>(std::floor(std::log10(v)));
        const std::int64_t digits = j - 1 + first + 1;
        if (digits < 1 || digits > 55)
            continue;
        for (const rounding to : {rounding{false, digits}, rounding{true, j - 1}}) {
            SCOPED_TRACE(::testing::Message()
                         << std::hexfloat << v << (to.fixed ? " fixed " : " keep ") << to.digits);
            scientific_digits wide, exact;
            EXPECT_TRUE(wide_digits(v, to, wide));
            exact_digits(v, to, exact);
            EXPECT_EQ(digits_of(wide), digits_of(exact));
        }
    }
}

// The hardest cases of the deep way's bound. Past the n-th digit the value's fraction lies at
// most E = 2^(t + 2) × 10^n units of 2^-(64 w) of that digit above the product's, t the whole
// part's bits and w the power's words, 5 up to 88 digits past place k and 7 past them, and the
// way rounds down only where the product's lies below the midpoint by more than W = 2^(t + 3 +
// floor(n log2 10)): a value below it by W or more is decided, one above it by E or more too,
// and one below it by less than W - E is not, but for a tie. At n = 127, the most, E is 0.92 W.
// Doubles found by search; where each lies and its digits, from exact rational arithmetic
// (Python's fractions).
TEST(FastPaths, DeepWritingDecidesAsItsBoundSays)
{
    struct deep_case {
        std::uint64_t bits;
        std::int64_t digits;
        bool decided;
        const char* expected;  // with the first digit's place
    };
    const deep_case cases[] = {
        // 0.004 W and 0.02 W below the midpoint, t = 5 and 4: within the window.
        {0x1d415aad16a752d4, 128, false,
         "9196807846643397216991838130912331469350224469779189431987690616136958048251201212169081"
         "7266623197288288976171508745049828324358 at -168"},
        {0x24efe05b4f66ae15, 128, false,
         "8981752245765823032461658547338307178408507774761096588985870598502852146075252498510585"
         "4244649400623928860152074898606760492523 at -131"},
        // 1.45 W and 1.72 W below it, t = 4: decided, down.
        {0x1a8b9452cae40bd7, 128, true,
         "8308014470643047259337453779284722678505392928876902232202373663768425397232630993600694"
         "5361939592532051389948323350426641954778 at -181"},
        {0x20939f6ff4b65c62, 128, true,
         "9366626808073601727560077346263756290672133172933886008092175440162479762325988090715740"
         "682607828649764707683106225538123585085 at -152"},
        // 1.34 W and 1.03 W above it, more than E: decided, up.
        {0x2c6589b3d8e0ab2b, 128, true,
         "8066678360103189570890704369401416871966537838821900215714670651256034324593549772310756"
         "8185868144674603368735987756499161809354 at -95"},
        {0x20c9593a2a8dbb53, 128, true,
         "9679773525581511981795440478990416681603320332458375155838628230172654675447700642725568"
         "8753816348690994654813047224982043473737 at -151"},
        // Between, where the bound allows either, the power's error, far below its bound, decides:
        // 0.93 W below the midpoint, declined, and 0.27 W above it, decided.
        {0x2d3f0466a8966060, 128, false,
         "9516643239682236582570122163732837474594811795942296716829362609674388444710145531682141"
         "588654212488674630788908960234110664126 at -91"},
        {0x676d7580f273e126, 129, true,
         "1640685214839055857695709118474347487939343627755897594919511942308797269874105372306767"
         "82194093919331849641012920857155929514044 at 190"},
        // On the midpoint, a tie: its 129th digit, its last, is a 5. To even, down.
        {0x3914164d9f767c45, 128, true,
         "9671597406100348209620381066230549858601554050829632956068615323121848156376553383770490"
         "8154409011444840871263295412063598632812 at -34"},
        // One digit past the most, 128 after a whole part of one digit, 129 after one of two.
        {0x1a8b9452cae40bd7, 129, false,
         "8308014470643047259337453779284722678505392928876902232202373663768425397232630993600694"
         "53619395925320513899483233504266419547785 at -181"},
        {0x676d7580f273e126, 130, false,
         "1640685214839055857695709118474347487939343627755897594919511942308797269874105372306767"
         "821940939193318496410129208571559295140435 at 190"},
        // The fewer words' window, W at 5 words, at their most, 88 digits past place k: 0.28 W
        // below the midpoint, t = 4, declined; 1.71 W below it and 1.64 W above it, t = 4 and 2,
        // decided.
        {0x65e85ddb6ff833a1, 89, false,
         "8088776710480024228320029962360391650295159201889080367928478535970983922158118238607692"
         "4 at 182"},
        {0x320122f49aad1048, 89, true,
         "7945372201357637488168632638873637335516571292899398787762451492751632708100222547501810"
         "9 at -68"},
        {0x1c74f1b24f451fcb, 89, true,
         "1354892203437712578908257966465466937731013051631234340992250283744015364913086761186084"
         "5 at -171"},
        // One digit past them, 0.04 W below the midpoint of 89 digits past place k at 5 words:
        // all 7 take it, and decide.
        {0x205da5c7392cbf1c, 90, true,
         "8844867501628502592720764067413525597315003277951786039010675572497422334316622076501826"
         "23 at -153"},
    };
    for (const deep_case& c : cases) {
        const double v = double_of(c.bits);
        SCOPED_TRACE(::testing::Message() << std::hexfloat << v << " keep " << c.digits);
        const rounding to{false, c.digits};
        scientific_digits deep, exact;
        const bool decided = deep_digits(v, to, deep);
        EXPECT_EQ(decided, c.decided);
        if (decided) {
            EXPECT_EQ(digits_of(deep), c.expected);
        }
        exact_digits(v, to, exact);
        EXPECT_EQ(digits_of(exact), c.expected);
    }
}

// The deep way against the exact one at every precision of %e from 51 to two past its most, on
// doubles of random bits and random subnormals; and at its edges, on every power of ten from
// 1e-324 to 1e308 with its neighbours, on doubles next to the midpoints between numbers of 52 to
// 128 digits, and on ties there.
TEST(FastPaths, DeepWritingAgreesWithTheExactWay)
{
    // Precisions, as %.Ne has them: the deep way's most leaves 127 digits after the first.
    constexpr std::int64_t least = 51, most = 127;
    std::mt19937_64 random(20270104);
    tally t;
    for (int i = 0; i < 150; ++i) {
        const std::uint64_t subnormal = random() >> 12 | 1;
        for (const double v : {random_double(random), double_of(subnormal)})
            for (std::int64_t p = least; p <= most + 2; ++p)
                expect_digits_agree(v, {false, p + 1}, t, deep_digits);
    }
    for (int e = -324; e <= 308; ++e) {
        const double decade = std::strtod(("1e" + std::to_string(e)).c_str(), nullptr);
        for (const double v :
             {std::nextafter(decade, 0.0), decade, std::nextafter(decade, HUGE_VAL)})
            for (const std::int64_t digits : {52, 60, 100, 121, 127, 128, 129, 130})
                expect_digits_agree(v, {false, digits}, t, deep_digits);
    }
    expect_agree_next_to_midpoints(random, least + 1, most + 1, 3'000, t, deep_digits);
    // Ties: m × 2^-j, m odd, has j digits after the point, the last a 5, and so is a tie at the
    // digit before, the deep way's where that is its 52nd to its 128th.
    tally ties;
    for (int i = 0; i < 20'000; ++i) {
        const std::uint64_t m = (random() >> (11 + random() % 40)) | 1;
        const int j = 53 + static_cast<int>(random() % 300);
        const double v = std::ldexp(static_cast<double>(m), -j);
        const int first = static_cast<int>(std::floor(std::log10(v)));
        const std::int64_t digits = j + first;
        if (digits >= least + 1 && digits <= most + 1)
            expect_digits_agree(v, {false, digits}, ties, deep_digits);
    }
    EXPECT_GT(t.decided, 0);
    EXPECT_GT(t.declined, 0) << "past the most digits";
    EXPECT_GT(ties.decided, 1'000);
    EXPECT_EQ(ties.declined, 0);
}

}  // namespace
