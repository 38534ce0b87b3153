#!/usr/bin/env python3
"""Writes the expected tables of the explain tests, at build time.

Exact values, differences and nearest patterns come from Python's fractions and decimal modules,
worked out here from the bit patterns alone, independently of the C++ code. The patterns that
each conversion writes and the kinds of loss are given by hand in CASES; the patterns are also
checked against the engine's rules as written out here (truncation, rounding, clamping).

Usage: tools/explain_table.py OUTDIR writes the rows of the three tables (conversions, exact
numbers, differences) as explain_rows.inc, exact_rows.inc and difference_rows.inc, which
tests/explain/ includes into kExplainRows, kExactRows and kDifferenceRows.
"""
import math
import os
import struct
import sys
from decimal import Decimal, getcontext
from fractions import Fraction as F

getcontext().prec = 6000


def binary64(bits):
    s, e, f = bits >> 63, (bits >> 52) & 0x7FF, bits & ((1 << 52) - 1)
    if e == 0x7FF:
        return None
    v = F(f, 1 << 1074) if e == 0 else F((1 << 52) | f) * F(2) ** (e - 1075)
    return -v if s else v


def binary32(bits):
    s, e, f = bits >> 31, (bits >> 23) & 0xFF, bits & ((1 << 23) - 1)
    if e == 0xFF:
        return None
    v = F(f, 1 << 149) if e == 0 else F((1 << 23) | f) * F(2) ** (e - 150)
    return -v if s else v


def hfp(bits, width):
    fbits = width - 8
    s, c, f = bits >> (width - 1), (bits >> fbits) & 0x7F, bits & ((1 << fbits) - 1)
    v = F(f, 1 << fbits) * F(16) ** (c - 64)
    return -v if s else v


def sign_bit(bits, width):
    return bits >> (width - 1)


def fixed(v, negative=False):
    if v == 0:
        return "-0" if negative else "0"
    d = Decimal(v.numerator) / Decimal(v.denominator)
    assert F(d) == v, "not held exactly"
    text = format(d, "f")
    if "." in text:
        text = text.rstrip("0").rstrip(".")
    return text


def scientific(v):
    """Every significant digit and a power of ten, with its sign: +5.55e-18, -1e+2, 0."""
    if v == 0:
        return "0"
    d = Decimal(v.numerator) / Decimal(v.denominator)
    assert F(d) == v
    sign, digits, exponent = d.normalize().as_tuple()
    digits = "".join(map(str, digits))
    power = exponent + len(digits) - 1
    mantissa = digits[0] + ("." + digits[1:] if len(digits) > 1 else "")
    return ("-" if sign else "+") + mantissa + ("e-" if power < 0 else "e+") + str(abs(power))


def round_half_even(x):
    q, r = divmod(x.numerator, x.denominator)
    if 2 * r > x.denominator or (2 * r == x.denominator and q % 2 == 1):
        q += 1
    return q


def nearest_ieee(w, width):
    """The nearest finite pattern to w, ties to even."""
    fbits, bias = (52, 1023) if width == 64 else (23, 127)
    emin = 1 - bias
    a = abs(w)
    e = max(math.floor(math.log2(a)) if a else emin, emin)
    while F(2) ** e > a and e > emin:  # correct a log2 rounded up
        e -= 1
    while F(2) ** (e + 1) <= a:
        e += 1
    ulp = F(2) ** (e - fbits)
    q = round_half_even(a / ulp)
    if q == 1 << (fbits + 1):
        q, e = 1 << fbits, e + 1
    if q < (1 << fbits):  # subnormal
        field, frac = 0, q
    else:
        field, frac = e + bias, q - (1 << fbits)
    bits = (field << fbits) | frac
    return bits | ((1 << (width - 1)) if w < 0 else 0)


def nearest_hfp(w, width):
    """The nearest normalized pattern to w, ties to even; the largest if w rounds beyond it."""
    fbits = width - 8
    a = abs(w)
    x = 0
    while F(16) ** x <= a:
        x += 1
    while F(16) ** (x - 1) > a:
        x -= 1
    q = round_half_even(a / F(16) ** x * (1 << fbits))
    if q == 1 << fbits:
        q, x = 1 << (fbits - 4), x + 1
    if x + 64 > 127:
        q, x = (1 << fbits) - 1, 63
    bits = ((x + 64) << fbits) | q
    return bits | ((1 << (width - 1)) if w < 0 else 0)


