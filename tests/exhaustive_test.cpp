// Every finite float, on every core: printed as printf prints it, and read back from nine
// significant digits to the same bits.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "helpers.h"
#include "number_text.h"

namespace {

// Runs check(bits) for every finite float's bits, spread over all cores; returns how many failed.
template <class Check>
std::uint64_t for_every_float(Check check)
{
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    constexpr std::uint64_t all = std::uint64_t{1} << 32;
    constexpr std::uint64_t slice = std::uint64_t{1} << 20;
    std::atomic<std::uint64_t> next{0}, failed{0}, finite{0};
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            for (std::uint64_t start; (start = next.fetch_add(slice)) < all;) {
                std::uint64_t count = 0, wrong = 0;
                for (std::uint64_t b = start; b < start + slice; ++b) {
                    const auto bits = static_cast<std::uint32_t>(b);
                    if ((bits & infinity_bits) == infinity_bits)
                        continue;
                    ++count;
                    if (!check(bits) && ++wrong <= 3)
                        std::fprintf(stderr, "wrong for %08x\n", bits);
                }
                finite += count;
                failed += wrong;
            }
        });
    for (std::thread& t : pool)
        t.join();
    EXPECT_EQ(finite.load(), 4'278'190'080u) << "every finite float, once";
    return failed;
}

TEST(Exhaustive, PrintsEveryFloatAsPrintfDoes)
{
    const std::uint64_t failed = for_every_float([](std::uint32_t bits) {
        thread_local std::ostringstream out = [] {
            std::ostringstream s;
            s.imbue(number_text::locale());
            return s;
        }();
        out.str({});
        out << float_of(bits);
        return out.str() == c_printf(float_of(bits), "%.*g", 6);
    });
    EXPECT_EQ(failed, 0u);
}

TEST(Exhaustive, ReadsEveryFloatBackFromNineDigits)
{
    const std::uint64_t failed = for_every_float([](std::uint32_t bits) {
        thread_local std::istringstream in = [] {
            std::istringstream s;
            s.imbue(number_text::locale());
            return s;
        }();
        char text[32];
        std::snprintf(text, sizeof text, "%.9g", static_cast<double>(float_of(bits)));
        in.clear();
        in.str(text);
        float v = 0;
        in >> v;
        return bits_of(v) == bits && in.rdstate() == std::ios_base::eofbit;
    });
    EXPECT_EQ(failed, 0u);
}

}  // namespace
