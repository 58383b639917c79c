// The steps every way of writing ends with: digits put into the decimal, rounded, ended.
#include "rounded_digits.h"

#include <algorithm>

#include "power_table.h"
#include "powers.h"

namespace number_text::detail {
namespace {

using u64 = std::uint64_t;

// Part of a chunk, out of line, so that a whole one's path saves no registers for it.
[[gnu::noinline]] void put_part_digits(u64 v, char* out, int n) { put_digits(v, out, n); }

}  // namespace

// The writing of digits for every way but the narrow way's %e and %g, which write theirs inline:
// one copy of it, out of line.
[[gnu::noinline]] void put_long_digits(u64 v, char* out, int n)
{
    static_assert(limb_digits == 19);
    if (n == limb_digits)  // a whole chunk, as most of the long ways' are
        put_nineteen_digits(v, out);
    else
        put_part_digits(v, out, n);
}

[[gnu::noinline]] void set_all_digits(scientific_digits& d, u64 n, std::int64_t place)
{
    set_digits<false>(d, n, decimal_digits(n), place);
}

[[gnu::noinline]] void put_chunks(const u64* chunks, int count, std::int64_t place,
                                  std::int64_t most, scientific_digits& d)
{
    // The first chunk's own digits, then whole chunks, inline, as most of the long ways' are.
    int i = count - 1;
    int written = decimal_digits(chunks[i]);  // in a local, which the call cannot change
    put_long_digits(chunks[i], d.digit, written);
    for (--i; i >= 0 && written < most; --i, written += limb_digits)
        put_nineteen_digits(chunks[i], d.digit + written);
    d.count = written;
    d.last_place = place + std::int64_t{i + 1} * limb_digits;  // the last written digit's
    for (; i >= 0 && !d.inexact; --i)
        d.inexact = chunks[i] != 0;
    drop_trailing_zeros(d);
}

// n is below 4 × 10^38: its first digit is 3 or less, and the rest split into two halves of 19
// at 10^19.
[[gnu::noinline]] void put_wide128(wide128 n, std::int64_t place, scientific_digits& d)
{
    if (n.high == 0) {
        set_all_digits(d, n.low, place);
        return;
    }
    constexpr wide128 ten_to_38 = multiply(powers<10, u64>::of(19), powers<10, u64>::of(19));
    static_assert(ten_to_38.high > UINT64_MAX / 4, "2^128 is below 4 × 10^38");
    int top = 0;
    for (; !below(n, ten_to_38); ++top)
        n = subtract(n, ten_to_38);
    // Now n < 10^38, whose high word is below 10^19: the quotient fits a word.
    const auto split = chunk_divisor.divide(n.high, n.low);
    d.count = 0;
    if (top != 0) {
        d.digit[d.count++] = static_cast<char>('0' + top);
        put_long_digits(split.quotient, d.digit + d.count, limb_digits);
        d.count += limb_digits;
    } else {
        d.count = decimal_digits(split.quotient);
        put_long_digits(split.quotient, d.digit, d.count);
    }
    put_long_digits(split.remainder, d.digit + d.count, limb_digits);
    d.count += limb_digits;
    d.last_place = place;
    drop_trailing_zeros(d);
}

bool round_rest(double_parts x, std::int64_t scale, u64 high, u64 error, scientific_digits& d)
{
    const u64 half = u64{1} << 63;
    bool up = false;
    if (high > half)  // above the midpoint
        up = true;
    else if (high + error < half)  // below it
        up = false;
    else if (is_tie(x, scale))  // on it
        up = (d.digit[d.count - 1] - '0') % 2 != 0;
    else  // on it or near it, not a tie: either side
        return false;
    end_digits(d, d.count - 1 - scale, up);
    return true;
}

void round_digits(scientific_digits& d, std::int64_t keep)
{
    if (keep >= d.count)
        return;
    std::int64_t first = d.first_place();
    bool up = false;
    if (keep >= 0) {
        const char next = d.digit[keep];
        const bool odd = keep > 0 && (d.digit[keep - 1] - '0') % 2 != 0;
        up = next > '5' || (next == '5' && (keep + 1 < d.count || d.inexact || odd));
    }
    d.count = static_cast<int>(std::max<std::int64_t>(keep, 0));
    d.inexact = false;
    end_digits(d, first, up);
}

// Whether x × 10^scale is a midpoint between integers: twice it an odd integer. With x = odd ×
// 2^e, e the place of its last set bit, it is odd × 5^scale × 2^(e + scale): e + scale must be
// -1 and, for a negative scale, 5^-scale must divide odd, which past 5^27 > 2^53 it cannot. The
// test is exact for every x and scale, and so asks nothing of the callers' error windows. Both
// branches are met: the narrow way meets only a negative scale here, since it decides an exact
// power before and a tie at a scale past 27 would be above 10^18; the wide way meets scales of
// 0 or more, as in 0x1.fffffffffffffp+46 at 20 digits, a tie at 10^5 reached through the
// inexact 10^-13.
bool is_tie(double_parts x, std::int64_t scale)
{
    const int twos = trailing_zeros(x.significand);
    if (x.place + twos + scale != -1)
        return false;
    return scale >= 0 ||
           (-scale <= largest_exact_power &&
            (x.significand >> twos) % powers<5, u64>::of(static_cast<int>(-scale)) == 0);
}

}  // namespace number_text::detail