def truncate_ieee(w, width):
    """w cut toward zero to the format's precision (no overflow for the values of the table)."""
    fbits, bias = (52, 1023) if width == 64 else (23, 127)
    a = abs(w)
    if a == 0:
        return 0
    e = 1 - bias
    while F(2) ** (e + 1) <= a:
        e += 1
    while F(2) ** e > a and e > 1 - bias:
        e -= 1
    q = math.floor(a / F(2) ** (e - fbits))
    field, frac = (0, q) if q < (1 << fbits) else (e + bias, q - (1 << fbits))
    return (field << fbits) | frac | ((1 << (width - 1)) if w < 0 else 0)


def round_to_binary32(bits64):
    """binary64 to binary32, to nearest even, as the processor converts."""
    v = binary64(bits64)
    sign = (bits64 >> 63) << 31
    if v is None:
        frac = bits64 & ((1 << 52) - 1)
        return sign | 0x7F800000 | ((frac >> 29) | (0x400000 if frac else 0))
    if v == 0:
        return sign
    n = nearest_ieee(v, 32)
    if (n & 0x7FFFFFFF) >= 0x7F800000 or abs(v) >= F(2) ** 128 - F(2) ** 103:
        return sign | 0x7F800000
    return n


def truncate_hfp(w, width, negative):
    """The engine's System/360 writing: clamped, flushed or cut toward zero."""
    fbits = width - 8
    top = (1 << (width - 1))
    largest = top - 1
    if w is None:
        return None
    a = abs(w)
    if a == 0:
        return 0
    if a >= F(2) ** 252:
        return largest | (top if negative else 0)
    if a < F(2) ** -260:
        return 0
    x = 0
    while F(16) ** x <= a:
        x += 1
    while F(16) ** (x - 1) > a:
        x -= 1
    q = math.floor(a / F(16) ** x * (1 << fbits))
    return ((x + 64) << fbits) | q | (top if negative else 0)


FORMATS = {
    "x64": (64, binary64, lambda w: nearest_ieee(w, 64)),
    "x32": (32, binary32, lambda w: nearest_ieee(w, 32)),
    "hl": (64, lambda b: hfp(b, 64), lambda w: nearest_hfp(w, 64)),
    "hs": (32, lambda b: hfp(b, 32), lambda w: nearest_hfp(w, 32)),
}

