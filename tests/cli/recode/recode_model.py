"""What kelvarin-cli recode writes for each element, worked out from exact values.

Values are Python fractions, so every rounding below is decided by exact comparison rather than
by any bit trick of the program under test. Truncation follows the conversion command: the
value loaded exactly, written to binary64 truncated (binary32: that binary64 rounded to nearest,
ties to even), to System/360 normalized and truncated, with the clamps of the System/360 range.
To nearest: the exact value rounded once, ties to even.
"""

from fractions import Fraction
from typing import NamedTuple


class Format(NamedTuple):
    name: str
    size: int  # bytes
    ieee: bool
    fraction_bits: int
    exponent_bits: int = 0  # IEEE only
    default_order: str = "little"

    @property
    def bias(self):
        return (1 << (self.exponent_bits - 1)) - 1


BINARY64 = Format("binary64", 8, True, 52, 11)
BINARY32 = Format("binary32", 4, True, 23, 8)
HFP_LONG = Format("hfp-long", 8, False, 56, default_order="big")
HFP_SHORT = Format("hfp-short", 4, False, 24, default_order="big")
FORMATS = {f.name: f for f in (BINARY64, BINARY32, HFP_LONG, HFP_SHORT)}

HFP_BIAS = 64
HFP_LOWEST = Fraction(1, 1 << 260)  # 16^-65: below it the characteristic would wrap


class Value(NamedTuple):
    kind: str  # "zero", "number", "infinity" or "nan"
    negative: bool = False
    magnitude: Fraction = Fraction(0)
    nan_fraction: int = 0  # a NaN's fraction field placed as in binary64


def read(fmt, pattern):
    """The value Kelvarin reads from a pattern."""
    if fmt.ieee:
        negative = bool(pattern >> (fmt.size * 8 - 1))
        field = (pattern >> fmt.fraction_bits) & ((1 << fmt.exponent_bits) - 1)
        fraction = pattern & ((1 << fmt.fraction_bits) - 1)
        if field == (1 << fmt.exponent_bits) - 1:
            if fraction == 0:
                return Value("infinity", negative)
            return Value("nan", negative, nan_fraction=fraction << (52 - fmt.fraction_bits))
        if field == 0 and fraction == 0:
            return Value("zero", negative)
        if field == 0:  # subnormal
            magnitude = Fraction(fraction) * Fraction(2) ** (1 - fmt.bias - fmt.fraction_bits)
        else:
            magnitude = (Fraction((1 << fmt.fraction_bits) + fraction) *
                         Fraction(2) ** (field - fmt.bias - fmt.fraction_bits))
        return Value("number", negative, magnitude)
    negative = bool(pattern >> (fmt.size * 8 - 1))
    characteristic = (pattern >> fmt.fraction_bits) & 0x7F
    fraction = pattern & ((1 << fmt.fraction_bits) - 1)
    if characteristic == 0 or fraction == 0:
        return Value("zero")  # positive, whatever the sign bit
    magnitude = (Fraction(fraction, 1 << fmt.fraction_bits) *
                 Fraction(16) ** (characteristic - HFP_BIAS))
    return Value("number", negative, magnitude)


def to_integer(x, rounding):
    """x >= 0 to an integer: toward zero, or to nearest with ties to even."""
    return int(x) if rounding == "truncate" else round(x)


def floor_log2(x):
    """The e with 2^e <= x < 2^(e+1), for x > 0."""
    e = x.numerator.bit_length() - x.denominator.bit_length()
    if Fraction(2) ** e > x:
        e -= 1
    elif Fraction(2) ** (e + 1) <= x:
        e += 1
    return e


def write_ieee(fmt, v, rounding):
    sign = int(v.negative) << (fmt.size * 8 - 1)
    all_ones = (1 << fmt.exponent_bits) - 1
    hidden = 1 << fmt.fraction_bits
    if v.kind == "zero":
        return sign
    if v.kind == "infinity":
        return sign | all_ones << fmt.fraction_bits
    if v.kind == "nan":  # quiet, the payload cut to the top bits
        fraction = v.nan_fraction >> (52 - fmt.fraction_bits) | hidden >> 1
        return sign | all_ones << fmt.fraction_bits | fraction
    lowest_exponent = 1 - fmt.bias
    quantum = max(floor_log2(v.magnitude), lowest_exponent) - fmt.fraction_bits
    n = to_integer(v.magnitude / Fraction(2) ** quantum, rounding)
    if n == 2 * hidden:  # rounded up to the next power of two
        n, quantum = hidden, quantum + 1
    if n < hidden:  # subnormal, or zero
        return sign | n
    exponent = quantum + fmt.fraction_bits
    if exponent > fmt.bias:
        if rounding == "truncate":
            return sign | (all_ones - 1) << fmt.fraction_bits | (hidden - 1)
        return sign | all_ones << fmt.fraction_bits
    return sign | (exponent + fmt.bias) << fmt.fraction_bits | (n - hidden)


