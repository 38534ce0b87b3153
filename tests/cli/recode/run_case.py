"""Runs one end-to-end case of kelvarin-cli recode and checks its output files, streams and exit
status.

run_case.py --program PATH [--emulator PATH] --data DIR --work DIR CASE
CASE is a name and its arguments, separated by dots: Convert.hfp-short.binary32.nearest. The
program runs in a folder of its own under --work, so that what it leaves behind can be seen.
"""

import argparse
import os
import pty
import re
import resource
import shlex
import shutil
import signal
import socket
import struct
import subprocess
import sys
import time

import recode_model as model

TIMEOUT = 300  # seconds for one run, the Windows build's Wine start included

# The summary inputs: their fixture, options and expected summary.
SUMMARIES = {
    "ShortToBinary32": ("summary/short_to_binary32.hfp-short.bin",
                        ["--from", "hfp-short", "--to", "binary32", "--summary"],
                        "short_to_binary32.txt"),
    "Binary64ToShort": ("summary/binary64_to_short.binary64.bin",
                        ["--from", "binary64", "--to", "hfp-short", "--rounding", "nearest",
                         "--summary"], "binary64_to_short.txt"),
    "LongToBinary32": ("summary/long_to_binary32.hfp-long.bin",
                       ["--from", "hfp-long", "--to", "binary32", "--summary"],
                       "long_to_binary32.txt"),
    "LongToShortOrders": ("summary/long_to_short.hfp-long.swapped.bin",
                          ["--from", "hfp-long", "--from-endian", "little", "--to", "hfp-short",
                           "--to-endian", "little", "--summary"], "long_to_short.txt"),
    "OneElement": ("summary/one.binary32.bin",
                   ["--from", "binary32", "--to", "hfp-long", "--rounding", "nearest",
                    "--summary"], "one.txt"),
    "Json": ("summary/binary64_to_binary32.binary64.bin",
             ["--from", "binary64", "--to", "binary32", "--rounding", "nearest", "--summary",
              "--json"], "binary64_to_binary32.json"),
    "JsonAlone": ("summary/binary64_to_binary32.binary64.bin",
                  ["--json", "--from", "binary64", "--to", "binary32", "--rounding", "nearest"],
                  "binary64_to_binary32.json"),
    "ToVax": ("summary/binary64_to_binary32.binary64.bin",
              ["--from", "binary64", "--to", "vax-f", "--rounding", "nearest", "--summary"],
              "binary64_to_vax_f.txt"),
    "Saturate": ("summary/binary64_to_binary32.binary64.bin",
                 ["--from", "binary64", "--to", "binary16", "--rounding", "nearest", "--saturate",
                  "--summary"], "binary64_to_binary16_saturate.txt"),
    # A dirty zero, the reserved operand and 1, in VAX's words.
    "VaxReads": ("hex:00000100 00800000 80400000",
                 ["--from", "vax-f", "--to", "binary32", "--summary"], "vax_f_reads.txt"),
    "JsonVax": ("hex:00000100 00800000 80400000",
                ["--from", "vax-f", "--to", "binary32", "--json"], "vax_f_reads.json"),
    # An unnormal and 1, little-endian.
    "X87Reads": ("hex:0000000000000040FF3F 0000000000000080FF3F",
                 ["--from", "x87-extended", "--to", "binary64", "--rounding", "nearest",
                  "--summary"], "x87_reads.txt"),
    # 1000 and 1, binary32 little-endian: E4M3 has no infinity, and truncation cuts toward zero.
    "E4m3OverflowNearest": ("hex:00007A44 0000803F",
                            ["--from", "binary32", "--to", "fp8-e4m3", "--rounding", "nearest",
                             "--summary"], "binary32_to_e4m3_nearest.txt"),
    "E4m3OverflowTruncate": ("hex:00007A44 0000803F",
                             ["--from", "binary32", "--to", "fp8-e4m3", "--summary"],
                             "binary32_to_e4m3_truncate.txt"),
    # 2^64 in binary64 to binary16: toward zero gives the largest finite, not an infinity.
    "Binary16OverflowTruncate": ("hex:000000000000F043",
                                 ["--from", "binary64", "--to", "binary16", "--summary"],
                                 "binary64_to_binary16_truncate.txt"),
    "JsonSameFormat": ("hfp-long.bin",
                       ["--from", "hfp-long", "--to", "hfp-long", "--to-endian", "little",
                        "--rounding", "nearest", "--json"], "same_format.json"),
}

# Round trips: the fixture, and the format it goes through.
ROUND_TRIPS = {
    ("hfp-short", "binary32"): "roundtrip/short_to_binary32.hfp-short.bin",
    ("binary64", "hfp-long"): "roundtrip/binary64_to_long.binary64.bin",
    ("binary32", "binary64"): "roundtrip/binary32_to_binary64.binary32.bin",
}

PROGRESS_BYTES = (64 << 20) + (1 << 20)  # just over the size that shows progress


class Failure(Exception):
    pass


class Skipped(Exception):
    """The case needs what this run does not have: root, to act as other users or to mount."""


SKIPPED = 77  # the exit status ctest's SKIP_RETURN_CODE names


def needs_root():
    if os.geteuid() != 0:
        raise Skipped("needs root")


def expect(condition, message):
    if not condition:
        raise Failure(message)


