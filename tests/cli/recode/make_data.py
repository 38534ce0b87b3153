"""Makes the binary fixtures of the recode tests from their hex text, and the expected output of
every pair of formats in both roundings from the exact model.

make_data.py FIXTURES OUT
  FIXTURES/<format>.hex       the fixture of each format
  FIXTURES/*/<name>.<format>.hex  smaller inputs (round trips, summaries)
For each hex file: OUT/<path>.bin in the format's own byte order and OUT/<path>.swapped.bin in the
other. For each fixture, target and rounding: OUT/expected/<from>.<to>.<rounding>.bin in the
target's own byte order.
"""

import os
import sys

import recode_model as model


def format_of(name):
    return model.FORMATS[name[:-len(".hex")].rsplit(".", 1)[-1]]


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data)


def elements(fmt, patterns, order):
    return b"".join(model.element_bytes(fmt, p, order) for p in patterns)


def other(order):
    return "little" if order == "big" else "big"


def main(fixtures, out):
    model.check_hand_worked()
    for folder, _, names in os.walk(fixtures):
        for name in sorted(n for n in names if n.endswith(".hex")):
            fmt = format_of(name)
            patterns = model.read_hex(os.path.join(folder, name))
            stem = os.path.join(out, os.path.relpath(folder, fixtures), name[:-len(".hex")])
            write(stem + ".bin", elements(fmt, patterns, fmt.default_order))
            write(stem + ".swapped.bin", elements(fmt, patterns, other(fmt.default_order)))
    for source in model.FORMATS.values():
        patterns = model.read_hex(os.path.join(fixtures, source.name + ".hex"))
        for target in model.FORMATS.values():
            for rounding in ("truncate", "nearest"):
                results = [model.recode(source, target, rounding, p) for p in patterns]
                write(os.path.join(out, "expected", f"{source.name}.{target.name}.{rounding}.bin"),
                      elements(target, results, target.default_order))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
