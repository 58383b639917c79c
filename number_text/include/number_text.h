// number_text: reading and writing numbers as text, identically on every C++ library.
//
// Reading a float (std::num_get<char>, the float overload only):
//   number   = [sign] (digits ["." [digits]] | "." digits) [exponent]
//   exponent = ("e" | "E") [sign] digits
// Exactly the characters of that form are taken, and the first one that cannot continue it is
// left unread. White-space skipping, and refusing to read from a failed or ended stream, are the
// istream sentry's, as always. The value is the nearest float, ties to even. The text fails
// (failbit, value 0) when it is not a whole number: nothing, a lone sign or ".", or "1e", "1e+".
// A magnitude that rounds beyond the largest finite float stores that float with the input's
// sign and sets failbit; one just above it that rounds to it does not fail, and one too small
// to represent rounds to the nearest subnormal or signed zero and does not fail. eofbit is set
// when the input ends at or inside the number. No hexadecimal, no "inf" or "nan", no grouping:
// the punctuation is the classic locale's.
//
// Writing a double (std::num_put<char>, which also writes every float): exactly what printf's
// %g, %f or %e gives for the stream's flags and precision, rounded from the exact binary value
// ties to even, except that an exponent has at least the digits the locale was made with: three
// (1e+006) unless two (1e+06) are asked for. Width, fill, adjustment, showpos, showpoint and
// uppercase act as the standard says; hexfloat is left to the library. Infinity and NaN are "inf"
// and "nan", or "INF" and "NAN" with uppercase in every notation, fixed too (printf's %F, as LWG
// 4084 has it). The decimal point is '.', with no grouping.
//
// Other types, long double among them, are read and written as the C++ library does.
//
// Neither direction allocates, and both take constant memory and linear time whatever the length
// of the text. Neither depends on any global state: not the C locale, the global C++ locale nor
// the environment. The caller chooses the exponent digits; scambio's console reads them from
// PRINTF_EXPONENT_DIGITS, once, and the library never does.
#ifndef NUMBER_TEXT_H
#define NUMBER_TEXT_H

#include <locale>

namespace number_text {

// The least number of digits a written exponent has: one of the two the writer supports.
class exponent_digits {
public:
    static const exponent_digits two;
    static const exponent_digits three;

    constexpr int count() const { return count_; }

private:
    constexpr explicit exponent_digits(int count) : count_(count) {}

    int count_;
};

inline constexpr exponent_digits exponent_digits::two{2};
inline constexpr exponent_digits exponent_digits::three{3};

// The classic locale, with this library's reading and writing of numbers. There is one such
// locale for each width, made at its first call.
std::locale locale(exponent_digits least = exponent_digits::three);

}  // namespace number_text

#endif
