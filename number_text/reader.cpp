// The float reader: a num_get facet over the scanner and the conversion.
#include <cmath>
#include <ios>
#include <limits>

#include "facets.h"
#include "reading.h"

namespace number_text::detail {
namespace {

using std::ios_base;

class reader final : public std::num_get<char> {
protected:
    using std::num_get<char>::do_get;

    iter_type do_get(iter_type in, iter_type /*end*/, ios_base& /*str*/, ios_base::iostate& err,
                     float& v) const override
    {
        // istream passes the end-of-stream iterator as `end`, and reading stops there.
        scanned_decimal d;
        const scan_result scanned = scan(in, d);
        float f = scanned.whole ? to_float(d) : 0.0f;
        err = scanned.whole ? ios_base::goodbit : ios_base::failbit;
        if (std::isinf(f)) {
            f = std::copysign(std::numeric_limits<float>::max(), f);
            err = ios_base::failbit;
        }
        if (scanned.ended)
            err |= ios_base::eofbit;
        v = f;
        return in;
    }
};

}  // namespace

std::num_get<char>* new_reader() { return new reader; }

}  // namespace number_text::detail
