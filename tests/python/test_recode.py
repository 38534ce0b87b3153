"""kelvarin.recode: the values of System/360 short patterns against their definition, every
pair of formats against the C interface, the arrays it returns, the buffers it takes, out=,
threads and its errors."""

import ctypes
import fractions
import mmap
import sys

import numpy as np
import pytest

import kelvarin
from conftest import format_row, patterns

NAMES = [row["name"] for row in kelvarin.formats()]
# The formats whose elements numpy holds as unsigned integers (the tests' patterns).
WORD_NAMES = [name for name in NAMES if format_row(name)["size"] in (1, 2, 4, 8)]
NATIVE = sys.byteorder


def hfp_short_value(p):
    """The value a System/360 short pattern stands for, exactly, read as Kelvarin reads it:
    characteristic 0 or fraction 0 is +0."""
    sign = -1 if p >> 31 else 1
    characteristic = (p >> 24) & 0x7F
    fraction = p & 0xFFFFFF
    if characteristic == 0 or fraction == 0:
        return fractions.Fraction(0)
    return sign * fractions.Fraction(fraction, 1 << 24) * fractions.Fraction(16) ** (characteristic - 64)


@pytest.mark.parametrize("rounding", ["truncate", "nearest"])
def test_hfp_short_to_binary64_is_the_exact_value(rounding):
    # binary64 holds every System/360 short value, so both roundings give it exactly.
    source = patterns("hfp-short", 20000, 1)
    results = kelvarin.recode(source.astype(">u4"), "hfp-short", "binary64", rounding=rounding)
    assert results.dtype == np.float64
    expected = np.array([float(hfp_short_value(int(p))) for p in source])
    assert np.array_equal(results.view(np.uint64), expected.view(np.uint64))


def test_hfp_short_to_binary32_nearest_rounds_the_exact_value_once():
    source = patterns("hfp-short", 20000, 2)
    results = kelvarin.recode(source.astype(">u4"), "hfp-short", "binary32", rounding="nearest")
    # The exact value is a binary64 and numpy rounds it once to binary32, ties to even.
    exact = np.array([float(hfp_short_value(int(p))) for p in source])
    with np.errstate(over="ignore"):
        expected = exact.astype(np.float32)
    assert np.array_equal(results.view(np.uint32), expected.view(np.uint32))


class CInterface:
    """libkelvarin.so through ctypes."""

    class Spec(ctypes.Structure):
        _fields_ = [(name, ctypes.c_int) for name in
                    ("from_format", "from_order", "to_format", "to_order", "rounding")]

    def __init__(self, path):
        lib = ctypes.CDLL(str(path))
        lib.kv_format_by_name.argtypes = [ctypes.c_char_p]
        lib.kv_kind_count.restype = ctypes.c_int
        lib.kv_kind_key.restype = ctypes.c_char_p
        lib.kv_kind_key.argtypes = [ctypes.c_int]
        lib.kv_status_text.restype = ctypes.c_char_p
        lib.kv_version.restype = ctypes.c_char_p
        slots = 32
        self.Counts = type("Counts", (ctypes.Structure,), {
            "_fields_": [("elements", ctypes.c_uint64), ("kinds", ctypes.c_uint64 * slots)]})
        lib.kv_recode.argtypes = [ctypes.POINTER(self.Spec), ctypes.c_void_p, ctypes.c_size_t,
                                  ctypes.c_void_p, ctypes.c_size_t, ctypes.POINTER(self.Counts)]
        self.lib = lib

    def recode(self, data, from_format, to_format, rounding, from_order, to_order):
        lib = self.lib
        orders = {"little": 0, "big": 1}
        spec = self.Spec(lib.kv_format_by_name(from_format.encode()), orders[from_order],
                         lib.kv_format_by_name(to_format.encode()), orders[to_order],
                         {"truncate": 0, "nearest": 1}[rounding])
        out = np.zeros(data.nbytes // format_row(from_format)["size"] * format_row(to_format)["size"],
                       np.uint8)
        counts = self.Counts()
        status = lib.kv_recode(ctypes.byref(spec), data.ctypes.data, data.nbytes, out.ctypes.data,
                               out.nbytes, ctypes.byref(counts))
        assert status == 0, lib.kv_status_text(status)
        keyed = {"elements": counts.elements}
        for kind in range(lib.kv_kind_count()):
            keyed[lib.kv_kind_key(kind).decode()] = counts.kinds[kind]
        return out, keyed


@pytest.fixture(scope="module")
def c_interface(shared_library):
    return CInterface(shared_library)


