"""Reads a file that kelvarin-cli segy recode wrote with Debian's segyio and checks it against
its input and the reference model's samples. Runs under Debian's own Python, which has segyio.

segyio_reads.py EXPECTED.json
"""

import json
import struct
import sys

import numpy
import segyio


def segyio_fault(ibm, model):
    """The known fault of segyio's IBM float reading that an IBM pattern meets, if any: the
    model's binary32 value of the pattern is `model`."""
    fraction = ibm & 0x00FFFFFF
    if fraction == 0:
        return "a zero fraction with a characteristic other than 0 read as a number"
    if fraction >> 20 == 0:
        return "an unnormalized pattern read as another number"
    if model & 0x7FFFFFFF == 0x7F800000:
        return "an overflow read as NaN or as another number"
    if model & 0x7F800000 == 0:
        return "a subnormal result flushed to zero"
    return None


def main():
    with open(sys.argv[1]) as f:
        e = json.load(f)
    endian = "little" if e["little"] else "big"
    rows = e["rows"]
    faults = {}
    wrong = []
    with segyio.open(e["source"], ignore_geometry=True, endian=endian) as source, \
            segyio.open(e["output"], ignore_geometry=True, endian=endian) as out:
        assert out.bin[segyio.BinField.Format] == e["code"], out.bin[segyio.BinField.Format]
        assert out.tracecount == source.tracecount > 0, (out.tracecount, source.tracecount)
        assert len(out.samples) == len(source.samples), (len(out.samples), len(source.samples))
        assert out.text[0] == source.text[0], "the textual header differs"
        for key, value in source.bin.items():
            if key != segyio.BinField.Format:
                assert out.bin[key] == value, f"binary header {key}: {out.bin[key]} != {value}"
        at = 0
        for t in range(out.tracecount):
            assert dict(out.header[t]) == dict(source.header[t]), f"trace header {t + 1}"
            samples = out.trace[t]
            for value in samples:
                row = rows[at]
                at += 1
                # An IBM result: its binary32 value by the reference model; an IEEE one: itself.
                want = int(row[3] if e["code"] == 1 else row[1], 16)
                got = struct.unpack("<I", numpy.float32(value).tobytes())[0]
                both_zero = (want | got) & 0x7FFFFFFF == 0
                if got == want or both_zero:
                    continue
                known = segyio_fault(int(row[1], 16), want) if e["code"] == 1 else None
                if known:
                    faults[known] = faults.get(known, 0) + 1
                else:
                    wrong.append(f"trace {t + 1}: {row[0]} -> {row[1]}: segyio {got:08X}, "
                                 f"model {want:08X} ({row[2]})")
        assert at == len(rows), f"{at} samples read, {len(rows)} expected"
    for kind, count in sorted(faults.items()):
        print(f"segyio's known fault: {kind}: {count} samples")
    if wrong:
        print("\n".join(wrong))
        return 1
    print(f"segyio agrees on {len(rows) - sum(faults.values())} of {len(rows)} samples")
    return 0


if __name__ == "__main__":
    sys.exit(main())
