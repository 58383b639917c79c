// Reading floats: what is taken, what it is worth, and the stream state it leaves.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "helpers.h"

namespace {

using iostate = std::ios_base::iostate;
constexpr iostate good = std::ios_base::goodbit;
constexpr iostate fail = std::ios_base::failbit;
constexpr iostate eof = std::ios_base::eofbit;

struct read_case {
    std::string text;
    std::uint32_t bits;
    iostate state;
    std::string rest;
};

void expect_reads(const std::vector<read_case>& cases)
{
    for (const read_case& c : cases) {
        const std::string shown = c.text.size() < 200 ? c.text : c.text.substr(0, 200) + "...";
        SCOPED_TRACE("input \"" + shown + "\"");
        read_result r = read_float(c.text);
        EXPECT_EQ(r.bits, c.bits) << std::hex << std::showbase << r.bits << " for " << c.bits;
        EXPECT_EQ(r.state, c.state);
        EXPECT_EQ(r.rest, c.rest);
    }
}

TEST(Read, TakesExactlyTheNumberForm)
{
    expect_reads({
        {"3", 0x40400000, eof, ""},
        {"  \t\n3 5", 0x40400000, good, " 5"},
        {"+2.5x", 0x40200000, good, "x"},
        {"-0", sign_bit, eof, ""},
        {".5", 0x3F000000, eof, ""},
        {"5.", 0x40A00000, eof, ""},
        {"-.5E-1;", 0xBD4CCCCD, good, ";"},
        {"1E2", 0x42C80000, eof, ""},
        {"1e+2", 0x42C80000, eof, ""},
        {"007.50", 0x40F00000, eof, ""},
        {"1.2.3", 0x3F99999A, good, ".3"},
        {"1e5.5", 0x47C35000, good, ".5"},
        {"1e5e5", 0x47C35000, good, "e5"},
        {"2,5", 0x40000000, good, ",5"},
        {"1 000", 0x3F800000, good, " 000"},
        {"0x10", 0, good, "x10"},
        {"1ex", 0, fail, "x"},
        {"1e+x", 0, fail, "x"},
        {"1e+-5", 0, fail, "-5"},
    });
}

TEST(Read, FailsWithZeroOnAnIncompleteNumber)
{
    expect_reads({
        // The sentry fails before anything is read: the 42 stored before stays.
        {"", 0x42280000, fail | eof, ""},
        {"   ", 0x42280000, fail | eof, ""},
        {"abc", 0, fail, "abc"},
        {"+", 0, fail | eof, ""},
        {"-x", 0, fail, "x"},
        {".", 0, fail | eof, ""},
        {"-.e5", 0, fail, "e5"},
        {"e5", 0, fail, "e5"},
        {"1e", 0, fail | eof, ""},
        {"1e+", 0, fail | eof, ""},
        {"1E-", 0, fail | eof, ""},
        {"inf", 0, fail, "inf"},
        {"nan", 0, fail, "nan"},
        {"-infinity", 0, fail, "infinity"},
    });
}

TEST(Read, StoresTheLargestFloatWithFailureBeyondIt)
{
    // 2^128 - 2^103 is the midpoint between the largest float and 2^128; as a tie it rounds to
    // the even 2^128, which overflows.
    const std::string midpoint = "340282356779733661637539395458142568448";
    expect_reads({
        {"3.4028234663852886e38", max_finite_bits, eof, ""},
        {"3.4028235677973366e38", max_finite_bits, eof, ""},
        {"340282356779733661637539395458142568447.999", max_finite_bits, eof, ""},
        {midpoint, max_finite_bits, fail | eof, ""},
        {"-" + midpoint, sign_bit | max_finite_bits, fail | eof, ""},
        {midpoint + ".0000000000000000000000000001", max_finite_bits, fail | eof, ""},
        {"3.4028235677973367e38", max_finite_bits, fail | eof, ""},
        {"1e39 ", max_finite_bits, fail, " "},
        {"-1e39", sign_bit | max_finite_bits, fail | eof, ""},
        {"1e99999999999999999999999999", max_finite_bits, fail | eof, ""},
        {"1" + std::string(1000, '0'), max_finite_bits, fail | eof, ""},
    });
}

TEST(Read, RoundsTinyValuesWithoutFailure)
{
    // 2^-150, half the least subnormal, exactly: a tie, which rounds to the even zero.
    const std::string half_least =
        "7.00649232162408535461864791644958065640130970938257885878534141944895541342930300743319"
        "094181060791015625";
    expect_reads({
        {"1.17549435e-38", 0x00800000, eof, ""},
        {"1.1754942e-38", 0x007FFFFF, eof, ""},
        {"1.4e-45", 0x00000001, eof, ""},
        {"-1.401298464324817e-45", sign_bit | 1, eof, ""},
        {half_least + "e-46", 0, eof, ""},
        {"-" + half_least + "e-46", sign_bit, eof, ""},
        {half_least + std::string(300, '0') + "1e-46", 0x00000001, eof, ""},
        {"7.0064923216240853e-46", 0, eof, ""},
        {"7.0064923216240854e-46", 0x00000001, eof, ""},
        // 3 × 2^-150, exactly: a tie between 1 and 2 × least, to the even 2.
        {"2.101947696487225606385594374934874196920392912814773657635602425834686624028790902229"
         "957282543182373046875e-45",
         0x00000002, eof, ""},
        {"1e-46", 0, eof, ""},
        {"-1e-50", sign_bit, eof, ""},
        {"1e-99999999999999999999999999", 0, eof, ""},
        {"0e99999999999999999999999999", 0, eof, ""},
    });
}

TEST(Read, KeepsLongNumbersExact)
{
    const std::string zeros(5000, '0');
    expect_reads({
        {"1" + zeros + "e-5000", 0x3F800000, eof, ""},
        {"0." + zeros + "1e5001", 0x3F800000, eof, ""},
        {"0." + zeros + "15e5001 ", 0x3FC00000, good, " "},
        {zeros + "2.5", 0x40200000, eof, ""},
        {"1e" + zeros + "1", 0x41200000, eof, ""},
        {"1e-" + zeros + "1", 0x3DCCCCCD, eof, ""},
        // 1 + 2^-24, midway between 1 and its successor: a tie down to 1 until any later digit
        // says the value is above it.
        {"1.000000059604644775390625", 0x3F800000, eof, ""},
        {"1.000000059604644775390625" + zeros + "1", 0x3F800001, eof, ""},
        {"1.000000059604644775390624" + std::string(5000, '9'), 0x3F800000, eof, ""},
    });
}

// Midpoints between neighbouring floats with the most significant digits any midpoint has, 113:
// (2m + 1) × 5^150 × 10^-150, halfway between m and m + 1 least subnormals, near the least
// normal. Each decides its rounding only at its last digit: as written it is a tie, to the even
// neighbour; a trailing 1 puts it above, its last digit lowered below. A reader that keeps fewer
// digits cannot tell the tie from a value above it.
TEST(Read, RoundsMidpointsAtTheirLastSignificantDigit)
{
    struct midpoint {
        std::string digits;          // 113 of them, the value being digits × 10^-150
        std::uint32_t lower, upper;  // the neighbours' bits: m and m + 1
        std::uint32_t tie;
    };
    const midpoint midpoints[] = {
        // (2^25 - 1) × 2^-150: between the largest float below 2^-125 and 2^-125
        {"2350988631579651799696619528258012191141524549531077949191714824703420324419900211410094"
         "9256680905818939208984375",
         0x00FFFFFF, 0x01000000, 0x01000000},
        // (2^25 - 3) × 2^-150, whose lower neighbour is the even one
        {"2350988491449805367214912435885053862149911421504883761540137648996591935440791942824034"
         "7770042717456817626953125",
         0x00FFFFFE, 0x00FFFFFF, 0x00FFFFFE},
        // 15000001 × 2^-150, among the smallest with 113 digits
        {"1050973918308536019433650733653916262956003020420483922643589800770757506503949585408008"
         "7156035006046295166015625",
         0x007270E0, 0x007270E1, 0x007270E0},
    };
    for (const midpoint& m : midpoints) {
        ASSERT_EQ(m.digits.size(), 113u);
        std::string below = m.digits;
        --below.back();
        expect_reads({
            {m.digits + "e-150", m.tie, eof, ""},
            {m.digits + "1e-151", m.upper, eof, ""},
            {below + "e-150", m.lower, eof, ""},
            {"0." + m.digits + "e-37", m.tie, eof, ""},
        });
    }
}

// The public data: decimal strings with their correctly rounded floats, computed elsewhere.
TEST(Read, AgreesWithPublicDataBitForBit)
{
    const char* const files[] = {"freetype-2-7.txt", "google-wuffs.txt", "lemire-fast-float.txt",
                                 "more-test-cases.txt", "tencent-rapidjson.txt"};
    int lines = 0, wrong = 0;
    for (const char* name : files) {
        const std::string file = std::string(SCAMBIO_TESTDATA_DIR) + "/" + name;
        std::ifstream in(file);
        EXPECT_TRUE(in.is_open()) << file;
        for (std::string line; std::getline(in, line); ++lines) {
            const auto f32 = static_cast<std::uint32_t>(std::stoul(line.substr(5, 8), nullptr, 16));
            const std::string text = line.substr(31);
            const bool overflows = (f32 & ~sign_bit) == infinity_bits;
            read_result r = read_float(text);
            const std::uint32_t bits = overflows ? (f32 & sign_bit) | max_finite_bits : f32;
            const iostate expected = overflows ? fail | eof : eof;
            if ((r.bits != bits || r.state != expected) && ++wrong <= 10)
                ADD_FAILURE() << file << ": \"" << text << "\" gives " << std::hex << r.bits
                              << ", state " << r.state;
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(lines, 21232);
}

}  // namespace