@pytest.mark.parametrize("from_format", WORD_NAMES)
@pytest.mark.parametrize("to_format", WORD_NAMES)
@pytest.mark.parametrize("rounding", ["truncate", "nearest"])
def test_every_pair_as_the_c_interface_gives_it(c_interface, from_format, to_format, rounding):
    source = patterns(from_format, 5000, NAMES.index(from_format) * 16 + NAMES.index(to_format))
    for from_order, to_order in [("big", "little"), ("little", "big")]:
        data = source.astype(("<" if from_order == "little" else ">") + source.dtype.str[1:])
        results, counts = kelvarin.recode(data, from_format, to_format, rounding=rounding,
                                          from_endian=from_order, to_endian=to_order,
                                          summary=True)
        expected, expected_counts = c_interface.recode(data, from_format, to_format, rounding,
                                                       from_order, to_order)
        assert bytes(results.tobytes()) == expected.tobytes()
        assert counts == expected_counts
        assert list(counts) == kelvarin.count_keys()


def test_ctypes_names_and_version(c_interface):
    lib = c_interface.lib
    for index, row in enumerate(kelvarin.formats()):
        assert lib.kv_format_by_name(row["name"].encode()) == index
    assert lib.kv_format_by_name(b"vax") == -1
    assert lib.kv_version().decode() == kelvarin.__version__
    assert lib.kv_status_text(1).decode() == "the input does not end with a whole element"


NUMPY_FLOATS = {(2, 5), (4, 8), (8, 11)}  # size and exponent bits of numpy's float types


def result_type(row, order):
    if (row["family"] == "ieee" and (row["size"], row["exponent_bits"]) in NUMPY_FLOATS
            and order == NATIVE):
        return np.dtype(f"f{row['size']}")
    if row["size"] == 1:
        return np.dtype("u1")
    return np.dtype(("<" if order == "little" else ">") + f"u{row['size']}")


@pytest.mark.parametrize("to_format", WORD_NAMES)
@pytest.mark.parametrize("order", ["little", "big"])
def test_the_type_of_the_results(to_format, order):
    row = format_row(to_format)
    results = kelvarin.recode(bytes(16), "hfp-long", to_format, to_endian=order)
    assert results.dtype == result_type(row, order)
    assert results.shape == (2,)
    default = kelvarin.recode(bytes(16), "hfp-long", to_format)
    assert default.dtype == result_type(row, row["usual_order"])


def test_every_kind_of_buffer(tmp_path):
    source = patterns("hfp-short", 4096, 3).astype(">u4")
    expected = kelvarin.recode(source, "hfp-short", "binary32")
    raw = source.tobytes()
    path = tmp_path / "shorts.ibm"
    path.write_bytes(raw)
    with open(path, "rb") as f, mmap.mmap(f.fileno(), 0, access=mmap.ACCESS_READ) as mapped:
        buffers = [raw, bytearray(raw), memoryview(raw), np.frombuffer(raw, np.uint8),
                   np.memmap(path, dtype=">u4", mode="r"), mapped]
        for data in buffers:
            assert kelvarin.recode(data, "hfp-short", "binary32").tobytes() == expected.tobytes()
        del buffers, data


def test_results_into_out():
    source = patterns("hfp-short", 1000, 4).astype(">u4")
    expected = kelvarin.recode(source, "hfp-short", "binary64")
    out = np.full(1200, -1.0)
    assert kelvarin.recode(source, "hfp-short", "binary64", out=out) is out
    assert np.array_equal(out[:1000].view(np.uint64), expected.view(np.uint64))
    assert np.all(out[1000:] == -1.0)
    # In place: the same bytes, formats of the same size.
    in_place = source.copy()
    kelvarin.recode(in_place, "hfp-short", "binary32", out=in_place)
    assert in_place.tobytes() == kelvarin.recode(source, "hfp-short", "binary32").tobytes()


@pytest.mark.parametrize("make_out, error, words", [
    (lambda s: np.zeros(999, np.float32), ValueError,
     "out: the output holds fewer elements than the input"),
    (lambda s: s.view(np.uint8)[4:], ValueError, "out: the input and the output overlap"),
    (lambda s: bytes(4000), TypeError, "out must be a writable contiguous buffer"),
    (lambda s: np.zeros((1000, 2), np.float32)[:, 0], TypeError, "out must be a writable contiguous buffer"),
])
def test_out_that_breaks_the_rules(make_out, error, words):
    source = np.zeros(2000, np.uint32)
    data = source[:1000]
    out = make_out(source)
    before = np.array(out, copy=True)
    with pytest.raises(error, match=words):
        kelvarin.recode(data, "hfp-short", "binary32", out=out)
    assert np.array_equal(np.asarray(out), before)


@pytest.mark.parametrize("threads", [2, 3, 8, 64])
@pytest.mark.parametrize("pair", [("hfp-short", "binary32"), ("binary64", "hfp-long"),
                                  ("hfp-long", "binary32")])
