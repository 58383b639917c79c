// The cost of one number read or written through a stream that is used again for every number:
// number_text's facets against the standard library's own, with the C library's strtof and
// snprintf, and std::to_chars, as references.
//
//   per_number read  {number_text|library|strtof} CLASS [ROUNDS]
//   per_number write {number_text|library|snprintf|to_chars} CLASS [ROUNDS]
//
// goes ROUNDS times (default 1) through the numbers of CLASS and prints how many numbers that was
// and the nanoseconds each took, streams and data made. Under callgrind,
// --toggle-collect='*measure*' counts the instructions of that work alone.
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <limits>
#include <locale>
#include <ostream>
#include <random>
#include <streambuf>
#include <string>
#include <vector>

#include "number_text.h"

namespace {

// Reads one text, again after each reset.
class text_in final : public std::streambuf {
public:
    void reset(const std::string& text)
    {
        char* begin = const_cast<char*>(text.data());
        setg(begin, begin, begin + text.size());
    }
};

// Writes into the same buffer again after each reset.
class text_out final : public std::streambuf {
public:
    void reset() { setp(buffer_, buffer_ + sizeof buffer_); }
    const char* data() const { return pbase(); }

private:
    char buffer_[512];
};

struct number_class {
    std::vector<std::string> texts;  // read as they are, written as the floats they are
    int precision;                   // to write with
};

std::string shortest_text(float v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
    return text;
}

// `count` floats of random bits, finite, below `limit` bits in magnitude.
std::vector<std::string> random_texts(int count, std::uint32_t limit)
{
    std::mt19937 random(20261220);
    std::vector<std::string> texts;
    while (static_cast<int>(texts.size()) < count) {
        // One draw a statement, so that every compiler draws the same numbers.
        const auto magnitude = static_cast<std::uint32_t>(random() % limit);
        const std::uint32_t sign = random() % 2 == 0 ? 0 : 0x80000000;
        const std::uint32_t bits = magnitude | sign;
        float v;
        std::memcpy(&v, &bits, sizeof v);
        if (std::isfinite(v))
            texts.push_back(shortest_text(v));
    }
    return texts;
}

number_class class_named(const std::string& name)
{
    if (name == "short")
        return {{"3", "-2.5", "0.5", "100", "42", "0.125", "-7", "1000"}, 6};
    if (name == "boundary")
        return {{"3.4028235e38", "1.17549435e-38", "1.1754942e-38", "1.4e-45", "16777216",
                 "9.99999975e-05", "999999.5", "1e-45"},
                6};
    if (name == "subnormal")
        return {random_texts(10000, 0x00800000), 6};
    if (name == "random")
        return {random_texts(10000, 0x7F800000), 6};
    if (name == "long")  // π to 120 digits, written with 40
        return {{"3.1415926535897932384626433832795028841971693993751058209749445923078164062862"
                 "0899862803482534211706798214808651328230664"},
                40};
    std::fprintf(stderr, "per_number: no class %s\n", name.c_str());
    std::exit(2);
}

// The work that callgrind counts: every number of the class, `rounds` times. The streams are
// made before, so that only the numbers count.
[[gnu::noinline]] double measure_read(std::istream& in, text_in& buffer,
                                      const std::vector<std::string>& texts, int rounds)
{
    double sum = 0;
    for (int r = 0; r < rounds; ++r)
        for (const std::string& text : texts) {
            buffer.reset(text);
            in.clear();
            float v = 0;
            in >> v;
            sum += v;
        }
    return sum;
}

[[gnu::noinline]] double measure_strtof(const std::vector<std::string>& texts, int rounds)
{
    double sum = 0;
    for (int r = 0; r < rounds; ++r)
        for (const std::string& text : texts)
            sum += std::strtof(text.c_str(), nullptr);
    return sum;
}

// The sum of the first characters written, so that no work can be left out.
[[gnu::noinline]] double measure_write(std::ostream& out, text_out& buffer,
                                       const std::vector<float>& values, int rounds)
{
    double sum = 0;
    for (int r = 0; r < rounds; ++r)
        for (const float v : values) {
            buffer.reset();
            out << v;
            sum += buffer.data()[0];
        }
    return sum;
}

// With a C-style function that writes v into text.
template <class Write>
[[gnu::noinline]] double measure_c(const std::vector<float>& values, int rounds, Write write)
{
    double sum = 0;
    char text[512];
    for (int r = 0; r < rounds; ++r)
        for (const float v : values) {
            write(text, sizeof text, static_cast<double>(v));
            sum += text[0];
        }
    return sum;
}

double run(const std::string& direction, const std::string& impl, const number_class& c, int rounds)
{
    const std::locale locale =
        impl == "number_text" ? number_text::locale() : std::locale::classic();
    if (direction == "read") {
        if (impl == "strtof")
            return measure_strtof(c.texts, rounds);
        text_in buffer;
        std::istream in(&buffer);
        in.imbue(locale);
        return measure_read(in, buffer, c.texts, rounds);
    }
    std::vector<float> values;
    for (const std::string& text : c.texts)
        values.push_back(std::strtof(text.c_str(), nullptr));
    const int precision = c.precision;
    if (impl == "snprintf")
        return measure_c(values, rounds, [precision](char* text, size_t size, double v) {
            std::snprintf(text, size, "%.*g", precision, v);
        });
    if (impl == "to_chars")
        return measure_c(values, rounds, [precision](char* text, size_t size, double v) {
            std::to_chars(text, text + size, v, std::chars_format::general, precision);
        });
    text_out buffer;
    std::ostream out(&buffer);
    out.imbue(locale);
    out.precision(c.precision);
    return measure_write(out, buffer, values, rounds);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: per_number read|write IMPLEMENTATION CLASS [ROUNDS]\n");
        return 2;
    }
    const std::string direction = argv[1], impl = argv[2];
    const number_class c = class_named(argv[3]);
    const int rounds = argc > 4 ? std::atoi(argv[4]) : 1;
    const auto start = std::chrono::steady_clock::now();
    const double sum = run(direction, impl, c, rounds);
    const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    const double numbers = static_cast<double>(c.texts.size()) * rounds;
    std::printf("%.0f numbers, %.1f ns each (%g)\n", numbers, took.count() / numbers, sum);
    return 0;
}
