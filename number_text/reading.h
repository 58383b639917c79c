// Internal: reading, text to decimal to float.
#ifndef NUMBER_TEXT_READING_H
#define NUMBER_TEXT_READING_H

#include <cstdint>
#include <iterator>
#include <streambuf>

#include "binary_format.h"
#include "decimal.h"
#include "powers.h"

namespace number_text::detail {

// The significant digits a scanned decimal keeps: past a float's midpoint digits, only whether
// one is not zero matters.
inline constexpr int kept_digits = binary_format<float>::midpoint_digits;
static_assert(kept_digits == 113, "as many as (2^25 - 1) × 5^150 has");
using scanned_decimal = decimal<kept_digits>;

// The digits that scanning also gathers into a 64-bit integer, for the fast conversion: as many
// as any 64-bit integer has.
inline constexpr int significand_digits = powers<10, std::uint64_t>::largest;
static_assert(significand_digits == 19 && significand_digits <= kept_digits);

// The bound on a text's length that the exponent arithmetic rests on: a digit count, and so the
// place that digits alone give the last one, lies within ±max_text_length. It is 64 PiB.
inline constexpr std::int64_t max_text_length = std::int64_t{1} << 56;

// An explicit exponent stops growing once it reaches exponent_cap. Digits move a capped exponent
// by less than max_text_length, so it stays beyond every decimal place a float's digits can take
// (none beyond ±149, the least subnormal's last), on the same side; and it cannot overflow.
inline constexpr std::int64_t exponent_cap = 100'000'000'000'000'000;
static_assert(exponent_cap - max_text_length - kept_digits > -binary_format<float>::least_place,
              "a capped exponent stays out of range");
static_assert(exponent_cap * 10 + 9 <= INT64_MAX - max_text_length - kept_digits,
              "and the places added to it never overflow");

using input = std::istreambuf_iterator<char>;

struct scan_result {
    bool whole;  // the prefix taken is a complete number
    bool ended;  // the stream ended at or inside it
};

// Takes from `in`, up to the end of its stream, the longest prefix of the number grammar and
// stores what it says in `d`; `in` is left on the first character not taken.
scan_result scan(input& in, scanned_decimal& d);

// The float nearest to `d`, ties to even: ±infinity when its magnitude rounds beyond the largest
// finite float, a subnormal or a signed zero when it is that small.
float to_float(const scanned_decimal& d);

// The two ways to_float takes. The fast one decides most decimals from their significand in
// 64-bit integer arithmetic, and says whether it did; the exact one decides every decimal.
bool fast_to_float(const scanned_decimal& d, float& f);
float exact_to_float(const scanned_decimal& d);

}  // namespace number_text::detail

#endif
