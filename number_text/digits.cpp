// Which way writes a double's digits: the choice, in one place.
#include "narrow_way.h"
#include "short_way.h"
#include "ways.h"
#include "writing.h"

namespace number_text::detail {
namespace {

// The ways, cheapest first, each where it can decide: the first that does writes the digits,
// and where none does, the exact way does (exact_digits).
[[gnu::always_inline]] inline bool cheapest_way(double_parts x, int top, rounding to,
                                                scientific_digits& d)
{
    if (to.fixed) {
        // A value whose binade lies below 10^-(precision + 1) rounds to 0, from its place alone,
        // for a precision within floor_log2_pow10's range: past it the later ways find the 0.
        if (to.digits < floor_log2_pow10.range &&
            top + 1 <= floor_log2_pow10(static_cast<int>(-to.digits - 1)))
            return true;
        // A whole number has every digit kept: from its words, or from 2^128 up by a column
        // product with a power of two in decimal, at less cost than any power of ten.
        if (whole_number(x)) {
            whole_digits(x, top, written_digits, d);
            return true;
        }
        // A fraction times 10^precision in 64 bits, where that decides: most %f of most values.
        if (fixed_digits(x, to.digits, d))
            return true;
    } else if (to.digits <= max_narrow_digits && scientific_narrow_digits(x, top, to.digits, d)) {
        // Up to 17 digits from a 64-bit product: every %g the program writes, and most others.
        return true;
    } else if (whole_number(x) && floor_log10_pow2(top) + 2 <= to.digits) {
        // A whole number whose digits all lie among those kept, as 2^100's 31 do at %.120e:
        // every one, from its words or the column product, at less cost than a product with a
        // power of ten, which would leave nines past them to carry through.
        whole_digits(x, top, to.digits, d);
        return true;
    }
    // A fraction whose digits all end within those kept, as a float's do at 40 digits, from its
    // expansion in two words, where it fits them.
    const bool short_one = short_fraction(x, top, to);
    if (short_one && short_digits(x, to, d))
        return true;
    // Up to 54 digits past place k from a 192-bit product, where its error leaves the rounding
    // decided: %e and %g past those, as at 60 digits, are not asked to decline.
    if (wide_reaches(to) && wide_way(x, top, to, d))
        return true;
    // %e and %g to 127 digits past place k from a 320-bit or 448-bit product, where its error
    // leaves the rounding decided; but a short fraction, as 0.1 at 60 digits is, costs the
    // exact way less.
    return !short_one && deep_way(x, top, to, d);
}

}  // namespace

bool fast_digits(double v, rounding to, scientific_digits& d)
{
    return digits_by(v, to, d, cheapest_way);
}

}  // namespace number_text::detail
