// The cost of one number read or written through a stream that is used again for every number:
// number_text's facets against the standard library's own and against the floor, facets that
// only step over a number's characters or put as many as the class's texts have; with the C
// library's strtof and snprintf, fast_float's from_chars and std::to_chars, at the same
// notation and precision, as references.
//
//   per_number read  {number_text|library|floor|strtof|fast_float} CLASS [ROUNDS]
//   per_number write {number_text|library|floor|snprintf|to_chars} CLASS [ROUNDS]
//   per_number exact CLASS
//
// goes ROUNDS times (default 1) through the numbers of CLASS and prints how many numbers that was
// and the nanoseconds each took, streams and data made; `exact` prints the share of the class's
// values that number_text's writer leaves to its exact way. Under callgrind,
// --toggle-collect='*measure*' counts the instructions of that work alone.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <locale>
#include <ostream>
#include <random>
#include <streambuf>
#include <string>
#include <vector>

#include <fast_float/fast_float.h>

#include "number_text.h"
#include "writing.h"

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

// The least a facet can cost: reading steps over the characters a number can have through the
// iterator and stores 0; writing puts one constant character as many times as the class's texts
// have characters on average, so that a longer text is not charged to the writer and nothing
// but the putting is.
class floor_reader final : public std::num_get<char> {
    // Digits, and then signs, the point and exponent markers: one bit each above '+', tested
    // at once.
    static bool is_number_character(char c)
    {
        if (static_cast<unsigned char>(c - '0') < 10)
            return true;
        constexpr std::uint64_t set = [] {
            std::uint64_t bits = 0;
            for (const char m : "0123456789+-.eE")
                if (m != '\0')
                    bits |= std::uint64_t{1} << (m - '+');
            return bits;
        }();
        const auto i = static_cast<unsigned char>(c - '+');
        return i < 64 && (set >> i & 1) != 0;
    }

protected:
    using std::num_get<char>::do_get;

    iter_type do_get(iter_type in, iter_type end, std::ios_base& /*str*/,
                     std::ios_base::iostate& err, float& v) const override
    {
        for (; in != end && is_number_character(*in); ++in) {
        }
        err = in == end ? std::ios_base::eofbit : std::ios_base::goodbit;
        v = 0;
        return in;
    }
};

class floor_writer final : public std::num_put<char> {
public:
    explicit floor_writer(int length) : length_(length) {}

protected:
    using std::num_put<char>::do_put;

    iter_type do_put(iter_type out, std::ios_base& /*str*/, char /*fill*/,
                     double /*v*/) const override
    {
        for (int i = 0; i < length_; ++i) {
            *out = '0';
            ++out;
        }
        return out;
    }

private:
    int length_;
};

enum class notation { general, fixed, scientific };

struct number_class {
    std::vector<std::string> texts;  // read as they are, written as the values they are
    int precision;                   // to write with
    bool floats;                     // the texts are floats' (else doubles', written only)
    notation style = notation::general;
};

std::string text_of(double v, int digits)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.*g", digits, v);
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
            texts.push_back(text_of(static_cast<double>(v), 9));
    }
    return texts;
}

// `count` finite doubles of random bits: every binade alike, subnormals too.
std::vector<std::string> random_double_texts(int count)
{
    std::mt19937_64 random(20261220);
    std::vector<std::string> texts;
    while (static_cast<int>(texts.size()) < count) {
        const std::uint64_t bits = random();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        if (std::isfinite(v))
            texts.push_back(text_of(v, 17));
    }
    return texts;
}

// `count` doubles whose logarithms lie evenly in [-range, range], of either sign.
std::vector<std::string> log_uniform_texts(int count, double range)
{
    std::mt19937_64 random(20261221);
    std::vector<std::string> texts;
    while (static_cast<int>(texts.size()) < count) {
        const double unit = static_cast<double>(random() >> 11) * 0x1p-53;  // in [0, 1)
        const double sign = random() % 2 == 0 ? 1 : -1;
        texts.push_back(text_of(sign * std::pow(10.0, range * (2 * unit - 1)), 17));
    }
    return texts;
}