class Context:
    def __init__(self, options):
        self.program = ([options.emulator] if options.emulator else []) + [options.program]
        self.native = not options.emulator
        self.data_dir = options.data
        self.work = os.path.join(options.work, options.case)
        shutil.rmtree(self.work, ignore_errors=True)
        os.makedirs(self.work)

    def data(self, name):
        with open(os.path.join(self.data_dir, name), "rb") as f:
            return f.read()

    def path(self, name):
        return os.path.join(self.work, name)

    def write(self, name, data):
        with open(self.path(name), "wb") as f:
            f.write(data)

    def read(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()

    def command(self, args):
        return self.program + ["recode"] + args

    def run(self, args, stdin=b"", stdout=None, status=0):
        """Runs in the work folder; stdin: bytes or an open file; stdout: None to capture."""
        completed = subprocess.run(
            self.command(args), cwd=self.work, timeout=TIMEOUT,
            input=stdin if isinstance(stdin, bytes) else None,
            stdin=None if isinstance(stdin, bytes) else stdin,
            stdout=subprocess.PIPE if stdout is None else stdout, stderr=subprocess.PIPE)
        # A Windows program writes its text with CR LF.
        err = completed.stderr.decode("utf-8", "replace").replace("\r\n", "\n")
        expect(completed.returncode == status,
               f"exit status {completed.returncode}, expected {status}; stderr:\n{err}")
        return completed.stdout, err

    def leftovers(self, keep):
        """Files in the work folder besides those it should hold: a temporary file, say."""
        return sorted(set(os.listdir(self.work)) - set(keep))


def first_difference(got, expected, size):
    for offset in range(0, max(len(got), len(expected)), size):
        a, b = got[offset:offset + size], expected[offset:offset + size]
        if a != b:
            return f"element {offset // size}: got {a.hex().upper()}, expected {b.hex().upper()}"
    return "none"


def expect_bytes(got, expected, size, what):
    expect(got == expected,
           f"{what}: {len(got)} bytes, expected {len(expected)}; first difference at "
           + first_difference(got, expected, size))


def swapped(data, size):
    return b"".join(data[i:i + size][::-1] for i in range(0, len(data), size))


def one_line_naming(err, *parts):
    expect(err.count("\n") == 1 and err.startswith("kelvarin-cli: "),
           f"expected one line of kelvarin-cli on stderr, got:\n{err}")
    for part in parts:
        expect(re.search(part, err), f"stderr does not match '{part}':\n{err}")


# Conversions -------------------------------------------------------------------------------

def case_convert(c, source, target, rounding):
    """Every pair in both roundings, file to file, against the model's bytes."""
    c.write("in.bin", c.data(f"{source}.bin"))
    _, err = c.run(["--from", source, "--to", target, "--rounding", rounding, "in.bin",
                    "out.bin"])
    expect(err == "", f"stderr: {err}")
    expect_bytes(c.read("out.bin"), c.data(f"expected/{source}.{target}.{rounding}.bin"),
                 model.FORMATS[target].size, "out.bin")
    left = c.leftovers(["in.bin", "out.bin"])
    expect(left == [], f"left behind: {left}")


def case_stream(c, source, target, dash):
    """Standard input to standard output, the default rounding; with '-' named or not."""
    names = ["-", "-"] if dash == "dashes" else []
    out, err = c.run(["--from", source, "--to", target] + names, stdin=c.data(f"{source}.bin"))
    expect(err == "", f"stderr: {err}")
    expect_bytes(out, c.data(f"expected/{source}.{target}.truncate.bin"),
                 model.FORMATS[target].size, "standard output")


def case_chunked_pipe(c):
    """Elements that arrive in pieces of 1 to 7 bytes are carried over to the next read."""
    source, target = "hfp-long", "hfp-short"
    data = c.data(f"{source}.bin") * 8
    process = subprocess.Popen(c.command(["--from", source, "--to", target]), cwd=c.work,
                               stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    offset, piece = 0, 1
    while offset < len(data):
        process.stdin.write(data[offset:offset + piece])
        process.stdin.flush()
        offset += piece
        piece = piece % 7 + 1
        time.sleep(0.002)
    process.stdin.close()
    out = process.stdout.read()
    expect(process.wait(timeout=TIMEOUT) == 0, "exit status not 0")
    expect_bytes(out, c.data(f"expected/{source}.{target}.truncate.bin") * 8, 4, "output")


def order_arg(fmt, order):
    return order if order != "own" else fmt.default_order


def case_orders(c, source, target, from_order, to_order):
    """--from-endian and --to-endian, each given, against the model's bytes turned."""
    s, t = model.FORMATS[source], model.FORMATS[target]
    data = c.data(f"{source}.bin")
    if from_order != s.default_order:
        data = swapped(data, s.size)
    expected = c.data(f"expected/{source}.{target}.nearest.bin")
    if to_order != t.default_order:
        expected = swapped(expected, t.size)
    out, _ = c.run(["--from", source, "--from-endian", from_order, "--to", target, "--to-endian",
                    to_order, "--rounding", "nearest"], stdin=data)
    expect_bytes(out, expected, t.size, "standard output")


def case_same_format(c, name, order):
    """The same format on both sides: each element's bits as they were, the bytes turned or
    not."""
    fmt = model.FORMATS[name]
    data = c.data(f"{name}.bin")
    other = "little" if fmt.default_order == "big" else "big"
    to_order = other if order == "turned" else fmt.default_order
    for rounding in ("truncate", "nearest"):
        out, _ = c.run(["--from", name, "--to", name, "--to-endian", to_order, "--rounding",
                        rounding], stdin=data)
        expect_bytes(out, swapped(data, fmt.size) if order == "turned" else data, fmt.size,
                     f"standard output, {rounding}")


def case_round_trip(c, source, through, rounding):
    """Through another format and back: the patterns as they were."""
    data = c.data(ROUND_TRIPS[(source, through)])
    there = subprocess.Popen(
        c.command(["--from", source, "--to", through, "--rounding", rounding]), cwd=c.work,
        stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    back = subprocess.Popen(
        c.command(["--from", through, "--to", source, "--rounding", rounding]), cwd=c.work,
        stdin=there.stdout, stdout=subprocess.PIPE)
    there.stdout.close()
    there.stdin.write(data)
    there.stdin.close()
    out = back.stdout.read()
    expect(there.wait(timeout=TIMEOUT) == 0 and back.wait(timeout=TIMEOUT) == 0,
           "exit status not 0")
    expect_bytes(out, data, model.FORMATS[source].size, "after the round trip")


def case_same_file(c, source, target):
    """IN and OUT the same file: replaced by its conversion, with its permissions."""
    c.write("data.bin", c.data(f"{source}.bin"))
    if c.native:
        os.chmod(c.path("data.bin"), 0o640)
    c.run(["--from", source, "--to", target, "data.bin", "data.bin"])
    expect_bytes(c.read("data.bin"), c.data(f"expected/{source}.{target}.truncate.bin"),
                 model.FORMATS[target].size, "data.bin")
    expect(c.leftovers(["data.bin"]) == [], f"left behind: {c.leftovers(['data.bin'])}")
    if c.native:
        mode = os.stat(c.path("data.bin")).st_mode & 0o777
        expect(mode == 0o640, f"permissions {mode:o}, expected 640")


def case_empty(c):
    out, err = c.run(["--from", "hfp-short", "--to", "binary32", "--summary"])
    expect(out == b"", f"output {out!r}")
    expect(err == "0 elements, hfp-short big-endian to binary32 little-endian, rounding "
                  "truncate\n", f"summary:\n{err}")


def case_summary(c, name):
    source, args, expected_name = SUMMARIES[name]
    with open(os.path.join(os.path.dirname(__file__), "expected", expected_name),
              encoding="utf-8") as f:
        expected = f.read()
    data = bytes.fromhex(source[4:]) if source.startswith("hex:") else c.data(source)
    _, err = c.run(args, stdin=data)
    expect(err == expected, f"summary:\n{err}--- expected\n{expected}")


def xxd(data):
    """xxd's lines for `data`: offset, sixteen bytes in pairs, and the printable ones."""
    lines = []
    for offset in range(0, len(data), 16):
        row = data[offset:offset + 16]
        pairs = " ".join(row[i:i + 2].hex() for i in range(0, len(row), 2))
        text = "".join(chr(b) if 0x20 <= b < 0x7F else "." for b in row)
        lines.append(f"{offset:08x}: {pairs:<39}  {text}")
    return lines


def case_readme(c):
    """The README's worked example, as the program really prints it."""
    with open(os.path.join(os.path.dirname(__file__), "..", "..", "..", "README.md"),
              encoding="utf-8") as f:
        readme = f.read()
    section = readme.split("## Converting files", 1)[1].split("\n## ", 1)[0]
    blocks = section.split("```\n")[1::2]  # every example of the section, one after the other
    commands = [chunk.split("\n") for block in blocks for chunk in block.split("$ ")[1:]]
    expect(len(blocks) >= 2 and len(commands) >= 6, "no worked example found")
    for command, *shown in commands:
        shown = [line for line in shown if line]
        words = shlex.split(command)
        if words[0] == "echo":  # echo HEX... | xxd -r -p >FILE
            c.write(words[-1].lstrip(">"), bytes.fromhex("".join(words[1:words.index("|")])))
            continue
        if words[0] == "xxd":
            printed = xxd(c.read(words[1]))
        else:
            expect(words[:2] == ["./kelvarin", "recode"], f"unexpected command: {command}")
            _, err = c.run(words[2:])
            printed = err.splitlines()
        expect(printed == shown, f"{command}:\n" + "\n".join(printed) + "\n--- in the README\n"
               + "\n".join(shown))


# Record layouts -------------------------------------------------------------------------------

def filler(length, seed):
    """Bytes that stand for headers: no two alike, so a misplaced copy shows."""
    return bytes((seed + 37 * i) % 251 for i in range(length))


def layout_file(c, source, target, rounding, skip, head, elements):
    """IN of a `skip`-byte header and records of `head` bytes and `elements` elements, and the
    OUT that the model's conversions of those elements and the headers unchanged make."""
    size_in, size_out = model.FORMATS[source].size, model.FORMATS[target].size
    data = c.data(f"{source}.bin")
    converted = c.data(f"expected/{source}.{target}.{rounding}.bin")
    records = len(data) // size_in // elements
    pieces_in, pieces_out = [filler(skip, 1)], [filler(skip, 1)]
    for r in range(records):
        first, last = r * elements, (r + 1) * elements
        pieces_in += [filler(head, r + 2), data[first * size_in:last * size_in]]
        pieces_out += [filler(head, r + 2), converted[first * size_out:last * size_out]]
    return b"".join(pieces_in), b"".join(pieces_out), records * elements


# The layouts: formats, rounding, header bytes, --count or --record, and the elements converted.
LAYOUTS = {
    "record": ("hfp-short", "binary32", "truncate", 10, ["--record", "3:5"]),
    "record-nohead": ("binary64", "hfp-long", "nearest", 0, ["--record", "0:4"]),
    "count": ("binary64", "hfp-short", "nearest", 7, ["--count", "6"]),
    "skip": ("hfp-long", "binary64", "truncate", 17, []),
}


def layout_args(source, target, rounding, skip, extra):
    return (["--from", source, "--to", target, "--rounding", rounding, "--skip", str(skip)]
            + extra)


def case_layout(c, name):
    """A header copied, then records or a count of elements converted, byte for byte against
    the model's conversions with every other byte unchanged; the summary counts only the
    converted elements."""
    source, target, rounding, skip, extra = LAYOUTS[name]
    size_in, size_out = model.FORMATS[source].size, model.FORMATS[target].size
    if extra and extra[0] == "--record":
        head, elements = (int(n) for n in extra[1].split(":"))
        given, expected, converted = layout_file(c, source, target, rounding, skip, head,
                                                 elements)
    else:
        count = int(extra[1]) if extra else len(c.data(f"{source}.bin")) // size_in
        tail = filler(5, 200) if extra else b""  # what follows --count, copied unchanged
        given = (filler(skip, 1) + c.data(f"{source}.bin")[:count * size_in] + tail)
        expected = (filler(skip, 1) + c.data(f"expected/{source}.{target}.{rounding}.bin")
                    [:count * size_out] + tail)
        converted = count
    c.write("in.bin", given)
    _, err = c.run(layout_args(source, target, rounding, skip, extra) + ["in.bin", "out.bin"])
    expect(err == "", f"stderr: {err}")
    expect_bytes(c.read("out.bin"), expected, 1, "out.bin")
    # The summary of the same elements converted on their own: the headers count for nothing.
    bare = b"".join(given[i:i + size_in] for i in element_offsets(given, skip, extra, size_in))
    _, summary = c.run(layout_args(source, target, rounding, skip, extra) + ["--summary"],
                       stdin=given)
    _, alone = c.run(["--from", source, "--to", target, "--rounding", rounding, "--summary"],
                     stdin=bare)
    expect(summary.startswith(f"{converted} elements, "), f"summary:\n{summary}")
    expect(summary == alone, f"summary:\n{summary}--- of the elements alone\n{alone}")


def element_offsets(given, skip, extra, size):
    """Where the converted elements of `given` begin, as the layout places them."""
    if extra and extra[0] == "--record":
        head, elements = (int(n) for n in extra[1].split(":"))
        record = head + elements * size
        return [skip + r * record + head + e * size
                for r in range((len(given) - skip) // record) for e in range(elements)]
    count = int(extra[1]) if extra else (len(given) - skip) // size
    return [skip + e * size for e in range(count)]


def case_incomplete(c, where):
    """An input that ends inside a record, or before --count's elements: one line naming the
    offset, and OUT left as it was."""
    given, _, _ = layout_file(c, "hfp-short", "binary32", "truncate", 10, 3, 5)
    records = (len(given) - 10) // 23
    if where == "stdout":  # a record's head and two elements, then the end
        last = filler(3, 99) + bytes.fromhex("4110000042200000")
        got, err = c.run(["--from", "hfp-short", "--to", "binary32", "--skip", "10", "--record",
                          "3:5"], stdin=given + last, status=1)
        one_line_naming(err, fr"^kelvarin-cli: standard input: an incomplete record at offset "
                        fr"{10 + records * 23}: 11 bytes of the 23 that --record 3:5 takes; the "
                        r"bytes before it were written to standard output$")
        _, whole, _ = layout_file(c, "hfp-short", "binary32", "truncate", 10, 3, 5)
        expect(got.startswith(whole), "the whole records before are not on standard output")
        return
    if where == "skip":  # after --skip alone, trailing bytes as in a file of elements only
        given = filler(10, 1) + c.data("hfp-short.bin") + b"\x41\x10"
        args = ["--skip", "10"]
        message = (fr"^kelvarin-cli: in\.bin: 2 trailing bytes at offset {len(given) - 2} "
                   r"\(hfp-short elements are 4 bytes\); out\.bin is left as it was$")
    elif where == "record":  # a record's head and two elements and a half
        given += filler(3, 99) + bytes.fromhex("4110000042200000C1")
        args = ["--skip", "10", "--record", "3:5"]
        message = (fr"^kelvarin-cli: in\.bin: an incomplete record at offset {10 + records * 23}: "
                   r"12 bytes of the 23 that --record 3:5 takes; out\.bin is left as it was$")
    else:
        args = ["--skip", "10", "--count", str(len(given))]
        message = (fr"^kelvarin-cli: in\.bin: ends at offset {len(given)}, inside the "
                   fr"{10 + 4 * len(given)} bytes that --skip and --count take; out\.bin is "
                   r"left as it was$")
    c.write("in.bin", given)
    c.write("out.bin", b"what was there before")
    _, err = c.run(["--from", "hfp-short", "--to", "binary32"] + args + ["in.bin", "out.bin"],
                   status=1)
    one_line_naming(err, message)
    expect(c.read("out.bin") == b"what was there before", "out.bin was changed")
    expect(c.leftovers(["in.bin", "out.bin"]) == [], f"left behind: {c.leftovers(['in.bin'])}")


# Faults --------------------------------------------------------------------------------------

def with_trailing(c, extra):
    c.write("in.bin", c.data("hfp-short.bin") + extra)
    return len(c.data("hfp-short.bin")), len(c.data("hfp-short.bin")) // 4


def case_trailing(c, out):
    """An input that does not end with a whole element."""
    offset, elements = with_trailing(c, b"\x41\x10\x00")
    args = ["--from", "hfp-short", "--to", "binary32", "in.bin"]
    head = fr"^kelvarin-cli: in\.bin: 3 trailing bytes at offset {offset} \(hfp-short elements " \
           r"are 4 bytes\); "
    if out == "stdout":
        got, err = c.run(args, status=1)
        expect_bytes(got, c.data("expected/hfp-short.binary32.truncate.bin"), 4,
                     "standard output")
        one_line_naming(err, head + f"the {elements} whole elements before them were written to "
                        r"standard output$")
        return
    keep = ["in.bin"]
    if out == "existing":
        c.write("out.bin", b"what was there before")
        keep.append("out.bin")
    _, err = c.run(args + ["out.bin"], status=1)
    one_line_naming(err, head + r"out\.bin is left as it was$")
    expect(c.leftovers(keep) == [], f"left behind: {c.leftovers(keep)}")
    if out == "existing":
        expect(c.read("out.bin") == b"what was there before", "out.bin was changed")


def case_trailing_byte(c):
    """One trailing byte after one element, on standard input: the words for one."""
    got, err = c.run(["--from", "binary64", "--to", "hfp-long"],
                     stdin=bytes.fromhex("000000000000F03F") + b"\x00", status=1)
    expect(got == bytes.fromhex("4110000000000000"), f"output {got.hex()}")
    one_line_naming(err, r"^kelvarin-cli: standard input: 1 trailing byte at offset 8 "
                    r"\(binary64 elements are 8 bytes\); the 1 whole element before it was "
                    r"written to standard output$")


def case_unreadable(c, kind):
    name = {"missing": "missing.bin", "directory": "folder", "error": "/proc/self/mem"}[kind]
    if kind == "directory":
        os.mkdir(c.path("folder"))
    _, err = c.run(["--from", "binary32", "--to", "binary64", name, "out.bin"], status=1)
    one_line_naming(err, f"^kelvarin-cli: cannot read {re.escape(name)}: ")
    expect(c.leftovers(["folder"]) == [], f"left behind: {c.leftovers(['folder'])}")


def unwritable_folder(c):
    """A folder that cannot be written: as root, one of the kernel's."""
    if os.geteuid() == 0:
        return "/sys"
    os.mkdir(c.path("locked"))
    os.chmod(c.path("locked"), 0o555)
    return "locked"


def case_unwritable(c, kind):
    c.write("in.bin", c.data("binary32.bin"))
    if kind == "missing-folder":
        out = "missing/out.bin"
    elif kind == "locked-folder":
        out = unwritable_folder(c) + "/kelvarin-recode-out.bin"
    else:
        os.mkdir(c.path("folder"))
        out = "folder"
    _, err = c.run(["--from", "binary32", "--to", "binary64", "in.bin", out], status=1)
    one_line_naming(err, f"^kelvarin-cli: cannot write {re.escape(out)}: ")
    expect(not os.path.exists(c.path(out)) or kind == "directory", f"{out} was made")
    expect(c.leftovers(["in.bin", "folder", "locked"]) == [], "something was left behind")
    if kind == "locked-folder" and out.startswith("/sys"):
        expect(not any(n.startswith("kelvarin-recode-out") for n in os.listdir("/sys")),
               "a file was left in /sys")


def case_read_only(c):
    """An OUT its owner protected from writing is not replaced by the back door of its folder;
    root may write it, as it may with any program."""
    c.write("in.bin", c.data("binary32.bin"))
    c.write("out.bin", b"what was there before")
    os.chmod(c.path("out.bin"), 0o444)
    args = ["--from", "binary32", "--to", "binary64", "in.bin", "out.bin"]
    if c.native and os.geteuid() == 0:
        c.run(args)
        expect_bytes(c.read("out.bin"), c.data("expected/binary32.binary64.truncate.bin"), 8,
                     "out.bin")
        mode = os.stat(c.path("out.bin")).st_mode & 0o777
        expect(mode == 0o444, f"permissions {mode:o}, expected 444")
    else:
        _, err = c.run(args, status=1)
        one_line_naming(err, r"^kelvarin-cli: cannot write out\.bin: Permission denied$")
        expect(c.read("out.bin") == b"what was there before", "out.bin was changed")
    expect(c.leftovers(["in.bin", "out.bin"]) == [], "something was left behind")


def case_full(c, where):
    """A disk that is full: /dev/full as OUT, or standard output on it."""
    c.write("in.bin", c.data("binary32.bin"))
    args = ["--from", "binary32", "--to", "binary64", "in.bin"]
    if where == "out":
        _, err = c.run(args + ["/dev/full"], status=1)
        one_line_naming(err, "^kelvarin-cli: cannot write /dev/full: No space left on device$")
    else:
        with open("/dev/full", "wb") as full:
            _, err = c.run(args, stdout=full, status=1)
        one_line_naming(err, "^kelvarin-cli: cannot write standard output: No space left on "
                        "device$")


def case_closed_pipe(c):
    """The reader of standard output goes away; SIGPIPE ignored, the write fails."""
    c.write("in.bin", b"\0" * (8 << 20))
    process = subprocess.Popen(c.command(["--from", "binary32", "--to", "binary64", "in.bin"]),
                               cwd=c.work, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               preexec_fn=lambda: signal.signal(signal.SIGPIPE, signal.SIG_IGN))
    process.stdout.read(10)
    process.stdout.close()
    err = process.stderr.read().decode().replace("\r\n", "\n")
    status = process.wait(timeout=TIMEOUT)
    expect(status == 1, f"exit status {status}; stderr:\n{err}")
    one_line_naming(err, "^kelvarin-cli: cannot write standard output: Broken pipe$")


def case_interrupt(c, name):
    """A signal in the middle of a run leaves OUT as it was and no temporary file, and the
    process ends by that signal."""
    c.write("out.bin", b"what was there before")
    process = subprocess.Popen(c.command(["--from", "binary32", "--to", "binary64", "-",
                                          "out.bin"]), cwd=c.work, stdin=subprocess.PIPE)
    process.stdin.write(b"\0" * 4096)
    process.stdin.flush()
    deadline = time.time() + TIMEOUT
    while c.leftovers(["out.bin"]) == [] and time.time() < deadline:
        time.sleep(0.05)
    expect(c.leftovers(["out.bin"]) != [], "no temporary file seen while running")
    number = getattr(signal, name)
    process.send_signal(number)
    status = process.wait(timeout=TIMEOUT)
    if c.native:
        expect(status == -number, f"exit status {status}, expected the end by {name}")
    else:
        expect(status != 0, "exit status 0 after an interrupt")
    expect(c.leftovers(["out.bin"]) == [], f"left behind: {c.leftovers(['out.bin'])}")
    expect(c.read("out.bin") == b"what was there before", "out.bin was changed")


def case_file_size_limit(c):
    """A file-size limit is a write error like any other: a message, exit status 1, OUT as it
    was, nothing left."""
    c.write("in.bin", b"\0" * (1 << 20))
    c.write("out.bin", b"what was there before")
    limit = 1 << 16

    def limited():
        resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))

    completed = subprocess.run(
        c.command(["--from", "binary32", "--to", "binary64", "in.bin", "out.bin"]), cwd=c.work,
        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, preexec_fn=limited, timeout=TIMEOUT)
    err = completed.stderr.decode()
    expect(completed.returncode == 1, f"exit status {completed.returncode}; stderr:\n{err}")
    one_line_naming(err, r"^kelvarin-cli: cannot write out\.bin: File too large$")
    expect(c.read("out.bin") == b"what was there before", "out.bin was changed")
    expect(c.leftovers(["in.bin", "out.bin"]) == [], f"left behind: {c.leftovers([])}")


def case_large(c):
    """Beyond 4 GiB: sizes, offsets and counts in 64 bits. The bytes of each element only turn
    around, the quickest way through."""
    with open(c.path("large.bin"), "wb") as f:
        f.truncate((4 << 30) + 3)  # sparse: zeros
    with open(os.devnull, "wb") as null:
        _, err = c.run(["--from", "hfp-short", "--to", "hfp-short", "--to-endian", "little",
                        "large.bin"], stdout=null, status=1)
    os.remove(c.path("large.bin"))
    one_line_naming(err, r"^kelvarin-cli: large\.bin: 3 trailing bytes at offset 4294967296 .*"
                    r"the 1073741824 whole elements before them were written to standard output$")


# Progress ------------------------------------------------------------------------------------

def big_input(c):
    with open(c.path("big.bin"), "wb") as f:
        f.truncate(PROGRESS_BYTES)  # sparse: zeros


def on_terminal(c, args, stdin=subprocess.DEVNULL):
    """Runs with standard error on a pseudo-terminal; returns what the terminal received."""
    controller, terminal = pty.openpty()
    process = subprocess.Popen(c.command(args), cwd=c.work, stdin=stdin,
                               stdout=subprocess.DEVNULL, stderr=terminal)
    os.close(terminal)
    received = b""
    while True:
        try:
            chunk = os.read(controller, 4096)
        except OSError:  # the program closed its end
            break
        if not chunk:
            break
        received += chunk
    os.close(controller)
    expect(process.wait(timeout=TIMEOUT) == 0, "exit status not 0")
    return received


def screen_line(received):
    """What the last line of the terminal shows after carriage returns redraw it."""
    line = []
    column = 0
    for byte in received.decode("utf-8", "replace"):
        if byte == "\r":
            column = 0
        elif byte == "\n":
            line, column = [], 0
        else:
            line[column:column + 1] = [byte]
            column += 1
    return "".join(line)


PROGRESS_LINE = re.compile(rb"\r *\d{1,3}%  \d+\.\d of 65\.0 MiB")


def case_progress(c, kind):
    big_input(c)
    try:
        check_progress(c, kind)
    finally:
        os.remove(c.path("big.bin"))


def check_progress(c, kind):
    args = ["--from", "hfp-short", "--to", "binary32"]
    if kind == "shown":
        received = on_terminal(c, args + ["big.bin"])
        expect(PROGRESS_LINE.search(received), f"no progress line in {received!r}")
        expect(screen_line(received).strip() == "",
               f"the progress line was not cleared: {received!r}")
    elif kind == "silenced":
        received = on_terminal(c, args + ["--no-progress", "big.bin"])
        expect(received == b"", f"terminal received {received!r}")
    elif kind == "small":
        with open(c.path("big.bin"), "r+b") as f:
            f.truncate(64 << 20)  # not more than 64 MiB
        received = on_terminal(c, args + ["big.bin"])
        expect(received == b"", f"terminal received {received!r}")
    elif kind == "pipe":  # no size known
        feeder = subprocess.Popen(["cat", c.path("big.bin")], stdout=subprocess.PIPE)
        received = on_terminal(c, args, stdin=feeder.stdout)
        feeder.stdout.close()
        feeder.wait(timeout=TIMEOUT)
        expect(received == b"", f"terminal received {received!r}")
    else:  # standard error a file
        with open(c.path("err.txt"), "wb") as err, open(os.devnull, "wb") as null:
            status = subprocess.run(c.command(args + ["big.bin"]), cwd=c.work, stdout=null,
                                    stderr=err, timeout=TIMEOUT).returncode
        expect(status == 0, f"exit status {status}")
        expect(c.read("err.txt") == b"", f"stderr: {c.read('err.txt')!r}")


# Where OUT leads ------------------------------------------------------------------------------

TO_BINARY64 = ["--from", "binary32", "--to", "binary64", "in.bin"]


def converted(c):
    """in.bin of binary32 elements; returns the bytes of its conversion to binary64."""
    c.write("in.bin", c.data("binary32.bin"))
    return c.data("expected/binary32.binary64.truncate.bin")


def case_stream_out(c, name):
    """OUT that names an open descriptor or a FIFO is written as it is, as "-" is: appending
    where the descriptor appends, nothing made beside it."""
    expected = converted(c)
    keep = ["in.bin", "f"]
    c.write("f", b"what was there before\n")
    if name == "null":  # a device, on Windows too
        c.run(TO_BINARY64 + ["/dev/null" if c.native else "NUL"])
    elif name == "fifo":
        os.mkfifo(c.path("pipe"))
        keep.append("pipe")
        reader = subprocess.Popen(["cat", c.path("pipe")], stdout=subprocess.PIPE)
        c.run(TO_BINARY64 + ["pipe"])
        got = reader.communicate(timeout=TIMEOUT)[0]
        expect_bytes(got, expected, 8, "what the FIFO carried")
    else:
        fd = os.open(c.path("f"), os.O_WRONLY | os.O_APPEND)
        out = {"dev-stdout": "/dev/stdout", "dev-stderr": "/dev/stderr", "dev-fd": f"/dev/fd/{fd}",
               "proc-fd": f"/proc/self/fd/{fd}"}[name]
        streams = ({"stdout": fd} if name == "dev-stdout" else
                   {"stderr": fd} if name == "dev-stderr" else {"pass_fds": (fd,)})
        completed = subprocess.run(c.command(TO_BINARY64 + [out]), cwd=c.work, timeout=TIMEOUT,
                                   stdin=subprocess.DEVNULL, **streams)
        os.close(fd)
        expect(completed.returncode == 0, f"exit status {completed.returncode}")
        expect_bytes(c.read("f"), b"what was there before\n" + expected, 8, "f")
    expect(c.leftovers(keep) == [], f"left behind: {c.leftovers(keep)}")


def case_long_name(c, state):
    """An OUT name of 255 bytes, the most a folder takes: the temporary file's name fits too,
    and on Windows a path longer than MAX_PATH is no obstacle."""
    expected = converted(c)
    name = "o" * 251 + ".bin"
    if state == "existing":
        c.write(name, b"what was there before")
    c.run(TO_BINARY64 + [name])
    expect_bytes(c.read(name), expected, 8, "the long name")
    c.run(["--from", "binary64", "--to", "binary64", name, name])  # read and replaced in place
    expect_bytes(c.read(name), expected, 8, "the long name as IN and OUT")
    expect(c.leftovers(["in.bin", name]) == [], f"left behind: {c.leftovers(['in.bin', name])}")


def case_names(c):
    """Names outside any ANSI code page reach the files they name, on both builds, and the
    messages name them in UTF-8."""
    expected = converted(c)
    os.rename(c.path("in.bin"), c.path("é.bin"))
    c.write("e.bin", b"\0" * 8)  # what a name folded to the code page would read
    c.run(["--from", "binary32", "--to", "binary64", "é.bin", "résumé.out"])
    expect_bytes(c.read("résumé.out"), expected, 8, "résumé.out")
    c.write("😀.bin", c.data("binary32.bin"))
    c.run(["--from", "binary32", "--to", "binary64", "😀.bin", "日本.out"])
    expect_bytes(c.read("日本.out"), expected, 8, "日本.out")
    _, err = c.run(["--from", "binary32", "--to", "binary64", "😀.missing", "x.out"], status=1)
    one_line_naming(err, r"^kelvarin-cli: cannot read 😀\.missing: No such file or directory$")
    keep = ["é.bin", "e.bin", "résumé.out", "😀.bin", "日本.out"]
    expect(c.leftovers(keep) == [], f"left behind: {c.leftovers(keep)}")


def case_link(c, kind):
    """A symbolic link as OUT: the file at the end of its links is replaced, or made where a
    dangling link leads; the links stay; a loop is an error that changes nothing."""
    expected = converted(c)
    if kind == "loop":
        os.symlink("b", c.path("a"))
        os.symlink("a", c.path("b"))
        _, err = c.run(TO_BINARY64 + ["a"], status=1)
        one_line_naming(err, r"^kelvarin-cli: cannot write a: Too many levels of symbolic links$")
        expect(os.readlink(c.path("a")) == "b" and os.readlink(c.path("b")) == "a",
               "the links were changed")
        expect(c.leftovers(["in.bin", "a", "b"]) == [], "something was left behind")
        return
    os.mkdir(c.path("sub"))
    if kind == "chain":  # out.bin -> sub/link -> real.bin, each relative to its own folder
        c.write("sub/real.bin", b"what was there before")
    os.symlink("real.bin", c.path("sub/link"))
    os.symlink("sub/link", c.path("out.bin"))
    c.run(TO_BINARY64 + ["out.bin"])
    expect(os.path.islink(c.path("out.bin")) and os.path.islink(c.path("sub/link")),
           "a link was replaced by a file")
    expect_bytes(c.read("sub/real.bin"), expected, 8, "sub/real.bin")
    expect(sorted(os.listdir(c.path("sub"))) == ["link", "real.bin"],
           f"in sub: {os.listdir(c.path('sub'))}")
    expect(c.leftovers(["in.bin", "out.bin", "sub"]) == [], "something was left behind")


# The bits a replaced file keeps: its permissions, never setuid, setgid or sticky.
MODES = [(0o4755, 0o755), (0o2750, 0o750), (0o1604, 0o604), (0o6777, 0o777), (0o640, 0o640)]
HIDDEN = 0x2  # FILE_ATTRIBUTE_HIDDEN
DOS_ATTRIBUTES = "user.DOSATTRIB"  # where Wine keeps a file's Windows attributes


def case_marks(c):
    """The new OUT keeps the old one's permissions without setuid, setgid and sticky, and its
    owner and group (natively); the Windows build keeps its attributes."""
    expected = converted(c)
    if not c.native:
        c.write("out.bin", b"what was there before")
        os.setxattr(c.path("out.bin"), DOS_ATTRIBUTES, b"0x22")  # hidden, archive
        c.run(TO_BINARY64 + ["out.bin"])
        expect_bytes(c.read("out.bin"), expected, 8, "out.bin")
        attributes = int(os.getxattr(c.path("out.bin"), DOS_ATTRIBUTES).split(b"\0")[0], 16)
        expect(attributes & HIDDEN, f"attributes {attributes:#x}: no longer hidden")
        return
    for before, after in MODES:
        c.write("out.bin", b"what was there before")
        os.chmod(c.path("out.bin"), before)
        if os.geteuid() == 0:
            os.chown(c.path("out.bin"), 1234, 2345)
        c.run(TO_BINARY64 + ["out.bin"])
        expect_bytes(c.read("out.bin"), expected, 8, "out.bin")
        status = os.stat(c.path("out.bin"))
        expect(status.st_mode & 0o7777 == after,
               f"permissions {status.st_mode & 0o7777:o} from {before:o}, expected {after:o}")
        if os.geteuid() == 0:
            expect((status.st_uid, status.st_gid) == (1234, 2345),
                   f"owner {status.st_uid}:{status.st_gid}, expected 1234:2345")
        os.remove(c.path("out.bin"))
    expect(c.leftovers(["in.bin"]) == [], f"left behind: {c.leftovers(['in.bin'])}")


NOBODY = 65534


def as_nobody():
    os.setgroups([])
    os.setgid(NOBODY)
    os.setuid(NOBODY)


def case_fail_fast(c, kind):
    """A folder where OUT cannot be replaced is refused before any input is read: the run ends
    while its standard input is still open and empty."""
    needs_root()
    folder = c.path("shared")
    os.mkdir(folder)
    c.write("shared/out.bin", b"what was there before")
    if kind == "sticky":  # another user's file in a sticky folder, writable but not his to replace
        os.chown(c.path("shared/out.bin"), 1234, 1234)
        os.chmod(c.path("shared/out.bin"), 0o666)
        os.chmod(folder, 0o1777)
        words = "Operation not permitted"
    else:
        os.chown(c.path("shared/out.bin"), NOBODY, NOBODY)
        os.chmod(folder, 0o555)
        words = "Permission denied"
    process = subprocess.Popen(
        c.command(["--from", "binary32", "--to", "binary64", "-", "shared/out.bin"]), cwd=c.work,
        stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
        preexec_fn=as_nobody)
    try:
        status = process.wait(timeout=60)
    except subprocess.TimeoutExpired:
        process.kill()
        raise Failure("still waiting for input: the refusal did not come first")
    finally:
        process.stdin.close()
    err = process.stderr.read().decode()
    expect(status == 1, f"exit status {status}; stderr:\n{err}")
    one_line_naming(err, rf"^kelvarin-cli: cannot write shared/out\.bin: {words}$")
    expect(c.read("shared/out.bin") == b"what was there before", "out.bin was changed")
    expect(os.listdir(folder) == ["out.bin"], f"in the folder: {os.listdir(folder)}")


def case_durable(c):
    """The temporary file is on the disk before the rename, and the rename before the end: the
    folder is synced after it."""
    expected = converted(c)
    c.write("out.bin", b"what was there before")
    trace = c.work + ".trace"
    # LeakSanitizer cannot work under ptrace: the sanitizers' build runs without it here.
    asan = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "detect_leaks=0"]))
    completed = subprocess.run(
        ["strace", "-f", "-o", trace, "-e", "trace=openat,fsync,fdatasync,rename,renameat,"
         "renameat2"] + c.command(TO_BINARY64 + ["out.bin"]), cwd=c.work, timeout=TIMEOUT,
        env=dict(os.environ, ASAN_OPTIONS=asan))
    expect(completed.returncode == 0, f"exit status {completed.returncode}")
    expect_bytes(c.read("out.bin"), expected, 8, "out.bin")
    with open(trace, encoding="utf-8", errors="replace") as f:
        calls = [line.split(None, 1)[1] for line in f if " " in line]
    temporary = [int(m.group(1)) for call in calls
                 if (m := re.match(r'openat\(.*kelvarin-[0-9a-f]+\.tmp".*O_EXCL.*\) = (\d+)', call))]
    expect(len(temporary) == 1, f"the temporary file's opening not found in:\n{calls}")
    renamed = [i for i, call in enumerate(calls) if re.match(r"rename(at2?)?\(.*out\.bin", call)]
    expect(len(renamed) == 1, "the rename not found")
    before = calls[:renamed[0]]
    expect(any(re.match(rf"f(data)?sync\({temporary[0]}\)", call) for call in before),
           "the temporary file was not synced before the rename")
    folders = [int(m.group(1)) for call in calls[renamed[0]:]
               if (m := re.match(r'openat\(AT_FDCWD, "\.", .*O_DIRECTORY.*\) = (\d+)', call))]
    expect(any(re.match(rf"fsync\({fd}\)", call) for fd in folders
               for call in calls[renamed[0]:]), "the folder was not synced after the rename")
    os.remove(trace)


