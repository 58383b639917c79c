// number_text: reading and writing numbers as text, identically on every C++ library.
//
// Reading a float (std::num_get<char>, the float overload only):
//   number   = [sign] (digits ["." [digits]] | "." digits) [exponent]
//   exponent = ("e" | "E") [sign] digits
// Exactly the characters of that form are taken, and the first one that cannot continue it is
// left unread. White-space skipping, and refusing to read from a failed or ended stream, are the
// istream sentry's, as always. The value is the nearest float, ties to even. The text fails
// (failbit, value 0) when it is not a whole number: nothing, a lone sign or ".", or "1e", "1e+".
// A magnitude beyond the largest finite float stores that float with the input's sign and sets
// failbit; one too small to represent rounds to the nearest subnormal or signed zero and does not
// fail. eofbit is set when the input ends at or inside the number. No hexadecimal, no "inf" or
// "nan", no grouping: the punctuation is the classic locale's.
//
// Writing a double (std::num_put<char>, which also writes every float): exactly what printf's
// %g, %f or %e gives for the stream's flags and precision, rounded from the exact binary value
// ties to even, except that an exponent has at least three digits (1e+006), or at least two when
// PRINTF_EXPONENT_DIGITS, read at each such print, begins with 0, 1 or 2. Width, fill,
// adjustment, showpos, showpoint and uppercase act as the standard says; hexfloat is left to the
// library. Infinity and NaN are "inf" and "nan", or "INF" and "NAN" with uppercase in every
// notation, fixed too (printf's %F, as LWG 4084 has it). The decimal point is '.', with no
// grouping.
//
// Neither direction allocates, and both take constant memory and linear time whatever the length
// of the text. Neither depends on the C locale or the environment's locale.
#ifndef NUMBER_TEXT_H
#define NUMBER_TEXT_H

#include <locale>

namespace number_text {

// The classic locale, with this library's reading and writing of numbers.
std::locale locale();

}  // namespace number_text

#endif