def write_hfp(fmt, v, rounding):
    largest = 0x7F << fmt.fraction_bits | ((1 << fmt.fraction_bits) - 1)
    sign = int(v.negative) << (fmt.size * 8 - 1)
    if v.kind == "nan":
        return largest
    if v.kind == "infinity":
        return sign | largest
    if v.kind == "zero" or v.magnitude < HFP_LOWEST:
        return 0
    e = 1  # 16^(e-1) <= magnitude < 16^e
    while v.magnitude >= Fraction(16) ** e:
        e += 1
    while v.magnitude < Fraction(16) ** (e - 1):
        e -= 1
    n = to_integer(v.magnitude * (1 << fmt.fraction_bits) / Fraction(16) ** e, rounding)
    if n == 1 << fmt.fraction_bits:  # a carry into the next characteristic
        n, e = n >> 4, e + 1
    characteristic = e + HFP_BIAS
    if characteristic > 0x7F:
        return sign | largest
    return sign | characteristic << fmt.fraction_bits | n


def recode(source, target, rounding, pattern):
    """The pattern written for one element."""
    if source == target:
        return pattern  # only the byte order changes
    v = read(source, pattern)
    if not target.ieee:
        return write_hfp(target, v, rounding)
    if rounding == "nearest":
        return write_ieee(target, v, "nearest")
    double = write_ieee(BINARY64, v, "truncate")
    if target == BINARY64:
        return double
    return write_ieee(BINARY32, read(BINARY64, double), "nearest")


def element_bytes(fmt, pattern, order):
    return pattern.to_bytes(fmt.size, "big" if order == "big" else "little")


def read_hex(path):
    """Patterns of a fixture: one a line, most significant digit first; '#' starts a comment."""
    patterns = []
    with open(path, encoding="utf-8") as text:
        for line in text:
            digits = line.split("#", 1)[0].replace(" ", "").strip()
            if digits:
                patterns.append(int(digits, 16))
    return patterns


# Rows worked by hand (the README's table and worked examples, and values whose digits are easy
# to follow), which the model must agree with before anything is generated from it.
HAND_WORKED = [
    # 100 = 0.390625 x 16^2 (64 hex = 100/256); 118.625 = 1.110110101b x 2^6.
    ("hfp-short", "binary32", "truncate", 0x42640000, 0x42C80000),
    ("hfp-short", "binary32", "truncate", 0xC276A000, 0xC2ED4000),
    # 0.1: the README's table; to nearest, short ends ...9A as --explain shows.
    ("binary64", "hfp-long", "truncate", 0x3FB999999999999A, 0x401999999999999A),
    ("binary64", "hfp-short", "truncate", 0x3FB999999999999A, 0x40199999),
    ("binary64", "hfp-short", "nearest", 0x3FB999999999999A, 0x4019999A),
    ("binary64", "binary32", "truncate", 0x3FB999999999999A, 0x3DCCCCCD),
    # pi from the README's table.
    ("binary64", "hfp-long", "truncate", 0x400921FB54442D18, 0x413243F6A8885A30),
    # 1 + 2^-24 is halfway between two binary32 values: to the even one, 1.
    ("binary64", "binary32", "nearest", 0x3FF0000010000000, 0x3F800000),
    ("binary64", "binary32", "nearest", 0x3FF0000030000000, 0x3F800002),
    # 8 (1 + 2^-24 + 2^-55): truncated to binary64 it is halfway, and goes to even; rounded once,
    # it is above halfway.
    ("hfp-long", "binary32", "truncate", 0x4180000080000001, 0x41000000),
    ("hfp-long", "binary32", "nearest", 0x4180000080000001, 0x41000001),
    # 16 (1 - 2^-32) keeps six F digits truncated; to nearest it carries to 16 = 0x42100000.
    ("hfp-long", "hfp-short", "truncate", 0x41FFFFFFFF000000, 0x41FFFFFF),
    ("hfp-long", "hfp-short", "nearest", 0x41FFFFFFFF000000, 0x42100000),
    # Out of range: 2^252 clamps, a NaN is the positive largest, below 2^-260 is zero, and a
    # magnitude from 2^-260 to 2^-256 has characteristic 0.
    ("binary64", "hfp-short", "truncate", 0xCFB0000000000000, 0xFFFFFFFF),
    ("binary64", "hfp-long", "nearest", 0xFFF8000000000000, 0x7FFFFFFFFFFFFFFF),
    ("binary64", "hfp-short", "nearest", 0x2FAFFFFFFFFFFFFF, 0x00000000),
    ("binary64", "hfp-short", "truncate", 0x2FB0000000000000, 0x00100000),
    # A characteristic-0 pattern and a negative zero read as +0.
    ("hfp-short", "binary32", "nearest", 0x00FFFFFF, 0x00000000),
    ("hfp-short", "binary64", "nearest", 0x80000000, 0x0000000000000000),
    # 2^-150 is halfway between 0 and the least subnormal: to the even one, signed zero.
    ("hfp-short", "binary32", "nearest", 0x9B400000, 0x80000000),
    # A signalling NaN comes back quiet; binary32 keeps the top 23 bits of the payload.
    ("binary32", "binary64", "truncate", 0x7FA00001, 0x7FFC000020000000),
    ("binary64", "binary32", "truncate", 0x7FF4000020000000, 0x7FE00001),
    # The same format: the bits as they are, unnormalized too.
    ("hfp-long", "hfp-long", "nearest", 0x4100000000000001, 0x4100000000000001),
]


def check_hand_worked():
    for source, target, rounding, pattern, expected in HAND_WORKED:
        got = recode(FORMATS[source], FORMATS[target], rounding, pattern)
        if got != expected:
            raise AssertionError(f"{source} {pattern:X} to {target} ({rounding}): model gives "
                                 f"{got:X}, worked by hand {expected:X}")