# (name, input, bits, order, text, read loss, exact value of the text or None,
#  four results: (pattern, class, loss, nearest shown))
CASES = [
    ("One", "kInputDecimal", 64, 0, "1", "exact", F(1), [
        (0x3FF0000000000000, "normal", "exact", False),
        (0x3F800000, "normal", "exact", False),
        (0x4110000000000000, "normalized", "exact", False),
        (0x41100000, "normalized", "exact", False)]),
    ("Tenth", "kInputDecimal", 64, 0, "0.1", "rounded_to_nearest_even", F(1, 10), [
        (0x3FB999999999999A, "normal", "exact", False),
        (0x3DCCCCCD, "normal", "rounded_to_nearest_even", False),
        (0x401999999999999A, "normalized", "exact", False),
        (0x40199999, "normalized", "truncated", True)]),
    ("NegativeZero", "kInputDecimal", 64, 0, "-0", "exact", F(0), [
        (0x8000000000000000, "zero", "exact", False),
        (0x80000000, "zero", "exact", False),
        (0x0000000000000000, "zero", "zero_sign_dropped", False),
        (0x00000000, "zero", "zero_sign_dropped", False)]),
    ("LargeDecimal", "kInputDecimal", 64, 0, "1e300", "rounded_to_nearest_even", F(10) ** 300, [
        (0x7E37E43C8800759C, "normal", "exact", False),
        (0x7F800000, "infinity", "overflowed_to_infinity", False),
        (0x7FFFFFFFFFFFFFFF, "normalized", "clamped_to_largest", False),
        (0x7FFFFFFF, "normalized", "clamped_to_largest", False)]),
    ("DecimalBeyondBinary64", "kInputDecimal", 64, 0, "-1e400", "overflowed_to_infinity", None, [
        (0xFFF0000000000000, "infinity", "exact", False),
        (0xFF800000, "infinity", "exact", False),
        (0xFFFFFFFFFFFFFFFF, "normalized", "clamped_to_largest", False),
        (0xFFFFFFFF, "normalized", "clamped_to_largest", False)]),
    ("DecimalBelowBinary64", "kInputDecimal", 64, 0, "1e-400", "underflowed_to_zero", F(1, 10 ** 400), [
        (0x0000000000000000, "zero", "exact", False),
        (0x00000000, "zero", "exact", False),
        (0x0000000000000000, "zero", "exact", False),
        (0x00000000, "zero", "exact", False)]),
    ("DecimalSubnormal", "kInputDecimal", 64, 0, "1e-310", "underflowed_to_subnormal", F(1, 10 ** 310), [
        (0x000012688B70E62B, "subnormal", "exact", False),
        (0x00000000, "zero", "underflowed_to_zero", False),
        (0x0000000000000000, "zero", "flushed_to_zero", False),
        (0x00000000, "zero", "flushed_to_zero", False)]),
    ("BelowLongRange", "kInputDecimal", 64, 0, "1e-300", "rounded_to_nearest_even", F(1, 10 ** 300), [
        (0x01A56E1FC2F8F359, "normal", "exact", False),
        (0x00000000, "zero", "underflowed_to_zero", False),
        (0x0000000000000000, "zero", "underflowed_to_zero", False),
        (0x00000000, "zero", "underflowed_to_zero", False)]),
    ("SingleSubnormal", "kInputDecimal", 64, 0, "1e-40", "rounded_to_nearest_even", F(1, 10 ** 40), [
        (0x37A16C262777579C, "normal", "exact", False),
        (0x000116C2, "subnormal", "underflowed_to_subnormal", False),
        (0x1F8B61313BBABCE0, "normalized", "exact", False),
        (0x1F8B6131, "normalized", "truncated", True)]),
    ("DecimalNaN", "kInputDecimal", 64, 0, "nan", "exact", None, [
        (0x7FF8000000000000, "quiet NaN", "exact", False),
        (0x7FC00000, "quiet NaN", "exact", False),
        (0x7FFFFFFFFFFFFFFF, "normalized", "nan_as_largest", False),
        (0x7FFFFFFF, "normalized", "nan_as_largest", False)]),
    ("SignallingNaN", "kInputIntel", 64, 0, "7FF0 0000 0000 0001", "exact", None, [
        (0x7FF8000000000001, "quiet NaN", "nan_quieted", False),
        (0x7FC00000, "quiet NaN", "nan_quieted,nan_payload_truncated", False),
        (0x7FFFFFFFFFFFFFFF, "normalized", "nan_as_largest", False),
        (0x7FFFFFFF, "normalized", "nan_as_largest", False)]),
    ("SingleSignallingNaN", "kInputIntel", 32, 0, "7F80 0001", "nan_quieted", None, [
        (0x7FF8000020000000, "quiet NaN", "exact", False),
        (0x7FC00001, "quiet NaN", "exact", False),
        (0x7FFFFFFFFFFFFFFF, "normalized", "nan_as_largest", False),
        (0x7FFFFFFF, "normalized", "nan_as_largest", False)]),
    ("NegativeInfinityMemoryOrder", "kInputIntel", 64, 1, "0000 0000 0000 FFF0", "exact", None, [
        (0xFFF0000000000000, "infinity", "exact", False),
        (0xFF800000, "infinity", "exact", False),
        (0xFFFFFFFFFFFFFFFF, "normalized", "clamped_to_largest", False),
        (0xFFFFFFFF, "normalized", "clamped_to_largest", False)]),
    ("SmallestSubnormal", "kInputIntel", 64, 0, "0000 0000 0000 0001", "exact", None, [
        (0x0000000000000001, "subnormal", "exact", False),
        (0x00000000, "zero", "underflowed_to_zero", False),
        (0x0000000000000000, "zero", "flushed_to_zero", False),
        (0x00000000, "zero", "flushed_to_zero", False)]),
    ("LongRangeBottom", "kInputIntel", 64, 0, "2FB0 0000 0000 0000", "exact", None, [
        (0x2FB0000000000000, "normal", "exact", False),
        (0x00000000, "zero", "underflowed_to_zero", False),
        (0x0010000000000000, "normalized", "exact", False),
        (0x00100000, "normalized", "exact", False)]),
    ("JustBelowLongRange", "kInputIntel", 64, 0, "2FAF FFFF FFFF FFFF", "exact", None, [
        (0x2FAFFFFFFFFFFFFF, "normal", "exact", False),
        (0x00000000, "zero", "underflowed_to_zero", False),
        (0x0000000000000000, "zero", "underflowed_to_zero", False),
        (0x00000000, "zero", "underflowed_to_zero", False)]),
    ("LongRangeTop", "kInputIntel", 64, 0, "CFB0 0000 0000 0000", "exact", None, [
        (0xCFB0000000000000, "normal", "exact", False),
        (0xFF800000, "infinity", "overflowed_to_infinity", False),
        (0xFFFFFFFFFFFFFFFF, "normalized", "clamped_to_largest", False),
        (0xFFFFFFFF, "normalized", "clamped_to_largest", False)]),
    ("SingleTie", "kInputIntel", 64, 0, "3690 0000 0000 0000", "exact", None, [
        (0x3690000000000000, "normal", "exact", False),
        (0x00000000, "zero", "underflowed_to_zero", False),
        (0x1B40000000000000, "normalized", "exact", False),
        (0x1B400000, "normalized", "exact", False)]),
    ("LongCutToBinary64", "kInputNonIntel", 64, 0, "41FF FFFF FFFF FFFF", "exact", None, [
        (0x402FFFFFFFFFFFFF, "normal", "truncated", True),
        (0x41800000, "normal", "truncated,rounded_to_nearest_even", False),
        (0x41FFFFFFFFFFFFFF, "normalized", "exact", False),
        (0x41FFFFFF, "normalized", "truncated", True)]),
    ("DoubleRounding", "kInputNonIntel", 64, 0, "4180 0000 8000 0001", "exact", None, [
        (0x4020000010000000, "normal", "truncated", True),
        (0x41000000, "normal", "truncated,rounded_to_nearest_even", True),
        (0x4180000080000001, "normalized", "exact", False),
        (0x41800000, "normalized", "truncated", True)]),
    ("LargestLong", "kInputNonIntel", 64, 0, "7FFF FFFF FFFF FFFF", "exact", None, [
        (0x4FAFFFFFFFFFFFFF, "normal", "truncated", True),
        (0x7F800000, "infinity", "truncated,overflowed_to_infinity", False),
        (0x7FFFFFFFFFFFFFFF, "normalized", "exact", False),
        (0x7FFFFFFF, "normalized", "truncated", True)]),
    ("Unnormalized", "kInputNonIntel", 32, 0, "4101 0000", "exact", None, [
        (0x3FB0000000000000, "normal", "exact", False),
        (0x3D800000, "normal", "exact", False),
        (0x4010000000000000, "normalized", "exact", False),
        (0x40100000, "normalized", "exact", False)]),
    ("CharacteristicZero", "kInputNonIntel", 64, 0, "8010 0000 0000 0001", "flushed_to_zero", None, [
        (0x0000000000000000, "zero", "exact", False),
        (0x00000000, "zero", "exact", False),
        (0x0000000000000000, "zero", "exact", False),
        (0x00000000, "zero", "exact", False)]),
    ("NegativeFractionZero", "kInputNonIntel", 64, 0, "C100", "zero_sign_dropped", None, [
        (0x0000000000000000, "zero", "exact", False),
        (0x00000000, "zero", "exact", False),
        (0x0000000000000000, "zero", "exact", False),
        (0x00000000, "zero", "exact", False)]),
]


