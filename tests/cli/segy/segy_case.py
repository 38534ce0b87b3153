"""Runs one end-to-end case of kelvarin-cli segy and checks its output files, streams and status.

segy_case.py --program PATH --maker PATH [--emulator PATH] --work DIR CASE
CASE is a name and its arguments, separated by dots: Convert.rev1-ieee-variable.ibm.nearest. The
files come from make-segy-files (--maker), which writes beside each one the samples its
conversions must give, by the reference model.
"""

import argparse
import json
import os
import re
import shlex
import shutil
import struct
import subprocess
import sys

TIMEOUT = 300  # seconds for one run, the Windows build's Wine start included
FORMAT_CODE_OFFSET = 3224
WRITTEN = {"ibm": (1, "hfp-short", 4), "ieee": (5, "binary32", 4)}
SOURCE_BYTES = {"rev0-ibm-big": 4, "rev1-ibm-big-extended": 4, "rev1-ieee-little": 4,
                "rev1-ieee-variable": 4, "rev2-double-little": 8}
LITTLE = {"rev1-ieee-little", "rev2-double-little"}

# What segy info must find in each file.
INFO = {
    "rev0-ibm-big": {"revision": "0.0", "byte_order": "big", "textual_header": "EBCDIC",
                     "extended_textual_headers": 0, "format_code": 1, "samples_per_trace": 50,
                     "fixed_length": True, "traces": 4, "extended_trace_headers": 0,
                     "trailer_stanzas": 0, "size_agrees": True},
    "rev1-ibm-big-extended": {"revision": "1.0", "byte_order": "big",
                              "extended_textual_headers": 1, "traces": 3, "first_trace": 6800},
    "rev1-ieee-little": {"byte_order": "little", "textual_header": "ASCII", "format_code": 5,
                         "byte_order_evidence": "no byte-order constant, and the binary header "
                         "adds up read little-endian but not big-endian"},
    "rev1-ieee-variable": {"extended_textual_headers": 2,
                           "extended_textual_headers_variable": True, "fixed_length": False,
                           "min_samples": 0, "max_samples": 44, "traces": 4},
    "rev2-double-little": {"revision": "2.0", "byte_order": "little", "format_code": 6,
                           "extended_trace_headers": 1, "trailer_stanzas": 2, "traces": 3,
                           "first_trace": 3920},
}


class Failure(Exception):
    pass


def expect(condition, message):
    if not condition:
        raise Failure(message)


