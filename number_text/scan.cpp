// Scanning: text to decimal, by the grammar in number_text.h, one pass, constant memory.
//
// Iterators go in and come back by value, as in the standard algorithms, so that each loop
// works on a local copy the compiler keeps in registers: that is most of the cost per character
// of a long number.
#include "decimal.h"

namespace number_text::detail {
namespace {

// Predicates as function objects, so that each loop over characters is compiled with its own.
constexpr auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
constexpr auto is_zero = [](char c) { return c == '0'; };

bool at_end(const input& in) { return in == input(); }

// Takes the next character if it is one of `set`, and says which in `taken` ('\0' if none).
input take_one_of(input in, const char* set, char& taken)
{
    taken = '\0';
    if (at_end(in))
        return in;
    for (const char c = *in; *set != '\0'; ++set)
        if (c == *set) {
            taken = c;
            return ++in;
        }
    return in;
}

// Takes characters while pred(c) holds, and says how many in `count`. Kept out of line, so that
// each such loop keeps the iterator in registers: inlined, the digit loop reloaded it each time.
template <class Pred>
[[gnu::noinline]] input take_while(input in, Pred pred, std::int64_t& count)
{
    std::int64_t n = 0;
    for (; !at_end(in) && pred(*in); ++in)
        ++n;
    count = n;
    return in;
}

// Where a run of significand digits stands: before the point, or after it.
enum class run { whole, fraction };

// Takes a run of significand digits into d; `any` says whether there was at least one.
input take_digits(input in, scanned_decimal& d, run where, bool& any)
{
    std::int64_t leading = 0;  // zeros before the first significant digit
    if (d.count == 0)
        in = take_while(in, is_zero, leading);
    std::int64_t kept = 0;
    for (; d.count < max_digits && !at_end(in) && is_digit(*in); ++in, ++kept)
        d.digit[d.count++] = *in;
    // Past the kept digits only their count matters, and whether one is not zero: once one is,
    // the rest need only counting.
    std::int64_t zeros = 0, rest = 0;
    in = take_while(in, is_zero, zeros);
    if (!at_end(in) && is_digit(*in)) {
        d.inexact = true;
        in = take_while(in, is_digit, rest);
    }
    d.last_place += where == run::fraction ? -(leading + kept) : zeros + rest;
    any = leading + kept + zeros + rest > 0;
    return in;
}

// Takes the digits of an exponent into e, which stops growing at exponent_cap.
input take_exponent_digits(input in, std::int64_t& e, bool& any)
{
    std::int64_t value = 0, count = 0;
    for (; !at_end(in) && is_digit(*in); ++in, ++count)
        if (value < exponent_cap)
            value = value * 10 + (*in - '0');
    e = value;
    any = count > 0;
    return in;
}

}  // namespace

bool scan(input& in, scanned_decimal& d)
{
    char sign = '\0', point = '\0', marker = '\0';
    bool whole_digits = false, fraction_digits = false;
    in = take_one_of(in, "+-", sign);
    d.negative = sign == '-';
    in = take_digits(in, d, run::whole, whole_digits);
    in = take_one_of(in, ".", point);
    if (point != '\0')
        in = take_digits(in, d, run::fraction, fraction_digits);
    if (!whole_digits && !fraction_digits)
        return false;

    in = take_one_of(in, "eE", marker);
    if (marker == '\0')
        return true;
    char exponent_sign = '\0';
    bool exponent_digits = false;
    std::int64_t exponent = 0;
    in = take_one_of(in, "+-", exponent_sign);
    in = take_exponent_digits(in, exponent, exponent_digits);
    d.last_place += exponent_sign == '-' ? -exponent : exponent;
    return exponent_digits;
}

}  // namespace number_text::detail
