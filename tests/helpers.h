// What the tests compare: our reading and writing through string streams, and the C library's.
#ifndef SCAMBIO_TESTS_HELPERS_H
#define SCAMBIO_TESTS_HELPERS_H

#include <cstdint>
#include <functional>
#include <ios>
#include <ostream>
#include <random>
#include <string>

#include "number_text.h"

std::uint32_t bits_of(float f);
float float_of(std::uint32_t bits);
double double_of(std::uint64_t bits);

// A double of random bits, finite: every binade as often as any other, subnormals too.
double random_double(std::mt19937_64& random);

struct read_result {
    std::uint32_t bits;  // of the float after the read, which held 42 before it
    std::ios_base::iostate state;
    std::string rest;  // what is left unread
};

// Reads one float from `text` through a string stream with number_text's locale.
read_result read_float(const std::string& text);

// Writes `v` to a string stream with number_text's locale for `least` exponent digits, after
// `setup` on the stream.
std::string print(double v, const std::function<void(std::ostream&)>& setup = {},
                  number_text::exponent_digits least = number_text::exponent_digits::three);

// The C library's snprintf of `v` with `conversion` (taking a precision, as "%.*g"), its
// exponent widened to at least three digits.
std::string c_printf(double v, const char* conversion, int precision);

struct c_read {
    std::uint32_t bits;  // the largest finite float, with the sign, where strtof overflows
    bool overflow;
};

// The C library's strtof of the whole of `text`.
c_read c_strtof(const std::string& text);

inline constexpr std::uint32_t sign_bit = 0x80000000;
inline constexpr std::uint32_t max_finite_bits = 0x7F7FFFFF;
inline constexpr std::uint32_t infinity_bits = 0x7F800000;

#endif