def case_read_only_mount(c):
    """An existing OUT on a read-only mount: the message names the cause."""
    needs_root()
    converted(c)
    c.write("out.bin", b"what was there before")
    command = " ".join(shlex.quote(word) for word in c.command(TO_BINARY64 + ["out.bin"]))
    script = ("mount --bind . . && mount -o remount,bind,ro . && cd ../" +
              shlex.quote(os.path.basename(c.work)) + " && exec " + command)
    completed = subprocess.run(["unshare", "-m", "sh", "-c", script], cwd=c.work,
                               stderr=subprocess.PIPE, timeout=TIMEOUT)
    err = completed.stderr.decode()
    expect(completed.returncode == 1, f"exit status {completed.returncode}; stderr:\n{err}")
    one_line_naming(err, r"^kelvarin-cli: cannot write out\.bin: Read-only file system$")


def case_reset_input(c):
    """Standard input a connection that the other end reset: the message says so."""
    server = socket.socket()
    server.bind(("127.0.0.1", 0))
    server.listen(1)
    client = socket.create_connection(server.getsockname())
    peer, _ = server.accept()
    peer.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
    peer.close()  # a reset, not an end
    server.close()
    time.sleep(0.2)
    _, err = c.run(["--from", "binary32", "--to", "binary64"], stdin=client.fileno(), status=1)
    client.close()
    one_line_naming(err, r"^kelvarin-cli: cannot read standard input: Connection reset by peer$")


