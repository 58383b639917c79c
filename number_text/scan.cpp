// Scanning: text to decimal, by the grammar in number_text.h, one pass, constant memory.
#include "decimal.h"

namespace number_text::detail {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Takes c if it is the next character.
bool take(input& in, input end, char c)
{
    if (in == end || *in != c)
        return false;
    ++in;
    return true;
}

void take_sign(input& in, input end, bool& negative)
{
    if (take(in, end, '-'))
        negative = true;
    else
        take(in, end, '+');
}

// Adds one digit of the significand; `fraction` says whether it stands after the point.
void add_digit(decimal& d, char c, bool fraction)
{
    if (d.count == 0 && c == '0') {
        d.exponent -= fraction;
    } else if (d.count < max_digits) {
        d.digit[d.count++] = static_cast<unsigned char>(c - '0');
        d.exponent -= fraction;
    } else {
        d.inexact |= c != '0';
        d.exponent += !fraction;
    }
}

// Takes a run of significand digits; returns whether there was at least one.
bool take_digits(input& in, input end, decimal& d, bool fraction)
{
    bool any = false;
    for (; in != end && is_digit(*in); ++in) {
        add_digit(d, *in, fraction);
        any = true;
    }
    return any;
}

// Takes the digits of an exponent into e, saturating at exponent_cap.
bool take_exponent_digits(input& in, input end, std::int64_t& e)
{
    bool any = false;
    for (; in != end && is_digit(*in); ++in) {
        if (e < exponent_cap)
            e = e * 10 + (*in - '0');
        any = true;
    }
    return any;
}

}  // namespace

bool scan(input& in, input end, decimal& d)
{
    take_sign(in, end, d.negative);
    bool digits = take_digits(in, end, d, false);
    if (take(in, end, '.'))
        digits |= take_digits(in, end, d, true);
    if (!digits)
        return false;
    if (!take(in, end, 'e') && !take(in, end, 'E'))
        return true;
    bool negative = false;
    take_sign(in, end, negative);
    std::int64_t e = 0;
    if (!take_exponent_digits(in, end, e))
        return false;
    d.exponent += negative ? -e : e;
    return true;
}

}  // namespace number_text::detail
