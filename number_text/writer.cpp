// The double writer: a num_put facet that lays out exact digits as printf's %g, %f and %e do.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ios>
#include <iterator>

#include "facets.h"
#include "machine_integers.h"
#include "writing.h"

namespace number_text::detail {
namespace {

using std::ios_base;

using format = binary_format<double>;

// A double's decimal exponent lies from -324, the place of the least subnormal's first digit, to
// 308, the largest finite's: it has two digits, as printf writes at least, or three.
constexpr int max_exponent_digits = 3;
static_assert(log10_of_2.times(-format::least_place) < 1000 &&
              format::limits::max_exponent10 < 1000);
static_assert(exponent_digits::two.count() >= 2 &&
              exponent_digits::three.count() <= max_exponent_digits);

class sink {
public:
    explicit sink(std::ostreambuf_iterator<char> out) : out_(out) {}

    void put(char c)
    {
        *out_ = c;
        ++out_;
    }

    void repeat(char c, std::int64_t n)
    {
        for (; n > 0; --n)
            put(c);
    }

    void put(const char* first, const char* last)
    {
        for (; first != last; ++first)
            put(*first);
    }

    std::ostreambuf_iterator<char> out() const { return out_; }

private:
    std::ostreambuf_iterator<char> out_;
};

// printf's %f or %e rendering of a value, sign apart, from its rounded digits. inf and nan are
// laid out as three "digits" up to the units, with no point, so that every value takes one
// layout and one padding.
struct rendering {
    const scientific_digits& d;
    std::int64_t first_place;  // d's, once it is rounded
    bool scientific;
    std::int64_t fraction;  // digits after the point
    bool point;
    char exponent_marker;  // 'e' or 'E'
    int exponent_digits;   // written, at least the locale's least

    std::int64_t size() const
    {
        if (!scientific)
            return std::max<std::int64_t>(first_place, 0) + 1 + point + fraction;
        return 1 + point + fraction + 2 + exponent_digits;
    }

    void write(sink& out) const
    {
        const std::int64_t first = scientific ? 0 : first_place;  // the digit before the point
        if (first < 0) {
            out.put('0');
        } else if (first < d.count) {  // d's digits alone, as for %e and most of %g
            for (std::int64_t i = 0; i <= first; ++i)
                out.put(d.digit[i]);
        } else {  // all of d's, then zeros up to the units, as for a large %f
            out.put(d.digit, d.digit + d.count);
            out.repeat('0', first + 1 - d.count);
        }
        if (point)
            out.put('.');
        // The digits after the point, up to the last one d has: zeros while they stand before
        // d's first, then d's own.
        const std::int64_t shown = std::clamp<std::int64_t>(d.count - 1 - first, 0, fraction);
        const std::int64_t zeros = std::clamp<std::int64_t>(-(first + 1), 0, shown);
        out.repeat('0', zeros);
        for (std::int64_t i = first + 1 + zeros; i <= first + shown; ++i)
            out.put(d.digit[i]);
        out.repeat('0', fraction - shown);
        if (scientific)
            write_exponent(out);
    }

    void write_exponent(sink& out) const
    {
        out.put(exponent_marker);
        out.put(first_place < 0 ? '-' : '+');
        const auto x = static_cast<std::size_t>(std::abs(first_place));
        if (exponent_digits == max_exponent_digits)
            out.put(static_cast<char>('0' + x / 100));
        out.put(digit_pairs[x % 100 * 2]);
        out.put(digit_pairs[x % 100 * 2 + 1]);
    }
};

class writer final : public std::num_put<char> {
public:
    explicit writer(exponent_digits least) : least_(least) {}

protected:
    using std::num_put<char>::do_put;

