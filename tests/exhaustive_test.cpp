// Every finite float, on every core: printed as printf prints it, and read back from nine
// significant digits to the same bits; and every block of eight decimal digits the writer puts.
// The reference is std::to_chars, which the standard defines as printf's %.*g, and whose
// implementation is the C++ library's own: as independent of ours as the C library's snprintf,
// at a quarter of its cost. Streams are made once per thread, over buffers used again for every
// float.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <istream>
#include <ostream>
#include <streambuf>
#include <string_view>
#include <thread>
#include <vector>

#include "helpers.h"
#include "machine_integers.h"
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

// A buffer that streams write into and read from, from its start again after each reset.
class text_buffer final : public std::streambuf {
public:
    void reset_output() { setp(text_, text_ + sizeof text_); }
    std::string_view written() const
    {
        return {pbase(), static_cast<std::size_t>(pptr() - pbase())};
    }

    void reset_input(std::string_view text)
    {
        std::memcpy(text_, text.data(), text.size());
        setg(text_, text_, text_ + text.size());
    }

private:
    char text_[64];
};

// An istream or ostream with number_text's locale over a text_buffer.
template <class Stream>
struct buffered {
    buffered() { stream.imbue(number_text::locale()); }

    text_buffer buffer;
    Stream stream{&buffer};
};

// printf's %.*g of v, with the exponent widened to three digits, into text; returns its length.
std::string_view reference_g(double v, int precision, char (&text)[64])
{
    char* end =
        std::to_chars(text, text + sizeof text, v, std::chars_format::general, precision).ptr;
    char* const e = std::find(text, end, 'e');
    if (end - e == 4) {  // "e+dd"
        std::memmove(e + 3, e + 2, 2);
        e[2] = '0';
        ++end;
    }
    return {text, static_cast<std::size_t>(end - text)};
}

TEST(Exhaustive, PrintsEveryFloatAsPrintfDoes)
{
    const std::uint64_t failed = for_every_float([](std::uint32_t bits) {
        thread_local buffered<std::ostream> s;
        char text[64];
        s.buffer.reset_output();
        s.stream << float_of(bits);
        return s.buffer.written() == reference_g(static_cast<double>(float_of(bits)), 6, text);
    });
    EXPECT_EQ(failed, 0u);
}

TEST(Exhaustive, ReadsEveryFloatBackFromNineDigits)
{
    const std::uint64_t failed = for_every_float([](std::uint32_t bits) {
        thread_local buffered<std::istream> s;
        char text[64];
        s.buffer.reset_input(reference_g(static_cast<double>(float_of(bits)), 9, text));
        s.stream.clear();
        float v = 0;
        s.stream >> v;
        return bits_of(v) == bits && s.stream.rdstate() == std::ios_base::eofbit;
    });
    EXPECT_EQ(failed, 0u);
}

// Runs put(v, out) for every v below 10^digits, spread over all cores, against a decimal
// odometer that counts up beside it; returns how many differ.
template <int digits, class Put>
std::uint64_t for_every_block(Put put)
{
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    const std::uint64_t all = number_text::detail::powers<10, std::uint64_t>::of(digits);
    constexpr std::uint64_t slice = 1'000'000;
    std::atomic<std::uint64_t> next{0}, failed{0};
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            for (std::uint64_t start; (start = next.fetch_add(slice)) < all;) {
                char expected[std::size_t{digits} + 1], got[std::size_t{digits}];
                std::snprintf(expected, sizeof expected, "%0*llu", digits,
                              static_cast<unsigned long long>(start));
                for (std::uint64_t v = start; v < std::min(start + slice, all); ++v) {
                    put(static_cast<std::uint32_t>(v), got);
                    if (std::memcmp(got, expected, digits) != 0 && ++failed <= 3)
                        std::fprintf(stderr, "wrong for %llu\n",
                                     static_cast<unsigned long long>(v));
                    for (int i = digits - 1; i >= 0 && ++expected[i] > '9'; --i)
                        expected[i] = '0';
                }
            }
        });
    for (std::thread& t : pool)
        t.join();
    return failed;
}

TEST(Exhaustive, WritesEveryBlockOfEightDigits)
{
    EXPECT_EQ(for_every_block<8>(number_text::detail::put_eight_digits), 0u);
}

}  // namespace