CASES = {
    "Convert": case_convert,
    "Stream": case_stream,
    "ChunkedPipe": case_chunked_pipe,
    "Orders": case_orders,
    "SameFormat": case_same_format,
    "RoundTrip": case_round_trip,
    "SameFile": case_same_file,
    "Empty": case_empty,
    "Summary": case_summary,
    "Readme": case_readme,
    "Layout": case_layout,
    "Incomplete": case_incomplete,
    "Trailing": case_trailing,
    "TrailingByte": case_trailing_byte,
    "Unreadable": case_unreadable,
    "Unwritable": case_unwritable,
    "ReadOnly": case_read_only,
    "Full": case_full,
    "ClosedPipe": case_closed_pipe,
    "Interrupt": case_interrupt,
    "FileSizeLimit": case_file_size_limit,
    "StreamOut": case_stream_out,
    "LongName": case_long_name,
    "Names": case_names,
    "Link": case_link,
    "Marks": case_marks,
    "FailFast": case_fail_fast,
    "Durable": case_durable,
    "ReadOnlyMount": case_read_only_mount,
    "ResetInput": case_reset_input,
    "Large": case_large,
    "Progress": case_progress,
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--emulator")
    parser.add_argument("--data", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("case")
    options = parser.parse_args()
    name, *arguments = options.case.split(".")
    try:
        CASES[name](Context(options), *arguments)
    except Failure as failure:
        print(f"{options.case}: {failure}", file=sys.stderr)
        return 1
    except Skipped as skipped:
        print(f"{options.case}: skipped, {skipped}", file=sys.stderr)
        return SKIPPED
    return 0


if __name__ == "__main__":
    sys.exit(main())