    iter_type do_put(iter_type out, ios_base& str, char fill, double v) const override
    {
        const ios_base::fmtflags flags = str.flags();
        const ios_base::fmtflags floatfield = flags & ios_base::floatfield;
        if (floatfield == (ios_base::fixed | ios_base::scientific))
            return std::num_put<char>::do_put(out, str, fill, v);

        const bool upper = (flags & ios_base::uppercase) != 0;
        const char sign = std::signbit(v) ? '-' : (flags & ios_base::showpos) != 0 ? '+' : '\0';
        const std::int64_t width = str.width();
        str.width(0);

        // A negative precision means the default, as for printf; a huge one is cut to printf's int.
        const std::streamsize asked = str.precision();
        const std::int64_t precision = asked < 0 ? 6 : std::min<std::streamsize>(asked, INT_MAX);
        scientific_digits d;
        const rendering text =
            std::isfinite(v) ? layout(v, d, flags, precision) : word(std::isinf(v), upper, d);
        // The size matters only to a width: without one there is no fill.
        const std::int64_t size = width > 0 ? text.size() : 0;
        return pad(out, str, fill, width, sign, size, [&](sink& s) { text.write(s); });
    }

private:
    // Takes into d the digits of v that printf's %f, %e or %g keeps for these flags and
    // precision, rounded, and lays them out.
    rendering layout(double v, scientific_digits& d, ios_base::fmtflags flags,
                     std::int64_t precision) const
    {
        const ios_base::fmtflags floatfield = flags & ios_base::floatfield;
        const bool showpoint = (flags & ios_base::showpoint) != 0;
        const char marker = (flags & ios_base::uppercase) != 0 ? 'E' : 'e';
        rendering text{d, 0, floatfield == ios_base::scientific, precision, false, marker, 0};
        const std::int64_t p = std::max<std::int64_t>(precision, 1);  // %g's significant digits
        rounding to{false, p};
        if (floatfield == ios_base::fixed)
            to = {true, precision};
        else if (floatfield == ios_base::scientific)
            to.digits = precision + 1;
        if (!fast_digits(v, to, d))
            exact_digits(v, to, d);
        const std::int64_t first = text.first_place = d.first_place();
        if (floatfield != ios_base::fixed && floatfield != ios_base::scientific) {
            text.scientific = first < -4 || first >= p;
            text.fraction = text.scientific ? p - 1 : p - 1 - first;
            if (!showpoint) {
                const std::int64_t significant = d.count - 1 - (text.scientific ? 0 : first);
                text.fraction = std::clamp<std::int64_t>(significant, 0, text.fraction);
            }
        }
        text.point = text.fraction > 0 || showpoint;
        if (text.scientific)
            text.exponent_digits =
                std::max(least_.count(), std::abs(first) >= 100 ? max_exponent_digits : 2);
        return text;
    }

    // "inf" or "nan", in upper case where asked.
    [[gnu::cold]] static rendering word(bool inf, bool upper, scientific_digits& d)
    {
        std::memcpy(d.digit, inf ? (upper ? "INF" : "inf") : (upper ? "NAN" : "nan"), 3);
        d.count = 3;
        return {d, 2, false, 0, false, 'e', 0};
    }

    // Writes sign and body with the fill the stream's width and adjustment ask for.
    template <class Body>
    static iter_type pad(iter_type out, const ios_base& str, char fill, std::int64_t width,
                         char sign, std::int64_t body_size, Body body)
    {
        const ios_base::fmtflags adjust = str.flags() & ios_base::adjustfield;
        const std::int64_t padding = width - (sign != '\0') - body_size;
        sink s(out);
        if (adjust != ios_base::left && adjust != ios_base::internal)
            s.repeat(fill, padding);
        if (sign != '\0')
            s.put(sign);
        if (adjust == ios_base::internal)
            s.repeat(fill, padding);
        body(s);
        if (adjust == ios_base::left)
            s.repeat(fill, padding);
        return s.out();
    }

    const exponent_digits least_;
};

}  // namespace

std::num_put<char>* new_writer(exponent_digits least) { return new writer(least); }

}  // namespace number_text::detail
