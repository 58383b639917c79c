// The writing of decimal digits in blocks, against snprintf: the block of eight digits at its
// ends and at every power of ten, and on a sample between (the exhaustive checks take every
// one), and chunks of nineteen on random values.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "machine_integers.h"

namespace {

using number_text::detail::put_eight_digits;
using number_text::detail::put_nineteen_digits;

std::string printed(std::uint64_t v, int digits)
{
    char text[32];
    std::snprintf(text, sizeof text, "%0*llu", digits, static_cast<unsigned long long>(v));
    return text;
}

// put(v) for v below 10^digits: the ends, each power of ten and its neighbour below, and every
// 7919th value.
template <int digits, class Put>
void expect_blocks(Put put)
{
    std::uint64_t end = 1;
    for (int i = 0; i < digits; ++i)
        end *= 10;
    std::vector<std::uint64_t> values{0, end - 1};
    for (std::uint64_t p = 1; p < end; p *= 10) {
        values.push_back(p);
        values.push_back(p - 1);
    }
    for (std::uint64_t v = 0; v < end; v += 7919)
        values.push_back(v);
    for (const std::uint64_t v : values) {
        char got[std::size_t{digits}];
        put(v, got);
        ASSERT_EQ(std::string(got, digits), printed(v, digits)) << v;
    }
}

TEST(DigitBlocks, AreWrittenAsPrintfWritesThem)
{
    expect_blocks<8>(
        [](std::uint64_t v, char* out) { put_eight_digits(static_cast<std::uint32_t>(v), out); });
    std::mt19937_64 random(19);
    for (int i = 0; i < 100'000; ++i) {
        const std::uint64_t v = i < 2 ? 9'999'999'999'999'999'999u * static_cast<unsigned>(i)
                                      : random() % 10'000'000'000'000'000'000u;
        char got[19];
        put_nineteen_digits(v, got);
        ASSERT_EQ(std::string(got, 19), printed(v, 19)) << v;
    }
}

}  // namespace