number_class class_named(const std::string& name)
{
    if (name == "short")
        return {{"3", "-2.5", "0.5", "100", "42", "0.125", "-7", "1000"}, 6, true};
    if (name == "boundary")
        return {{"3.4028235e38", "1.17549435e-38", "1.1754942e-38", "1.4e-45", "16777216",
                 "9.99999975e-05", "999999.5", "1e-45"},
                6,
                true};
    if (name == "subnormal")
        return {random_texts(10000, 0x00800000), 6, true};
    if (name == "random")
        return {random_texts(10000, 0x7F800000), 6, true};
    if (name == "long")  // π to 120 digits, written with 40
        return {{"3.1415926535897932384626433832795028841971693993751058209749445923078164062862"
                 "0899862803482534211706798214808651328230664"},
                40,
                true};
    if (name == "random_fixed")
        return {random_texts(10000, 0x7F800000), 6, true, notation::fixed};
    if (name == "double")
        return {random_double_texts(10000), 6, false};
    if (name == "double17")
        return {random_double_texts(10000), 17, false};
    if (name == "double_log")
        return {log_uniform_texts(10000, 300), 6, false};
    if (name == "double_fixed")
        return {log_uniform_texts(10000, 12), 6, false, notation::fixed};
    // Doubles at the precisions users ask: "e20" is %.20e of random bits, "g25" %.25g, "f40"
    // %.40f, "log_f12" %.12f over 10^±20; "max_subnormal_e20" one value at %.20e.
    const auto precision_of = [&name](std::size_t from) { return std::atoi(name.c_str() + from); };
    if (name.size() > 1 && (name[0] == 'e' || name[0] == 'g' || name[0] == 'f'))
        return {random_double_texts(2000), precision_of(1), false,
                name[0] == 'e'   ? notation::scientific
                : name[0] == 'f' ? notation::fixed
                                 : notation::general};
    if (name.rfind("log_f", 0) == 0)
        return {log_uniform_texts(2000, 20), precision_of(5), false, notation::fixed};
    const struct {
        const char* name;
        const char* text;
    } singles[] = {{"max_subnormal", "0x0.fffffffffffffp-1022"},
                   {"min_subnormal", "0x0.0000000000001p-1022"},
                   {"max", "0x1.fffffffffffffp+1023"},
                   {"1e-300", "1e-300"},
                   {"0.1", "0.1"}};
    for (const auto& single : singles) {
        const std::string prefix = std::string(single.name) + "_e";
        if (name.rfind(prefix, 0) == 0)
            return {{single.text}, precision_of(prefix.size()), false, notation::scientific};
    }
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

// With a C-style function that reads a float from text.
template <class Read>
[[gnu::noinline]] double measure_c_read(const std::vector<std::string>& texts, int rounds,
                                        Read read)
{
    double sum = 0;
    for (int r = 0; r < rounds; ++r)
        for (const std::string& text : texts)
            sum += static_cast<double>(read(text));
    return sum;
}

// The sum of the first characters written, so that no work can be left out.
[[gnu::noinline]] double measure_write(std::ostream& out, text_out& buffer,
                                       const std::vector<double>& values, int rounds)
{
    double sum = 0;
    for (int r = 0; r < rounds; ++r)
        for (const double v : values) {
            buffer.reset();
            out << v;
            sum += buffer.data()[0];
        }
    return sum;
}

// With a C-style function that writes v into text.
template <class Write>
[[gnu::noinline]] double measure_c(const std::vector<double>& values, int rounds, Write write)
{
    double sum = 0;
    char text[512];
    for (int r = 0; r < rounds; ++r)
        for (const double v : values) {
            write(text, sizeof text, v);
            sum += text[0];
        }
    return sum;
}

// printf's text of v in the class's notation and precision.
int c_text(char* text, std::size_t size, double v, const number_class& c)
{
    const char* format = c.style == notation::fixed        ? "%.*f"
                         : c.style == notation::scientific ? "%.*e"
                                                           : "%.*g";
    return std::snprintf(text, size, format, c.precision, v);
}

// The characters that the class's values have written, on average, rounded.
int mean_length(const std::vector<double>& values, const number_class& c)
{
    double total = 0;
    char text[512];
    for (const double v : values)
        total += c_text(text, sizeof text, v, c);
    return static_cast<int>(std::lround(total / static_cast<double>(values.size())));
}

std::vector<double> values_of(const number_class& c)
{
    std::vector<double> values;
    for (const std::string& text : c.texts)
        values.push_back(c.floats ? static_cast<double>(std::strtof(text.c_str(), nullptr))
                                  : std::strtod(text.c_str(), nullptr));
    return values;
}

// The share of the class's values whose digits the fast ways leave to the exact one.
double exact_share(const number_class& c)
{
    namespace detail = number_text::detail;
    detail::rounding to{c.style == notation::fixed, c.precision};
    if (c.style == notation::scientific)
        to.digits = c.precision + 1;
    else if (c.style == notation::general)
        to.digits = std::max(c.precision, 1);
    int declined = 0;
    detail::scientific_digits d;
    const std::vector<double> values = values_of(c);
    for (const double v : values)
        declined += detail::fast_digits(v, to, d) ? 0 : 1;
    return static_cast<double>(declined) / static_cast<double>(values.size());
}

double run(const std::string& direction, const std::string& impl, const number_class& c, int rounds)
{
    if (direction == "read") {
        if (!c.floats || c.style != notation::general) {
            std::fprintf(stderr, "per_number: only floats in general notation are read\n");
            std::exit(2);
        }
        if (impl == "strtof")
            return measure_c_read(c.texts, rounds, [](const std::string& text) {
                return std::strtof(text.c_str(), nullptr);
            });
        if (impl == "fast_float")
            return measure_c_read(c.texts, rounds, [](const std::string& text) {
                float v = 0;
                fast_float::from_chars(text.data(), text.data() + text.size(), v);
                return v;
            });
        std::locale locale = std::locale::classic();
        if (impl == "number_text")
            locale = number_text::locale();
        else if (impl == "floor")
            locale = std::locale(locale, new floor_reader);
        text_in buffer;
        std::istream in(&buffer);
        in.imbue(locale);
        return measure_read(in, buffer, c.texts, rounds);
    }
    const std::vector<double> values = values_of(c);
    if (impl == "snprintf")
        return measure_c(values, rounds, [&c](char* text, std::size_t size, double v) {
            c_text(text, size, v, c);
        });
    if (impl == "to_chars") {
        const std::chars_format format = c.style == notation::fixed ? std::chars_format::fixed
                                         : c.style == notation::scientific
                                             ? std::chars_format::scientific
                                             : std::chars_format::general;
        return measure_c(values, rounds, [&c, format](char* text, std::size_t size, double v) {
            std::to_chars(text, text + size, v, format, c.precision);
        });
    }
    std::locale locale = std::locale::classic();
    if (impl == "number_text")
        locale = number_text::locale();
    else if (impl == "floor")
        locale = std::locale(locale, new floor_writer(mean_length(values, c)));
    text_out buffer;
    std::ostream out(&buffer);
    out.imbue(locale);
    out.precision(c.precision);
    if (c.style == notation::fixed)
        out.setf(std::ios_base::fixed, std::ios_base::floatfield);
    if (c.style == notation::scientific)
        out.setf(std::ios_base::scientific, std::ios_base::floatfield);
    return measure_write(out, buffer, values, rounds);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || (argc < 4 && std::string(argv[1]) != "exact")) {
        std::fprintf(stderr,
                     "usage: per_number read|write IMPLEMENTATION CLASS [ROUNDS]\n"
                     "       per_number exact CLASS\n");
        return 2;
    }
    if (std::string(argv[1]) == "exact") {
        std::printf("%.4f%%\n", 100 * exact_share(class_named(argv[2])));
        return 0;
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