def test_threads_give_the_results_of_one(threads, pair):
    # Several chunks of at least a MiB, and one short chunk at the end.
    source = patterns(pair[0], 1_500_003, 5)
    one, one_counts = kelvarin.recode(source, *pair, rounding="nearest", summary=True)
    many, many_counts = kelvarin.recode(source, *pair, rounding="nearest", threads=threads,
                                        summary=True)
    assert many.tobytes() == one.tobytes()
    assert many_counts == one_counts


def test_saturate():
    infinity = np.array([0x7F800000, 0xFF800000], "<u4")
    plain = kelvarin.recode(infinity, "binary32", "binary16", to_endian="big")
    assert plain.tolist() == [0x7C00, 0xFC00]
    results, counts = kelvarin.recode(infinity, "binary32", "binary16", to_endian="big",
                                      saturate=True, summary=True)
    assert results.tolist() == [0x7BFF, 0xFBFF] and counts["saturated"] == 2


@pytest.mark.parametrize("call, error, words", [
    (lambda: kelvarin.recode(b"1234", "hfp-shorty", "binary32"), ValueError,
     r"^from_format: hfp-shorty not in \{" + ",".join(NAMES) + r"\}$"),
    (lambda: kelvarin.recode(b"1234", "hfp-short", "binary32", rounding="up"), ValueError,
     r"^rounding: up not in \{truncate,nearest\}$"),
    (lambda: kelvarin.recode(b"1234", "hfp-short", "binary32", to_endian="middle"), ValueError,
     r"^to_endian: middle not in \{little,big\}$"),
    (lambda: kelvarin.recode(b"123456", "hfp-short", "binary32"), ValueError,
     r"^data: 2 trailing bytes at offset 4 \(hfp-short elements are 4 bytes\)$"),
    (lambda: kelvarin.recode(b"1234", "hfp-short", "binary32", threads=0), ValueError,
     r"^threads: 0 is not 1 or more$"),
    (lambda: kelvarin.recode(1234, "hfp-short", "binary32"), TypeError,
     r"^data must be a contiguous buffer"),
    (lambda: kelvarin.recode(np.zeros((4, 4), np.uint32)[:, 1], "hfp-short", "binary32"),
     TypeError, r"^data must be a contiguous buffer"),
    (lambda: kelvarin.recode(b"1234", 4, "binary32"), TypeError, r"incompatible"),
])
def test_errors(call, error, words):
    with pytest.raises(error, match=words):
        call()


def test_counts_as_the_command_keys_them(cli, tmp_path):
    import json
    import subprocess
    source = patterns("binary64", 30000, 6)
    path = tmp_path / "doubles.bin"
    path.write_bytes(source.astype("<u8").tobytes())
    run = subprocess.run([str(cli), "recode", "--from", "binary64", "--to", "hfp-short", "--json",
                          "--rounding", "nearest", str(path), str(tmp_path / "out.ibm")],
                         capture_output=True, text=True, check=True)
    summary = json.loads(run.stderr)
    results, counts = kelvarin.recode(source.astype("<u8"), "binary64", "hfp-short",
                                      rounding="nearest", summary=True)
    assert counts == {key: summary[key] for key in kelvarin.count_keys()}
    assert results.tobytes() == (tmp_path / "out.ibm").read_bytes()


def test_help_and_formats():
    assert "from_format" in kelvarin.recode.__doc__ and "threads" in kelvarin.recode.__doc__
    rows = kelvarin.formats()
    assert [row["name"] for row in rows] == NAMES and len(set(NAMES)) == len(NAMES)
    for row in rows:
        assert set(row) >= {"name", "title", "family", "size", "usual_order"}
        assert row["usual_order"] in ("little", "big")


def test_python_threads_at_once():
    # The lock is let go of during each conversion: calls from several threads at once, each
    # with its own arrays, give what they give one after another.
    from concurrent.futures import ThreadPoolExecutor
    sources = [patterns("hfp-long", 400_000, 20 + i).astype(">u8") for i in range(6)]
    alone = [kelvarin.recode(s, "hfp-long", "binary32", summary=True) for s in sources]
    with ThreadPoolExecutor(6) as pool:
        together = list(pool.map(
            lambda s: kelvarin.recode(s, "hfp-long", "binary32", summary=True), sources))
    for (a, a_counts), (t, t_counts) in zip(alone, together):
        assert a.tobytes() == t.tobytes() and a_counts == t_counts


def test_functions_pickle_by_name():
    # What Dask and multiprocessing send to their workers.
    import pickle
    for function in (kelvarin.recode, kelvarin.recode_file, kelvarin.convert, kelvarin.explain,
                     kelvarin.formats, kelvarin.count_keys):
        assert pickle.loads(pickle.dumps(function)) is function
    assert "from_format" in kelvarin.recode_file.__doc__
