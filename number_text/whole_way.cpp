// The whole-number way: a whole double's digits from its one or two words, or, from 2^128 up, as
// the column product of its significand with a power of two in decimal.
#include <cassert>

#include "decimal_powers_of_two.h"
#include "rounded_digits.h"
#include "ways.h"
#include "wide_product.h"

namespace number_text::detail {
namespace {

using u64 = std::uint64_t;

// A column of the product below is three products of chunks, each at most (10^19 - 1)^2, and the
// carry from the column before, that column over 10^19. While columns stay below 2^128, carries
// stay below 2^65, and the sum below (3 h + 5) × 2^64, h the high word of (10^19 - 1)^2: within
// 2^128, as this holds. A carry's high word is then 0 or 1.
static_assert(multiply(chunk_divisor.normalized - 1, chunk_divisor.normalized - 1).high <
              UINT64_MAX / 3 - 2);

// Writes the digits of x, a whole number from 2^128 up, into d, as put_chunks does. x is y ×
// 2^(step × k), y below 2^180: y's three chunks times the table's for 2^(step × k), a column of
// the product at a time, give the product's chunks, the last first.
[[gnu::noinline]] void put_large_whole(double_parts x, std::int64_t most, scientific_digits& d)
{
    namespace powers_of_two = decimal_powers_of_two;
    const auto place = static_cast<unsigned>(x.place);
    const unsigned r = place % powers_of_two::step;
    u64 y[3] = {};
    y[r / 64] = x.significand << r % 64;
    if (r % 64 != 0)
        y[r / 64 + 1] = x.significand >> (64 - r % 64);
    // y = (y2 × 2^64 + y1) × 2^64 + y0, y2 below 2^52, in chunks of 10^19, with three division
    // steps, each of a high word below 10^19: y's remainder from the top two limbs and then the
    // last, and the quotient's, q1 × 2^64 + q0 with q1 below 2^53, in one, what is left below
    // 2^55.
    assert(y[2] < chunk_divisor.normalized);
    const auto upper = chunk_divisor.divide(y[2], y[1]);
    const auto lower = chunk_divisor.divide(upper.remainder, y[0]);
    const auto rest = chunk_divisor.divide(upper.quotient, lower.quotient);
    const u64 low = lower.remainder;
    const u64 middle = rest.remainder;
    const u64 high = rest.quotient;
    const auto k = static_cast<int>(place / powers_of_two::step);
    assert(k < powers_of_two::count);
    const int n = powers_of_two::size(k);
    // The power's chunks, and the two 0 above them for the last columns.
    static_assert(powers_of_two::zeros_after == 2);
    const u64* const power = powers_of_two::of(k);
    // Column j of the product: low × power[j] + middle × power[j - 1] + high × power[j - 2], and
    // the carry from column j - 1.
    u64 before = 0, two_before = 0;  // power[j - 1] and power[j - 2]
    wide128 carry = {0, 0};
    u64 chunks[powers_of_two::size(powers_of_two::count - 1) + 3];  // of 19 (n + 3) digits at most
    for (int j = 0; j < n + 2; ++j) {
        const u64 p = power[j];
        wide128 column = add(add(multiply(low, p), multiply(middle, before)),
                             add(multiply(high, two_before), carry));
        two_before = before;
        before = p;
        // column = carry × 10^19 + chunk, the carry's high word 0 or 1.
        const bool over = column.high >= chunk_divisor.normalized;
        column.high -= over ? chunk_divisor.normalized : 0;
        const auto split = chunk_divisor.divide(column.high, column.low);
        chunks[j] = split.remainder;
        carry = {split.quotient, over ? 1U : 0U};
    }
    // y is below 10^57 and the power below 10^(19 n): the carry is the product's last chunk.
    assert(carry.high == 0);
    int count = n + 2;
    chunks[count++] = carry.low;
    while (chunks[count - 1] == 0)
        --count;
    put_chunks(chunks, count, 0, most, d);
}

}  // namespace

// The digits of x, a whole number: all of them, or, from 2^128 up, the first `most` or more,
// with whether any past those is not 0 in d.inexact.
[[gnu::noinline]] void whole_digits(double_parts x, int top, std::int64_t most,
                                    scientific_digits& d)
{
    if (top < 64) {
        const u64 n = x.place >= 0 ? x.significand << x.place : x.significand >> -x.place;
        set_all_digits(d, n, 0);
    } else if (top >= 128) {
        put_large_whole(x, most, d);
    } else {
        // The significand has at most 53 bits: x.place is 11 or more.
        const int p = x.place;
        put_wide128(p >= 64 ? wide128{0, x.significand << (p - 64)}
                            : wide128{x.significand << p, x.significand >> (64 - p)},
                    0, d);
    }
}

}  // namespace number_text::detail
