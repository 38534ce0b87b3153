#!/usr/bin/env python3
"""Writes the batch-mode input files: the same mixed values as decimal, intel and non-intel text,
and uniformly random binary64 patterns as intel text.

Usage: make_inputs.py DIR [LINES]. Values are drawn with a fixed seed: numbers with a few
decimals, integers, log-uniform magnitudes from 1e-9 to 1e15 of both signs, and some zeros.
decimal17.txt holds log-uniform magnitudes from 1e-9 to 1e15 of both signs in 17 significant
digits, as many as tell every binary64 value apart (its own seed). The random patterns
(intel64-random.txt, its own seed) are values of every magnitude: about half of them are 2^64 or
more, whose "%lf" text has 20 to 309 integer digits.
"""
import os
import random
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import baseline  # noqa: E402


def values(count, rng):
    for _ in range(count):
        pick = rng.random()
        if pick < 0.35:
            yield round(rng.uniform(-1e6, 1e6), rng.randint(0, 6))
        elif pick < 0.50:
            yield float(rng.randint(-100000, 100000))
        elif pick < 0.98:
            yield rng.choice((-1, 1)) * 10 ** rng.uniform(-9, 15)
        else:
            yield 0.0


def main():
    out_dir = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 1_000_000
    os.makedirs(out_dir, exist_ok=True)
    files = {name: open(os.path.join(out_dir, name + ".txt"), "w")
             for name in ("decimal", "intel64", "intel32", "non-intel64", "non-intel32")}
    for v in values(count, random.Random(20261220)):
        bits = baseline.double_bits(v)
        hfp = baseline.to_hfp64(baseline.from_double(bits))
        files["decimal"].write(repr(v) + "\n")
        files["intel64"].write(baseline.words_text(bits, 4, False) + "\n")
        files["intel32"].write(baseline.words_text(baseline.single_bits_of(v), 2, False) + "\n")
        files["non-intel64"].write(baseline.words_text(hfp, 4, False) + "\n")
        files["non-intel32"].write(baseline.words_text(hfp >> 32, 2, False) + "\n")
    for f in files.values():
        f.close()
    rng = random.Random(20261222)
    with open(os.path.join(out_dir, "decimal17.txt"), "w") as f:
        for _ in range(count):
            f.write("%.17g\n" % (rng.choice((-1, 1)) * 10 ** rng.uniform(-9, 15)))
    rng = random.Random(20261221)
    with open(os.path.join(out_dir, "intel64-random.txt"), "w") as f:
        for _ in range(count):
            f.write(baseline.words_text(rng.getrandbits(64), 4, False) + "\n")


if __name__ == "__main__":
    main()