class Context:
    def __init__(self, options):
        self.work = os.path.join(options.work, options.case)
        shutil.rmtree(self.work, ignore_errors=True)
        os.makedirs(self.work)
        self.emulator = [options.emulator] if options.emulator else []
        self.program = self.emulator + [options.program]
        made = subprocess.run(self.emulator + [options.maker, "files"], cwd=self.work,
                              timeout=TIMEOUT)
        expect(made.returncode == 0, "make-segy-files failed")
        self.files = os.path.join(self.work, "files")

    def path(self, name):
        return os.path.join(self.work, name)

    def read(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()

    def source(self, name):
        with open(os.path.join(self.files, name + ".sgy"), "rb") as f:
            return f.read()

    def place(self, name, as_name):
        shutil.copyfile(os.path.join(self.files, name + ".sgy"), self.path(as_name))

    def run(self, args, stdin=b"", status=0):
        result = subprocess.run(self.program + args, cwd=self.work, input=stdin,
                                capture_output=True, timeout=TIMEOUT)
        err = result.stderr.decode("utf-8", "replace").replace("\r\n", "\n")
        expect(result.returncode == status,
               f"{args}: exit status {result.returncode}, not {status}\n{err}")
        return result.stdout, err

    def ranges(self, name):
        with open(os.path.join(self.files, name + ".ranges")) as f:
            return [tuple(int(word) for word in line.split()) for line in f if line.strip()]

    def expected(self, name, target, rounding):
        with open(os.path.join(self.files, f"{name}.{target}.{rounding}.expected")) as f:
            return [line.split() for line in f if line.strip()]


def expected_output(c, name, to, rounding):
    """The input with the new code and each sample as the reference model converts it."""
    code, target, size = WRITTEN[to]
    source = c.source(name)
    order = "<" if name in LITTLE else ">"
    rows = c.expected(name, target, rounding)
    out = bytearray()
    copied = 0
    row = 0
    for begin, end in c.ranges(name):
        out += source[copied:begin]
        for _ in range((end - begin) // SOURCE_BYTES[name]):
            out += struct.pack(order + "I", int(rows[row][1], 16))
            row += 1
        copied = end
    out += source[copied:]
    out[FORMAT_CODE_OFFSET:FORMAT_CODE_OFFSET + 2] = struct.pack(order + "H", code)
    expect(row == len(rows), "the expected samples do not fill the traces")
    return bytes(out)


def compare(got, want, what):
    if got == want:
        return
    first = next((i for i in range(min(len(got), len(want))) if got[i] != want[i]),
                 min(len(got), len(want)))
    raise Failure(f"{what}: {len(got)} bytes, not {len(want)}; first difference at byte {first}")


def case_convert(c, name, to, rounding):
    """File to file: every non-sample byte kept, every sample the reference model's."""
    c.place(name, "in.sgy")
    _, err = c.run(["segy", "recode", "--to", to, "--rounding", rounding, "--summary", "in.sgy",
                    "out.sgy"])
    compare(c.read("out.sgy"), expected_output(c, name, to, rounding), "out.sgy")
    expect(re.match(r"^\d+ elements, ", err), f"no summary: {err}")


def case_stream(c, name, to):
    """Standard input to standard output, the same bytes as file to file."""
    out, _ = c.run(["segy", "recode", "--to", to, "--no-progress"], stdin=c.source(name))
    compare(out, expected_output(c, name, to, "truncate"), "standard output")


def case_same_file(c, name, to):
    """IN may be OUT: it is replaced once the whole run succeeded."""
    c.place(name, "data.sgy")
    c.run(["segy", "recode", "--to", to, "--rounding", "nearest", "data.sgy", "data.sgy"])
    compare(c.read("data.sgy"), expected_output(c, name, to, "nearest"), "data.sgy")


def case_cut_short(c, name):
    """A file that ends inside a trace: the byte and the trace named, OUT left as it was."""
    source = c.source(name)
    begin, end = c.ranges(name)[-1]
    with open(c.path("cut.sgy"), "wb") as f:
        f.write(source[:end - 3])
    with open(c.path("out.sgy"), "wb") as f:
        f.write(b"kept")
    trace = len(c.ranges(name))
    _, err = c.run(["segy", "recode", "--to", "ieee", "cut.sgy", "out.sgy"], status=1)
    expect(re.match(rf"^kelvarin-cli: cut.sgy: byte \d+, trace {trace}: .*out.sgy is left as it "
                    r"was\n$", err), err)
    expect(c.read("out.sgy") == b"kept", "out.sgy was changed")
    expect(sorted(os.listdir(c.work)) == ["cut.sgy", "files", "out.sgy"],
           f"left behind: {os.listdir(c.work)}")
    # info tells the same, and that the size does not agree.
    out, _ = c.run(["segy", "info", "--json", "cut.sgy"], status=1)
    found = json.loads(out)
    expect(not found["size_agrees"] and f"trace {trace}:" in found["problem"], f"{found}")


def case_not_converted(c):
    """A format code that is not converted: refused, naming the field, unless overridden."""
    data = bytearray(c.source("rev0-ibm-big"))
    data[FORMAT_CODE_OFFSET:FORMAT_CODE_OFFSET + 2] = b"\x00\x02"
    with open(c.path("int.sgy"), "wb") as f:
        f.write(data)
    _, err = c.run(["segy", "recode", "--to", "ieee", "int.sgy", "out.sgy"], status=1)
    expect("byte 3224, format code (bytes 3225-3226): 2 (4-byte two's complement integer) is "
           "not converted" in err, err)
    expect(not os.path.exists(c.path("out.sgy")), "out.sgy was written")
    c.run(["segy", "recode", "--to", "ieee", "--from-format", "1", "int.sgy", "out.sgy"])
    compare(c.read("out.sgy"), expected_output(c, "rev0-ibm-big", "ieee", "truncate"),
            "out.sgy")


def case_info(c, name):
    """What segy info finds, as JSON and as text."""
    c.place(name, "in.sgy")
    out, _ = c.run(["segy", "info", "--json", "in.sgy"])
    found = json.loads(out)
    for key, value in INFO[name].items():
        expect(found[key] == value, f"{key}: {found[key]!r}, not {value!r}")
    expect(found["size"] == len(c.source(name)) and found["size_agrees"], f"{found}")
    text, _ = c.run(["segy", "info", "in.sgy"])
    text = text.decode()
    expect(f"traces: {found['traces']}\n" in text and "as the layout says" in text, text)


def case_info_endian(c):
    """--endian overrides what the header says: a little-endian file read big-endian fails."""
    c.place("rev1-ieee-little", "in.sgy")
    _, err = c.run(["segy", "info", "--endian", "big", "in.sgy"], status=1)
    expect(re.match(r"^kelvarin-cli: in.sgy: byte 3500, revision \(bytes 3501-3502\): ", err),
           err)


def case_recode_warns(c):
    """recode on a SEG-Y file warns, names segy recode, and still converts every byte."""
    c.place("rev0-ibm-big", "in.sgy")
    _, err = c.run(["recode", "--from", "hfp-short", "--to", "binary32", "in.sgy", "out.bin"])
    expect(re.match(r"^kelvarin-cli: warning: in.sgy starts with SEG-Y textual and binary headers"
                    r".*kelvarin-cli segy recode", err), err)
    expect(len(c.read("out.bin")) == len(c.source("rev0-ibm-big")), "not the whole file")
    # Samples alone: no warning.
    begin, end = c.ranges("rev0-ibm-big")[0]
    with open(c.path("samples.bin"), "wb") as f:
        f.write(c.source("rev0-ibm-big")[begin:end] * 20)
    _, err = c.run(["recode", "--from", "hfp-short", "--to", "binary32", "samples.bin", "o.bin"])
    expect(err == "", err)


def case_saturate(c):
    """--saturate: each sample as the model converts it to nearest, but an infinity, which only
    an overflow gives here, written as the largest binary32 magnitude of its sign; counted."""
    name = "rev0-ibm-big"  # samples of 4 bytes to 4: at the same offsets
    c.place(name, "in.sgy")
    _, err = c.run(["segy", "recode", "--to", "ieee", "--rounding", "nearest", "--saturate",
                    "--json", "in.sgy", "out.sgy"])
    want = bytearray(expected_output(c, name, "ieee", "nearest"))
    clamped = {0x7F800000: 0x7F7FFFFF, 0xFF800000: 0xFF7FFFFF}
    infinities = 0
    for begin, end in c.ranges(name):
        for at in range(begin, end, 4):
            sample = struct.unpack_from(">I", want, at)[0]
            infinities += sample in clamped
            struct.pack_into(">I", want, at, clamped.get(sample, sample))
    expect(infinities > 0, "the file has no overflow")
    compare(c.read("out.sgy"), bytes(want), "out.sgy")
    summary = json.loads(err)
    expect(summary["saturate"] is True and summary["saturated"] == infinities, err)


def case_segyio(c, name, to, python):
    """Debian's segyio, an independent reader, finds the headers, the trace count and samples
    equal to the reference model's wherever it is right."""
    c.place(name, "in.sgy")
    c.run(["segy", "recode", "--to", to, "--rounding", "nearest", "in.sgy", "out.sgy"])
    code, target, _ = WRITTEN[to]
    rows = c.expected(name, target, "nearest")
    with open(c.path("expected.json"), "w") as f:
        json.dump({"rows": rows, "code": code, "little": name in LITTLE,
                   "source": c.path("in.sgy"), "output": c.path("out.sgy")}, f)
    reader = os.path.join(os.path.dirname(__file__), "segyio_reads.py")
    result = subprocess.run([python, reader, c.path("expected.json")], capture_output=True,
                            text=True, timeout=TIMEOUT)
    sys.stdout.write(result.stdout)
    expect(result.returncode == 0, result.stdout + result.stderr)


def xxd(data, start):
    """Lines as xxd prints them, the offsets counted from `start`."""
    lines = []
    for at in range(0, len(data), 16):
        row = data[at:at + 16]
        groups = " ".join(row[i:i + 2].hex() for i in range(0, len(row), 2))
        text = "".join(chr(b) if 32 <= b < 127 else "." for b in row)
        lines.append(f"{start + at:08x}: {groups:<40} {text}")
    return lines


def case_readme(c):
    """The README's SEG-Y example, run as written: the file made, the program's output."""
    with open(os.path.join(os.path.dirname(__file__), "..", "..", "..", "README.md"),
              encoding="utf-8") as f:
        readme = f.read()
    block = readme.split("## SEG-Y files", 1)[1].split("```\n", 2)[1]
    commands = [chunk.split("\n") for chunk in block.split("$ ")[1:]]
    expect(len(commands) >= 5, "no worked example found")
    for command, *shown in commands:
        shown = [line for line in shown if line]
        words = shlex.split(command)
        printed = []
        if words[0] in ("head", "echo"):
            target = words[-1]
            mode = "ab" if target.startswith(">>") else "wb"
            if words[0] == "head":  # head -c N /dev/zero [| tr '\0' '\100']
                data = bytes(int(words[2]))
                if "tr" in words:
                    data = data.replace(b"\0", bytes([int(words[-2].strip("\\"), 8)]))
            else:  # echo HEX... | xxd -r -p
                data = bytes.fromhex("".join(words[1:words.index("|")]))
            with open(c.path(target.lstrip(">")), mode) as f:
                f.write(data)
        elif words[0] == "xxd":
            start = int(words[words.index("-s") + 1]) if "-s" in words else 0
            length = int(words[words.index("-l") + 1]) if "-l" in words else None
            data = c.read(words[-1])[start:]
            printed = xxd(data[:length] if length is not None else data, start)
        else:
            expect(words[:2] == ["./kelvarin", "segy"], f"unexpected command: {command}")
            out, err = c.run(words[1:])
            printed = (out.decode() + err).splitlines()
        expect(printed == shown, f"{command}:\n" + "\n".join(printed) + "\n--- in the README\n"
               + "\n".join(shown))


CASES = {
    "Readme": case_readme,
    "Convert": case_convert,
    "Stream": case_stream,
    "SameFile": case_same_file,
    "CutShort": case_cut_short,
    "NotConverted": case_not_converted,
    "Info": case_info,
    "InfoEndian": case_info_endian,
    "RecodeWarns": case_recode_warns,
    "Saturate": case_saturate,
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--maker", required=True)
    parser.add_argument("--emulator")
    parser.add_argument("--work", required=True)
    parser.add_argument("--segyio-python", default="/usr/bin/python3")
    parser.add_argument("case")
    options = parser.parse_args()
    name, *arguments = options.case.split(".")
    try:
        if name == "Segyio":
            case_segyio(Context(options), *arguments, options.segyio_python)
        else:
            CASES[name](Context(options), *arguments)
    except Failure as failure:
        print(f"{options.case}: {failure}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
