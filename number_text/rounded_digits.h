// Internal: what every way of writing does with the digits it finds: puts them into the decimal
// it writes, rounds them, ends them without trailing zeros, and decides ties in closed form.
#ifndef NUMBER_TEXT_ROUNDED_DIGITS_H
#define NUMBER_TEXT_ROUNDED_DIGITS_H

#include <cstddef>
#include <cstdint>

#include "binary_format.h"
#include "fixed_integer.h"
#include "machine_integers.h"
#include "powers.h"
#include "wide_product.h"
#include "writing.h"

namespace number_text::detail {

using double_parts = binary_format<double>::parts;

// Writes v, below 10^n, as n decimal digits into out, leading zeros too: for every way but the
// narrow way's %e and %g.
void put_long_digits(std::uint64_t v, char* out, int n);

// d = n × 10^place, n not 0 and of `count` digits, without its trailing zeros. The narrow way's %e
// and %g write the digits inline, 32 bits at a time where they fit; the others through
// put_long_digits.
template <bool inline_digits>
[[gnu::always_inline]] inline void set_digits(scientific_digits& d, std::uint64_t n, int count,
                                              std::int64_t place)
{
    for (; n % 10 == 0; n /= 10, ++place)
        --count;
    d.count = count;
    d.last_place = place;
    if constexpr (!inline_digits)
        put_long_digits(n, d.digit, count);
    else if (n <= UINT32_MAX)  // as most are: 32-bit divisions are the cheaper
        put_digits(static_cast<std::uint32_t>(n), d.digit, count);
    else
        put_digits(n, d.digit, count);
}

// d = n × 10^place, n not 0, through put_long_digits.
void set_all_digits(scientific_digits& d, std::uint64_t n, std::int64_t place);

// Writes the digits of the integer whose chunks of limb_digits digits are chunks[0, count), the
// last first and not 0, times 10^place, into d: the first `most` of them or more, and whether
// any past those is not 0 joins d.inexact.
void put_chunks(const std::uint64_t* chunks, int count, std::int64_t place, std::int64_t most,
                scientific_digits& d);

// 10^19, at which the ways cut a long integer into chunks of limb_digits digits.
inline constexpr divisor chunk_divisor{powers<10, std::uint64_t>::of(limb_digits)};

// Writes the digits of n × 10^place, n not 0 and below 2^128, into d.
void put_wide128(wide128 n, std::int64_t place, scientific_digits& d);

// Adds one unit of d's last digit, whose first stands at `first`: a carry through its trailing
// nines, and where all are nines, 1 at the next place up. Returns the first digit's place.
inline std::int64_t round_up(scientific_digits& d, std::int64_t first)
{
    while (d.count > 0 && d.digit[d.count - 1] == '9')
        --d.count;
    if (d.count == 0) {
        d.digit[d.count++] = '1';
        return first + 1;
    }
    ++d.digit[d.count - 1];
    return first;
}

// Drops d's trailing zero digits, keeping its first place.
inline void drop_trailing_zeros(scientific_digits& d)
{
    const std::int64_t first = d.first_place();
    while (d.count > 0 && d.digit[d.count - 1] == '0')
        --d.count;
    d.last_place = first - (d.count - 1);
}

// Ends d, whose first digit stands at `first`: one unit of its last digit added where `up`, and
// its trailing zeros dropped. Inline, in each way's own tail.
inline void end_digits(scientific_digits& d, std::int64_t first, bool up)
{
    if (up)
        first = round_up(d, first);
    d.last_place = first - (d.count - 1);
    drop_trailing_zeros(d);
}

// Whether x × 10^scale is a midpoint between integers.
bool is_tie(double_parts x, std::int64_t scale);

// Writes a long way's whole part, 1 to 19, the value's first digit or two, as d's first digits.
inline void put_whole(std::uint64_t whole, scientific_digits& d)
{
    d.count = 0;
    if (whole >= 10)  // below 20
        d.digit[d.count++] = '1';
    d.digit[d.count++] = static_cast<char>('0' + (whole >= 10 ? whole - 10 : whole));
}

// The bits of the wide and deep ways' error bound past n digits of the fraction, t the whole
// part's bits in the product's top word, at most max_whole_bits, as each way asserts: see
// put_fraction_digits. The ways' limits are derived from it.
inline constexpr int max_whole_bits = 6;
constexpr int fraction_error_bits(int t, int n) { return t + 3 + floor_log2_pow10(n); }

// The wide and deep ways' digits: the whole part's, then n more, each product of the fraction f,
// in units of 2^-(64 size), with 10^c giving the next c, exactly, as it carries them out of the
// top. The value's fraction lies above f by less than 4 × 2^t units, t the whole part's bits,
// and so, past the last digit, in [f, f + 2^(t + 2) × 10^n), below f + 2^error_bits: in units of
// f's top word, below that word + 1 + the error returned.
template <std::size_t size>
[[gnu::always_inline]] inline std::uint64_t put_fraction_digits(std::uint64_t whole, words<size>& f,
                                                                int t, int n, scientific_digits& d)
{
    put_whole(whole, d);
    using ten = powers<10, std::uint64_t>;
    char* out = d.digit + d.count;  // in a local, which the calls cannot change
    int left = n;
    for (; left >= limb_digits; left -= limb_digits, out += limb_digits)
        put_long_digits(multiply_words(ten::of(limb_digits), f), out, limb_digits);
    if (left > 0) {  // in one product, which each caller inlines
        const std::uint64_t digits = multiply_words(ten::of(left), f);
        if (left == 1)  // as the last of %.20e's mostly is: without the call
            *out = static_cast<char>('0' + digits);
        else
            put_long_digits(digits, out, left);
        out += left;
    }
    d.count = static_cast<int>(out - d.digit);
    constexpr int top_word_place = 64 * (static_cast<int>(size) - 1);
    const int error_bits = fraction_error_bits(t, n);
    return error_bits <= top_word_place ? 1 : std::uint64_t{1} << (error_bits - top_word_place);
}

// Rounds the long ways' digits in d, the last at place -scale, by the value's rest past them, of
// which `high` is the first word, in units of 2^-64 of the last digit's, and which lies below
// the value's by less than 1 + error of those units: up above the midpoint, down where the error
// leaves it below, to even where x × 10^scale is a tie; undecided where the midpoint lies within
// the error and is not the value. A rest whose first word is the midpoint's, 2^63, and which has
// a bit set below it, comes as high = 2^63 + 1, above the midpoint. In six arguments, all in
// registers, so that the ways end in a jump to it.
bool round_rest(double_parts x, std::int64_t scale, std::uint64_t high, std::uint64_t error,
                scientific_digits& d);

}  // namespace number_text::detail

#endif
