"""kelvarin.recode_file: the bytes and counts of kelvarin.recode (saturated too), IN itself as
OUT, a symbolic link's file replaced, and the command's rules for a file that does not end with
a whole element: OUT left as it was and no temporary file behind."""

import os

import numpy as np
import pytest

import kelvarin
from conftest import patterns


def test_a_file_as_recode_converts_it(tmp_path):
    # More than one read's worth, so that elements are carried across reads.
    source = patterns("hfp-long", 2_500_001, 7).astype(">u8")
    in_path, out_path = tmp_path / "longs.ibm", tmp_path / "doubles.bin"
    source.tofile(in_path)
    counts = kelvarin.recode_file(in_path, out_path, "hfp-long", "binary64")
    results, expected = kelvarin.recode(source, "hfp-long", "binary64", summary=True)
    assert out_path.read_bytes() == results.tobytes()
    assert counts == expected


def test_in_place_and_through_a_link(tmp_path):
    source = patterns("binary32", 10000, 8).astype("<u4")
    path = tmp_path / "values.f32"
    source.tofile(path)
    os.chmod(path, 0o640)
    link = tmp_path / "link"
    link.symlink_to(path.name)
    kelvarin.recode_file(str(path), str(link), "binary32", "hfp-short")  # str and PathLike
    assert link.is_symlink()
    assert path.read_bytes() == kelvarin.recode(source, "binary32", "hfp-short").tobytes()
    assert (path.stat().st_mode & 0o777) == 0o640
    assert sorted(p.name for p in tmp_path.iterdir()) == ["link", "values.f32"]


def test_trailing_bytes_leave_out_as_it_was(tmp_path):
    in_path, out_path = tmp_path / "odd.ibm", tmp_path / "out.f32"
    in_path.write_bytes(bytes(4 * 1000 + 3))
    out_path.write_bytes(b"before")
    with pytest.raises(ValueError) as raised:
        kelvarin.recode_file(str(in_path), str(out_path), "hfp-short", "binary32")
    assert str(raised.value) == (f"{in_path}: 3 trailing bytes at offset 4000 (hfp-short "
                                 f"elements are 4 bytes); {out_path} is left as it was")
    assert out_path.read_bytes() == b"before"
    assert sorted(p.name for p in tmp_path.iterdir()) == ["odd.ibm", "out.f32"]


@pytest.mark.parametrize("in_name, out_name, words", [
    ("in", ".", r"^cannot write .*: Is a directory$"),
    ("missing", "out", r"^cannot read .*/missing: No such file or directory$"),
])
def test_files_that_cannot_be_read_or_written(tmp_path, in_name, out_name, words):
    (tmp_path / "in").write_bytes(bytes(8))
    with pytest.raises(OSError, match=words):
        kelvarin.recode_file(str(tmp_path / in_name), str(tmp_path / out_name), "hfp-short",
                             "binary32")
    assert sorted(p.name for p in tmp_path.iterdir()) == ["in"]


def test_saturate(tmp_path):
    source = np.array([np.inf, -1e300, 0.5], "<f8")
    in_path, out_path = tmp_path / "doubles.bin", tmp_path / "singles.bin"
    source.tofile(in_path)
    counts = kelvarin.recode_file(in_path, out_path, "binary64", "binary32", rounding="nearest",
                                  saturate=True)
    results, expected = kelvarin.recode(source, "binary64", "binary32", rounding="nearest",
                                        saturate=True, summary=True)
    assert out_path.read_bytes() == results.tobytes()
    big = float(np.finfo(np.float32).max)
    assert np.fromfile(out_path, "<f4").tolist() == [big, -big, 0.5]
    assert counts == expected
