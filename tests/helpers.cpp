/*
 * Passes single values through string streams imbued with number_text's locale, or through the C
 * library, for tests to compare. Floats come back as bit patterns, so 0 and -0 stay distinct. The
 * C results are reshaped towards the stream's: longer exponents, and the largest finite float on
 * overflow.
 */
#include "helpers.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <sstream>

#include "number_text.h"

std::uint32_t bits_of(float f)
{
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

float float_of(std::uint32_t bits)
{
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

double double_of(std::uint64_t bits)
{
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

double random_double(std::mt19937_64& random)
{
    for (;;) {
        const double v = double_of(random());
        // An exponent field of all ones is an infinity or NaN, so those bits are drawn again.
        if (std::isfinite(v))
            return v;
    }
}

read_result read_float(const std::string& text)
{
    std::istringstream in(text);
    in.imbue(number_text::locale());
    float v = 42.0f;
    in >> v;
    // The state is taken before clear() wipes it.
    read_result r{bits_of(v), in.rdstate(), {}};
    in.clear();
    r.rest.assign(std::istreambuf_iterator<char>(in), {});
    return r;
}

std::string print(double v, const std::function<void(std::ostream&)>& setup,
                  number_text::exponent_digits least)
{
    std::ostringstream out;
    out.imbue(number_text::locale(least));
    if (setup)
        setup(out);
    out << v;
    return out.str();
}

std::string c_printf(double v, const char* conversion, int precision)
{
    char text[4096];
    std::snprintf(text, sizeof text, conversion, precision, v);
    std::string s(text);
    const size_t e = s.find_first_of("eE");
    if (e != std::string::npos) {
        const size_t first = e + 2;  // after the exponent's sign
        // "1e+05" has two digits from `first` on, so one zero goes in: "1e+005".
        while (s.size() - first < 3)
            s.insert(first, "0");
    }
    return s;
}

c_read c_strtof(const std::string& text)
{
    const std::uint32_t bits = bits_of(std::strtof(text.c_str(), nullptr));
    // The sign is masked off so both infinities count: "-1e39" gives 0xFF800000, returned as
    // 0xFF7FFFFF.
    const bool overflow = (bits & ~sign_bit) == infinity_bits;
    return {overflow ? (bits & sign_bit) | max_finite_bits : bits, overflow};
}