def read_pattern(kind, bits, order, text):
    """The read pattern and its width, for the simple texts of the table (all groups given)."""
    groups = [int(g, 16) for g in text.split()]
    count = 4 if bits == 64 else 2
    groups += [0] * (count - len(groups))
    if kind == "kInputIntel" and order == 1:
        groups = groups[::-1]
    value = 0
    for g in groups:
        value = (value << 16) | g
    return value, 16 * count


def c_string(s):
    return '"' + s + '"' if s is not None else "nullptr"


def hex_words(bits, width):
    digits = "%0*X" % (width // 4, bits)
    return " ".join(digits[i:i + 4] for i in range(0, len(digits), 4))


def engine_results(working, read_bits, read_width, kind, results):
    """The four patterns by the engine's rules; None where the table's own pattern must do."""
    if working is None:
        return [None] * 4  # infinities and NaNs: given by hand
    negative = bool(sign_bit(read_bits, read_width)) and kind != "kInputNonIntel"
    if working == 0:
        d = (1 << 63) if negative else 0
    else:
        d = truncate_ieee(working, 64)
    if kind == "kInputIntel" and read_width == 64 and (read_bits >> 52) & 0x7FF == 0:
        d = read_bits  # a subnormal comes back as it was
    hl = truncate_hfp(working if (d >> 52) & 0x7FF else F(0), 64, negative)
    return [d, round_to_binary32(d), hl, hl >> 32]


def emit(case):
    name, kind, bits, order, text, read_loss, text_value, results = case
    # The working value, and the read pattern with its exact value.
    if kind == "kInputDecimal":
        d = float(text)
        read_bits = struct.unpack("<Q", struct.pack("<d", d))[0]
        read_width, decode = 64, binary64
        working = binary64(read_bits)
    else:
        read_bits, read_width = read_pattern(kind, bits, order, text)
        if kind == "kInputIntel":
            decode = binary64 if read_width == 64 else binary32
            working = decode(read_bits)
        else:
            decode = lambda b: hfp(b, read_width)
            c = (read_bits >> (read_width - 8)) & 0x7F
            working = F(0) if c == 0 else decode(read_bits)
        text_value = decode(read_bits)
    # Differences are shown wherever both sides are numbers.
    read_difference = None
    if text_value is not None and working is not None:
        read_difference = working - text_value
    read_value = decode(read_bits)
    working_negative = sign_bit(read_bits, read_width) and kind != "kInputNonIntel"
    lines = ["    {%s, %s, %d, %d, %s," % (c_string(name), kind, 0 if bits == 64 else 1, order,
                                           c_string(text))]
    lines.append("     {%s, %s, %s, %s}," % (
        c_string(hex_words(read_bits, read_width)),
        c_string(fixed(read_value, sign_bit(read_bits, read_width)) if read_value is not None else ""),
        c_string(read_loss),
        c_string(scientific(read_difference) if read_difference is not None else "")))
    lines.append("     %s," % c_string(fixed(working, working_negative) if working is not None else ""))
    expected = engine_results(working, read_bits, read_width, kind, results)
    for (pattern, *_), want, key in zip(results, expected, FORMATS):
        if want is not None and pattern != want:
            raise SystemExit("%s %s: given %X, the engine's rules give %X" % (name, key, pattern, want))
    lines.append("     {{")
    for key, (pattern, cls, loss, show_nearest) in zip(FORMATS, results):
        width, decode_result, nearest = FORMATS[key]
        value = decode_result(pattern)
        difference = ""
        if working is not None and value is not None:
            difference = scientific(value - working)
        near, near_difference = "", ""
        if show_nearest:
            n = nearest(working)
            near = hex_words(n, width)
            near_difference = scientific(decode_result(n) - working)
        lines.append("         {%s, %s, %s, %s, %s, %s, %s}," % (
            c_string(hex_words(pattern, width)), c_string(cls),
            c_string(fixed(value, sign_bit(pattern, width)) if value is not None else ""),
            c_string(loss), c_string(difference), c_string(near), c_string(near_difference)))
    lines.append("     }}},")
    return "\n".join(lines)


# Exact numbers on their own: (negative, integer, power of 2, power of 10).
EXACT_CASES = [
    (False, 1, -1074, 0),                 # the smallest binary64 subnormal
    (False, (1 << 53) - 1, 971, 0),       # the largest binary64
    (True, 5, -1, 0),
    (False, 0x1999999999999A, -56, 0),    # 0.1 as binary64
    (False, 1, 0, 300),                   # 10^300
    (True, 123456789, 0, -30),
    (False, 12345, 0, 7),
    (False, 0xFFFFFFFFFFFFFF, 196, 0),    # the largest System/360 long
]


def emit_exact(case):
    negative, n, twos, tens = case
    v = F(n) * F(2) ** twos * F(10) ** tens
    if negative:
        v = -v
    return "    {%s, \"%X\", %d, %d, %s, %s}," % (
        "true" if negative else "false", n, twos, tens, c_string(fixed(v)), c_string(scientific(v)))


# Differences a - b of a binary number a = n x 2^twos and a decimal one b = digits x 10^tens.
DIFFERENCE_CASES = [
    (0x1999999999999A, -56, 1, -1),          # binary64 0.1 - 1/10
    (0xCCCCCD, -27, 1, -1),                  # binary32 0.1 - 1/10
    (1, -1075, 24703282292062327, -340),     # half the smallest subnormal against a decimal
    (3, 0, 3, 0),
    (0x7E37E43C8800759C & ((1 << 52) - 1) | (1 << 52), 944, 1, 300),
]


def emit_difference(case):
    n, twos, digits, tens = case
    v = F(n) * F(2) ** twos - F(digits) * F(10) ** tens
    return "    {\"%X\", %d, \"%d\", %d, %s, %d}," % (
        n, twos, digits, tens, c_string(scientific(v)), (v > 0) - (v < 0))


def write(path, rows):
    with open(path, "w") as out:
        out.write("// Generated by tools/explain_table.py; do not edit.\n// clang-format off\n")
        for row in rows:
            out.write(row + "\n")
        out.write("// clang-format on\n")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        raise SystemExit("usage: explain_table.py OUTDIR")
    outdir = sys.argv[1]
    os.makedirs(outdir, exist_ok=True)
    write(os.path.join(outdir, "explain_rows.inc"), [emit(case) for case in CASES])
    write(os.path.join(outdir, "exact_rows.inc"), [emit_exact(case) for case in EXACT_CASES])
    write(os.path.join(outdir, "difference_rows.inc"),
          [emit_difference(case) for case in DIFFERENCE_CASES])
