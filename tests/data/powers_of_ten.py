#!/usr/bin/env python3
"""Writes powers_of_ten.txt, the powers of ten the number library multiplies by, from Python's
exact integers: for every q from -308 to 342, 10^q = (s + d) x 2^e with s its first bits,
truncated, and 0 <= d < 1, for 64 bits, 192 and 448. Run from this folder:
python3 powers_of_ten.py > powers_of_ten.txt"""

MIN_Q, MAX_Q = -308, 342


def first_bits(q, n):
    """s, e and whether d is 0, for s of n bits."""
    num, den = (10**q, 1) if q >= 0 else (1, 10**-q)
    e = num.bit_length() - den.bit_length() - n  # within one of the answer
    while True:
        scaled_num, scaled_den = (num << -e, den) if e < 0 else (num, den << e)
        s, rest = divmod(scaled_num, scaled_den)
        if s >= 1 << n:
            e += 1
        elif s < 1 << (n - 1):
            e -= 1
        else:
            return s, e, rest == 0


def main():
    print("# q, then 10^q's first 64 bits in hexadecimal, their exponent and whether they are")
    print("# exact (1) or truncated (0), then its first 192 bits and their exponent, then its")
    print("# first 448 bits and their exponent.")
    print("# Written by powers_of_ten.py.")
    for q in range(MIN_Q, MAX_Q + 1):
        s64, e64, exact = first_bits(q, 64)
        s192, e192, _ = first_bits(q, 192)
        s448, e448, _ = first_bits(q, 448)
        print(f"{q} {s64:016x} {e64} {int(exact)} {s192:048x} {e192} {s448:0112x} {e448}")


if __name__ == "__main__":
    main()
