// The cost of one number read or written through a stream that is used again for every number:
// number_text's facets against the standard library's own and against the floor, facets that
// only step over a number's characters or put as many as the class's texts have; with the C
// library's strtof and snprintf, fast_float's from_chars and std::to_chars, at the same
// notation and precision, as references.
//
//   per_number read  {number_text|library|floor|strtof|fast_float} CLASS [ROUNDS]
//   per_number write {number_text|library|floor|snprintf|to_chars} CLASS [ROUNDS]
//   per_number exact CLASS
//   per_number check CLASS
//
// goes ROUNDS times (default 1) through the numbers of CLASS and prints how many numbers that was
// and the nanoseconds each took, streams and data made; `exact` prints the share of the class's
// values that number_text's writer leaves to its exact way; `check` says whether every
// implementation but the floor gives the C library's text for every value of the class (and,
// for a class that is read, its float for every text), and exits 1 if not. Under callgrind,
// --toggle-collect='*measure*' counts the instructions of that work alone.
#include <alloca.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <istream>
#include <limits>
#include <locale>
#include <ostream>
#include <random>
#include <set>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include <fast_float/fast_float.h>

#include "number_text.h"
#include "writing.h"

namespace {

// The most precision a class asks: past the least subnormal's place, 1074 after the point, every
// digit is 0. The longest text is then %.1074f of the largest double, with a sign, its 309
// whole digits and the point.
using limits = std::numeric_limits<double>;
constexpr int most_precision = limits::digits - limits::min_exponent;
constexpr int longest_text = 1 + (limits::max_exponent10 + 1) + 1 + most_precision;
static_assert(most_precision == 1074 && longest_text == 1385);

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
    std::string_view text() const { return {pbase(), static_cast<std::size_t>(pptr() - pbase())}; }

private:
    char buffer_[longest_text];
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
        // The count in a local: a member would be read again after each character stored,
        // which may alias it.
        for (int n = length_; n > 0; --n) {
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

// `count` doubles of random significands whose biased exponents lie evenly in [low, high], 0
// being the subnormals', positive or, with `signs`, of either sign.
std::vector<std::string> random_range_texts(int count, std::uint64_t low, std::uint64_t high,
                                            bool signs)
{
    std::mt19937_64 random(20261222);
    std::vector<std::string> texts;
    while (static_cast<int>(texts.size()) < count) {
        const std::uint64_t significand = random() >> 12;
        const std::uint64_t exponent = low + random() % (high - low + 1);
        const bool negative = signs && random() % 2 != 0;
        const std::uint64_t bits =
            (negative ? std::uint64_t{1} << 63 : 0) | exponent << 52 | significand;
        double v;
        std::memcpy(&v, &bits, sizeof v);
        if (v != 0)
            texts.push_back(text_of(v, 17));
    }
    return texts;
}

// How many random values a class of doubles has: fewer past 120 digits, where each costs tens
// of thousands of instructions to write, which callgrind takes some fifty times as long to run.
constexpr int random_values = 2000;
constexpr int long_random_values = 200;
constexpr int long_precision = 120;

// The values of a family of doubles: random ones, or one value alone.
std::vector<std::string> family_texts(const std::string& family, int precision)
{
    const int count = precision > long_precision ? long_random_values : random_values;
    constexpr std::uint64_t bias = limits::max_exponent - 1;  // the exponent field of 1
    if (family.empty())
        return random_double_texts(count);
    if (family == "log")
        return log_uniform_texts(count, 20);
    if (family == "sub")
        return random_range_texts(count, 0, 0, true);
    if (family == "whole64")  // [2^63, 2^65)
        return random_range_texts(count, bias + 63, bias + 64, false);
    if (family == "whole128")  // [2^128, the largest]
        return random_range_texts(count, bias + 128, 2 * bias, false);
    const struct {
        const char* name;
        const char* text;
    } singles[] = {{"max_subnormal", "0x0.fffffffffffffp-1022"},
                   {"min_subnormal", "0x0.0000000000001p-1022"},
                   {"max", "0x1.fffffffffffffp+1023"},
                   {"min_normal", "0x1p-1022"},
                   {"1e-300", "1e-300"},
                   {"0.1", "0.1"}};
    for (const auto& single : singles)
        if (family == single.name)
            return {single.text};
    return {};
}

// A notation and precision as a class's name ends: "e20" is %.20e, "g25" %.25g, "f0" %.0f.
bool parse_format(std::string_view format, notation& style, int& precision)
{
    if (format.size() < 2)
        return false;
    if (format[0] == 'e')
        style = notation::scientific;
    else if (format[0] == 'f')
        style = notation::fixed;
    else if (format[0] == 'g')
        style = notation::general;
    else
        return false;
    const char* const end = format.data() + format.size();
    const auto [last, error] = std::from_chars(format.data() + 1, end, precision);
    return error == std::errc{} && last == end && precision <= most_precision;
}

[[noreturn]] void no_class(const std::string& name)
{
    std::fprintf(stderr, "per_number: no class %s\n", name.c_str());
    std::exit(2);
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
    // Doubles at the precisions users ask, FAMILY_FORMAT: "e20" alone is %.20e of random bits,
    // "log_f12" %.12f over 10^±20, "sub_e60" %.60e of random subnormals, "whole64_f3" %.3f of
    // doubles in [2^63, 2^65), "whole128_f0" %.0f from 2^128 up, "max_subnormal_e20" that one
    // value at %.20e.
    const std::size_t split = name.rfind('_');
    const std::string family = split == std::string::npos ? std::string() : name.substr(0, split);
    number_class c{{}, 0, false};
    if (!parse_format(split == std::string::npos ? std::string_view(name)
                                                 : std::string_view(name).substr(split + 1),
                      c.style, c.precision))
        no_class(name);
    c.texts = family_texts(family, c.precision);
    if (c.texts.empty())
        no_class(name);
    return c;
}

// The loops that are counted, each out of line, so that a compiler shapes it alike whatever
// calls it. Reads every text, `rounds` times.
[[gnu::noinline]] double read_stream(std::istream& in, text_in& buffer,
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

// With a C-style function that reads a float from text, inlined however often it is called
// elsewhere, as fast_float's is.
template <class Read>
[[gnu::noinline, gnu::flatten]] double read_c(const std::vector<std::string>& texts, int rounds,
                                              Read read)
{
    double sum = 0;
    for (int r = 0; r < rounds; ++r)
        for (const std::string& text : texts)
            sum += static_cast<double>(read(text));
    return sum;
}

// Writes every value, `rounds` times, and sums the first characters written, so that no work
// can be left out.
[[gnu::noinline]] double write_stream(std::ostream& out, text_out& buffer,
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
[[gnu::noinline]] double write_c(const std::vector<double>& values, int rounds, Write write)
{
    double sum = 0;
    char text[longest_text + 1];
    for (int r = 0; r < rounds; ++r)
        for (const double v : values) {
            write(text, sizeof text, v);
            sum += text[0];
        }
    return sum;
}

// The work that callgrind counts: `work`, in a frame of its own that the pattern names.
template <class Work>
[[gnu::noinline]] double measure(const Work& work)
{
    return work();
}

struct outcome {
    double sum;
    double nanoseconds;  // of the measured work
};

// `work` once first, uncounted, so that what the first calls pay (the loader's binding of each
// symbol, a library's setting up) is not charged to the numbers: that depends on the machine's
// libraries and processor more than the numbers do. Then `rounds` times, counted and timed.
template <class Work>
outcome counted(const Work& work, int rounds)
{
    double sum = work(1);
    const auto start = std::chrono::steady_clock::now();
    sum += measure([&work, rounds] { return work(rounds); });
    const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    return {sum, took.count()};
}

// printf's text of v in the class's notation and precision.
int c_text(char* text, std::size_t size, double v, const number_class& c)
{
    const char* format = c.style == notation::fixed        ? "%.*f"
                         : c.style == notation::scientific ? "%.*e"
                                                           : "%.*g";
    return std::snprintf(text, size, format, c.precision, v);
}

std::string c_text(double v, const number_class& c)
{
    char text[longest_text + 1];
    const int length = c_text(text, sizeof text, v, c);
    return {text, static_cast<std::size_t>(std::min(length, longest_text))};
}

// The characters that the class's values have written, on average, rounded.
int mean_length(const std::vector<double>& values, const number_class& c)
{
    double total = 0;
    for (const double v : values)
        total += static_cast<double>(c_text(v, c).size());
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

bool is_one_of(const std::string& impl, std::initializer_list<const char*> names)
{
    return std::any_of(names.begin(), names.end(), [&impl](const char* n) { return impl == n; });
}

std::locale reading_locale(const std::string& impl)
{
    if (impl == "number_text")
        return number_text::locale();
    if (impl == "floor")
        return {std::locale::classic(), new floor_reader};
    return std::locale::classic();
}

// number_text writes an exponent's two digits, as printf and to_chars do, for the same text.
std::locale writing_locale(const std::string& impl, int floor_length)
{
    if (impl == "number_text")
        return number_text::locale(number_text::exponent_digits::two);
    if (impl == "floor")
        return {std::locale::classic(), new floor_writer(floor_length)};
    return std::locale::classic();
}

// A stream that writes in the class's notation and precision.
void set_format(std::ostream& out, const number_class& c)
{
    out.precision(c.precision);
    if (c.style == notation::fixed)
        out.setf(std::ios_base::fixed, std::ios_base::floatfield);
    if (c.style == notation::scientific)
        out.setf(std::ios_base::scientific, std::ios_base::floatfield);
}

std::chars_format chars_format_of(const number_class& c)
{
    return c.style == notation::fixed        ? std::chars_format::fixed
           : c.style == notation::scientific ? std::chars_format::scientific
                                             : std::chars_format::general;
}

bool is_read(const number_class& c) { return c.floats && c.style == notation::general; }

outcome run(const std::string& direction, const std::string& impl, const number_class& c,
            int rounds)
{
    if (direction == "read") {
        if (!is_read(c)) {
            std::fprintf(stderr, "per_number: only floats in general notation are read\n");
            std::exit(2);
        }
        if (impl == "strtof")
            return counted(
                [&c](int r) {
                    return read_c(c.texts, r, [](const std::string& text) {
                        return std::strtof(text.c_str(), nullptr);
                    });
                },
                rounds);
        if (impl == "fast_float")
            return counted(
                [&c](int r) {
                    return read_c(c.texts, r, [](const std::string& text) {
                        float v = 0;
                        fast_float::from_chars(text.data(), text.data() + text.size(), v);
                        return v;
                    });
                },
                rounds);
        text_in buffer;
        std::istream in(&buffer);
        in.imbue(reading_locale(impl));
        return counted([&](int r) { return read_stream(in, buffer, c.texts, r); }, rounds);
    }
    const std::vector<double> values = values_of(c);
    if (impl == "snprintf")
        return counted(
            [&](int r) {
                return write_c(values, r, [&c](char* text, std::size_t size, double v) {
                    c_text(text, size, v, c);
                });
            },
            rounds);
    if (impl == "to_chars") {
        const std::chars_format format = chars_format_of(c);
        return counted(
            [&](int r) {
                return write_c(values, r, [&c, format](char* text, std::size_t size, double v) {
                    std::to_chars(text, text + size, v, format, c.precision);
                });
            },
            rounds);
    }
    text_out buffer;
    std::ostream out(&buffer);
    out.imbue(writing_locale(impl, impl == "floor" ? mean_length(values, c) : 0));
    set_format(out, c);
    return counted([&](int r) { return write_stream(out, buffer, values, r); }, rounds);
}

// Says, once for each implementation, where it gives other than the C library.
class mismatches {
public:
    explicit mismatches(const std::string& name) : name_(name) {}

    void compare(const char* impl, const std::string& number, std::string_view got,
                 std::string_view wanted)
    {
        if (got == wanted)
            return;
        if (reported_.insert(impl).second)
            std::fprintf(stderr, "per_number check %s: %s gives %.*s for %s, not %.*s\n",
                         name_.c_str(), impl, static_cast<int>(got.size()), got.data(),
                         number.c_str(), static_cast<int>(wanted.size()), wanted.data());
        ++count_;
    }
    int count() const { return count_; }

private:
    std::string name_;
    std::set<std::string> reported_;
    int count_ = 0;
};

std::string bits_of(float v)
{
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(bits));
    return text;
}

void check_reads(const number_class& c, mismatches& found)
{
    for (const char* impl : {"number_text", "library"}) {
        text_in buffer;
        std::istream in(&buffer);
        in.imbue(reading_locale(impl));
        for (const std::string& text : c.texts) {
            buffer.reset(text);
            in.clear();
            float v = 0;
            in >> v;
            found.compare(impl, text, bits_of(v), bits_of(std::strtof(text.c_str(), nullptr)));
        }
    }
    for (const std::string& text : c.texts) {
        float v = 0;
        fast_float::from_chars(text.data(), text.data() + text.size(), v);
        found.compare("fast_float", text, bits_of(v), bits_of(std::strtof(text.c_str(), nullptr)));
    }
}

void check_writes(const number_class& c, mismatches& found)
{
    const std::vector<double> values = values_of(c);
    for (const char* impl : {"number_text", "library"}) {
        text_out buffer;
        std::ostream out(&buffer);
        out.imbue(writing_locale(impl, 0));
        set_format(out, c);
        for (const double v : values) {
            buffer.reset();
            out << v;
            found.compare(impl, text_of(v, 17), out.good() ? buffer.text() : "(failed)",
                          c_text(v, c));
        }
    }
    const std::chars_format format = chars_format_of(c);
    for (const double v : values) {
        char text[longest_text + 1];
        const auto [end, error] = std::to_chars(text, text + sizeof text, v, format, c.precision);
        found.compare("to_chars", text_of(v, 17),
                      error == std::errc{}
                          ? std::string_view(text, static_cast<std::size_t>(end - text))
                          : "(failed)",
                      c_text(v, c));
    }
}

// The stack's place in its page moves with the folder the program runs from, whose path the
// loader copies onto the stack, and the C library's string routines take other steps for a
// buffer at another place in its page: `work` runs with the stack at one place in its page from
// any folder, so that a count does not depend on where the clone is.
template <class Work>
[[gnu::noinline]] auto at_one_stack_place(const Work& work)
{
    constexpr std::uintptr_t page_size = 4096;
    const auto frame = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    void* const gap = alloca(frame % page_size);
    asm volatile("" : : "r"(gap) : "memory");  // keeps the gap
    return work();
}

}  // namespace

int usage()
{
    std::fprintf(stderr,
                 "usage: per_number read|write IMPLEMENTATION CLASS [ROUNDS]\n"
                 "       per_number exact|check CLASS\n");
    return 2;
}

int main(int argc, char** argv)
{
    if (argc < 3)
        return usage();
    const std::string command = argv[1];
    if (command == "exact") {
        std::printf("%.4f%%\n", 100 * exact_share(class_named(argv[2])));
        return 0;
    }
    if (command == "check") {
        const number_class c = class_named(argv[2]);
        mismatches found(argv[2]);
        if (is_read(c))
            check_reads(c, found);
        check_writes(c, found);
        return found.count() == 0 ? 0 : 1;
    }
    if (argc < 4)
        return usage();
    const std::string impl = argv[2];
    if (!(command == "read" &&
          is_one_of(impl, {"number_text", "library", "floor", "strtof", "fast_float"})) &&
        !(command == "write" &&
          is_one_of(impl, {"number_text", "library", "floor", "snprintf", "to_chars"})))
        return usage();
    const number_class c = class_named(argv[3]);
    const int rounds = argc > 4 ? std::atoi(argv[4]) : 1;
    const outcome o = at_one_stack_place([&] { return run(command, impl, c, rounds); });
    const double numbers = static_cast<double>(c.texts.size()) * rounds;
    std::printf("%.0f numbers, %.1f ns each (%g)\n", numbers, o.nanoseconds / numbers, o.sum);
    return 0;
}
