// libFuzzer target: arbitrary bytes read as the program reads a and b, every value read then
// written; checked against a grammar of its own and against the C library.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <sstream>
#include <string>
#include <string_view>

#include "helpers.h"
#include "number_text.h"

namespace {

void require(bool ok, const char* what, std::string_view input)
{
    if (ok)
        return;
    std::fprintf(stderr, "%s, for \"%.*s\"\n", what, static_cast<int>(input.size()), input.data());
    std::abort();
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// How far s follows the number form: 0 if it is no prefix of a number, 1 if it is a prefix of
// one but not a number, 2 if it is a number.
int form(std::string_view s)
{
    size_t i = 0;
    auto sign = [&] {
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
    };
    sign();
    bool digits = false, point = false;
    for (; i < s.size(); ++i) {
        if (is_digit(s[i]))
            digits = true;
        else if (s[i] == '.' && !point)
            point = true;
        else
            break;
    }
    if (i == s.size())
        return digits ? 2 : 1;
    if (!digits || (s[i] != 'e' && s[i] != 'E'))
        return 0;
    ++i;
    sign();
    const size_t first = i;
    for (; i < s.size(); ++i)
        if (!is_digit(s[i]))
            return 0;
    return i > first ? 2 : 1;
}

std::streamoff position(std::istringstream& in)
{
    return in.rdbuf()->pubseekoff(0, std::ios_base::cur, std::ios_base::in);
}

// Checks the writer on a value read: printf's text, and a reading of it close to the value.
void check_written(float v, std::string_view input)
{
    const std::string text = print(v);
    require(text == c_printf(v, "%.*g", 6), "printed unlike printf", input);
    const read_result back = read_float(text);
    require((back.state & std::ios_base::failbit) == 0, "printed text does not read", input);
    // Six digits are within 5e-6 of the value relative to it; reading them back adds half an ulp.
    const double value = std::fabs(double{v});
    const double back_value = std::fabs(double{float_of(back.bits)});
    const double error = std::fabs(double{float_of(back.bits)} - double{v});
    require(error <= 5e-6 * value + std::max(back_value * 0x1p-24, 0x1p-150),
            "printed text reads too far from the value", input);
    const std::string nine = print(v, [](std::ostream& out) { out << std::setprecision(9); });
    require(read_float(nine).bits == bits_of(v), "nine digits do not read back", input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::istringstream in(input);
    in.imbue(number_text::locale());
    for (int read = 0; read < 2; ++read) {
        const bool was_good = in.good();
        const auto start = static_cast<size_t>(position(in));
        float v = 42.0f;
        in >> v;
        const auto end = static_cast<size_t>(position(in));
        const bool failed = in.fail();
        require(std::isfinite(v), "stored a non-finite value", input);
        if (!was_good) {
            require(bits_of(v) == bits_of(42.0f) && end == start && failed,
                    "a failed stream read again", input);
            continue;
        }
        size_t first = start;
        while (first < end && is_space(input[first]))
            ++first;
        if (first == size) {
            require(bits_of(v) == bits_of(42.0f) && in.eof() && failed,
                    "white space to the end is not a failed read", input);
            continue;
        }
        const std::string taken = input.substr(first, end - first);
        require(form(taken) > 0, "took characters outside the form", input);
        require(end == size || form(taken + input[end]) == 0, "stopped where the form goes on",
                input);
        require(in.eof() == (end == size), "end of input and eofbit disagree", input);
        if (form(taken) < 2) {
            require(failed && bits_of(v) == 0, "an incomplete number is not a failure with 0",
                    input);
            continue;
        }
        const c_read expected = c_strtof(taken);
        require(bits_of(v) == expected.bits, "value differs from strtof", input);
        require(failed == expected.overflow, "failbit is not overflow", input);
        check_written(v, input);
    }
    return 0;
}
