// Scanning: text to decimal, by the grammar in number_text.h, one pass, constant memory.
//
// Each step looks at a character once and tests for the end once, on a local copy of the
// iterator that the compiler keeps in registers: that is most of the cost per character.
#include "reading.h"

namespace number_text::detail {
namespace {

constexpr int end_of_text = -1;

// The character `in` stands on, or end_of_text.
[[gnu::always_inline]] inline int look(const input& in)
{
    return in == input() ? end_of_text : static_cast<unsigned char>(*in);
}

[[gnu::always_inline]] inline int advance(input& in)
{
    ++in;
    return look(in);
}

bool is_digit(int c) { return static_cast<unsigned>(c - '0') < 10; }

// Where a run of significand digits stands: before the point, or after it.
enum class run { whole, fraction };

// Takes characters while pred(c) holds, and says how many in `count`. Out of line, and the
// iterator in and out by value, so that each such loop over a long text keeps it in registers:
// inlined, the loop reloaded it at each character.
template <class Pred>
[[gnu::noinline]] input take_while(input in, Pred pred, std::int64_t& count)
{
    std::int64_t n = 0;
    for (; in != input() && pred(*in); ++in)
        ++n;
    count = n;
    return in;
}

constexpr auto is_zero = [](char c) { return c == '0'; };
constexpr auto any_digit = [](char c) { return is_digit(c); };

// The digits of a run past the first significand_digits significant ones, from c, the digit
// `in` stands on: kept up to kept_digits; past those only their count matters, and whether one
// is not zero: once one is, the rest need only counting. Seldom reached, so kept apart from the
// short numbers' path.
template <run where>
[[gnu::noinline]] input take_long_run(input in, int c, scanned_decimal& d)
{
    int n = d.count;
    for (; n < kept_digits && is_digit(c); c = advance(in))
        d.digit[n++] = static_cast<char>(c);
    std::int64_t zeros = 0, rest = 0;
    in = take_while(in, is_zero, zeros);
    if (is_digit(look(in))) {
        d.inexact = true;
        in = take_while(in, any_digit, rest);
    }
    d.last_place += where == run::fraction ? -(n - d.count) : zeros + rest;
    d.count = n;
    return in;
}

// Takes a run of significand digits into d, from c, the character `in` stands on; returns the
// character after them.
template <run where>
int take_digits(input& in, int c, scanned_decimal& d)
{
    if (d.count == 0 && c == '0') {  // zeros before the first significant digit
        // The first here, as in 0.5; a run of them out of line.
        std::int64_t more = 0;
        c = advance(in);
        if (c == '0') {
            in = take_while(in, is_zero, more);
            c = look(in);
        }
        if (where == run::fraction)
            d.last_place -= 1 + more;
    }
    int n = d.count;
    std::uint64_t significand = d.significand;
    for (; n < significand_digits && is_digit(c); c = advance(in)) {
        significand = significand * 10 + static_cast<unsigned>(c - '0');
        d.digit[n++] = static_cast<char>(c);
    }
    if (where == run::fraction)
        d.last_place -= n - d.count;
    d.count = n;
    d.significand = significand;
    if (is_digit(c)) {
        in = take_long_run<where>(in, c, d);
        c = look(in);
    }
    return c;
}

}  // namespace

scan_result scan(input& in, scanned_decimal& d)
{
    input it = in;
    int c = look(it);
    if (c == '+' || c == '-') {
        d.negative = c == '-';
        c = advance(it);
    }
    bool any = is_digit(c);
    c = take_digits<run::whole>(it, c, d);
    if (c == '.') {
        c = advance(it);
        any |= is_digit(c);
        c = take_digits<run::fraction>(it, c, d);
    }
    bool whole = any;
    if (any && (c == 'e' || c == 'E')) {
        c = advance(it);
        bool negative = false;
        if (c == '+' || c == '-') {
            negative = c == '-';
            c = advance(it);
        }
        whole = is_digit(c);
        std::int64_t exponent = 0;  // stops growing at exponent_cap
        for (; is_digit(c); c = advance(it))
            if (exponent < exponent_cap)
                exponent = exponent * 10 + (c - '0');
        d.last_place += negative ? -exponent : exponent;
    }
    in = it;
    return {whole, c == end_of_text};
}

}  // namespace number_text::detail
