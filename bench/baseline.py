#!/usr/bin/env python3
"""The five result texts for one input text per line, as a user would script them without Kelvarin.

Reads standard input, writes one tab-separated line per input line: decimal, intel 64, intel 32,
non-intel 64, non-intel 32. Options as kelvarin-cli's: --input decimal|intel|non-intel,
--bits 64|32, --order register|memory. Expects well-formed text (four or two groups of four
hexadecimal digits, or a decimal number); it does not imitate sscanf's leniency.
"""
import argparse
import math
import struct
import sys

MASK64 = (1 << 64) - 1
HFP_LARGEST = 0x7FFFFFFFFFFFFFFF


def double_bits(value):
    return struct.unpack("<Q", struct.pack("<d", value))[0]


def bits_double(bits):
    return struct.unpack("<d", struct.pack("<Q", bits))[0]


def single_bits_of(value):
    # struct rounds to nearest, ties to even, as the processor does, but refuses a value that
    # rounds to infinity, which the processor gives.
    try:
        return struct.unpack("<I", struct.pack("<f", value))[0]
    except OverflowError:
        return (0x80000000 if value < 0 else 0) | 0x7F800000


def lf_text(value):
    # Python's "%f" is exact at every magnitude, as glibc's; glibc writes a NaN's sign.
    if math.isnan(value):
        return "-nan" if math.copysign(1.0, value) < 0 else "nan"
    return "%f" % value


def words_text(pattern, count, memory):
    words = [(pattern >> (16 * i)) & 0xFFFF for i in range(count)]  # word 0 first
    if not memory:
        words.reverse()
    return " ".join("%04X" % w for w in words)


def parse_words(text, count, memory):
    groups = text.split()
    if memory:
        groups.reverse()
    pattern = 0
    for group in groups[:count]:
        pattern = (pattern << 16) | int(group, 16)
    return pattern


# The working value: (sign, exponent field biased by 16383, 64-bit fraction without the leading 1).
def from_double(bits):
    e = (bits >> 52) & 0x7FF
    return (bits >> 63, e + 15360 if e else 0, (bits & ((1 << 52) - 1)) << 12)


def from_hfp64(pattern):
    characteristic = (pattern >> 56) & 0x7F
    g = (pattern & ((1 << 56) - 1)) << 8
    if characteristic == 0 or g == 0:
        return (0, 0, 0)
    shift = 64 - g.bit_length()
    b = 4 * (characteristic - 64) - 1 - shift
    return (pattern >> 63, b + 16383, (g << (shift + 1)) & MASK64)


def to_double(value):
    sign, exponent, fraction = value
    e = (exponent - 15360) & 0x7FF if exponent else 0
    f = fraction >> 12
    bits = (sign << 63) | (e << 52) | f
    if e == 0x7FF and f:
        bits |= 1 << 51
    return bits


def to_hfp64(value):
    sign, exponent, fraction = value
    if exponent == 0:
        return 0
    if exponent == 0x43FF and fraction:
        return HFP_LARGEST
    c = exponent - 16383
    if c >= 252:
        return (sign << 63) | HFP_LARGEST
    if c < -260:
        return 0
    m = (fraction >> 1) | (1 << 63)
    k = c // 4
    h = m >> (3 - (c - 4 * k))
    return (sign << 63) | ((k + 65) << 56) | (h >> 8)


def convert(line, kind, bits32, memory):
    if kind == "decimal":
        decimal = float(line)
        value = from_double(double_bits(decimal))
    elif kind == "intel":
        if bits32:
            pattern = parse_words(line, 2, memory)
            decimal = struct.unpack("<f", struct.pack("<I", pattern))[0]
        else:
            decimal = bits_double(parse_words(line, 4, memory))
        value = from_double(double_bits(decimal))
    else:
        pattern = parse_words(line, 2 if bits32 else 4, False)
        if bits32:
            pattern <<= 32
        value = from_hfp64(pattern)
        decimal = bits_double(to_double(value))
    x86_double = to_double(value)
    hfp_long = to_hfp64(value)
    return "\t".join((
        lf_text(decimal),
        words_text(x86_double, 4, memory),
        words_text(single_bits_of(bits_double(x86_double)), 2, memory),
        words_text(hfp_long, 4, False),
        words_text(hfp_long >> 32, 2, False),
    ))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--input", default="decimal", choices=["decimal", "intel", "non-intel"])
    parser.add_argument("--bits", default="64", choices=["64", "32"])
    parser.add_argument("--order", default="register", choices=["register", "memory"])
    args = parser.parse_args()
    bits32 = args.bits == "32"
    memory = args.order == "memory"
    out = sys.stdout
    for line in sys.stdin:
        out.write(convert(line.rstrip("\n"), args.input, bits32, memory) + "\n")


if __name__ == "__main__":
    main()
