"""kelvarin.dask: lazy arrays with the input's chunks and a dtype known before computing, the
bytes of one kelvarin.recode call, and the counts as a lazy reduction."""

import dask
import dask.array as da
import numpy as np
import pytest
from dask.delayed import Delayed

import kelvarin
import kelvarin.dask
from conftest import patterns


@pytest.fixture(autouse=True)
def local_scheduler():
    with dask.config.set(scheduler="threads"):
        yield


def test_elements_block_by_block():
    source = patterns("hfp-short", 100_000, 9).astype(">u4")
    array = da.from_array(source, chunks=(30_000,))
    lazy = kelvarin.dask.recode(array, "hfp-short", "binary32", rounding="nearest")
    assert lazy.dtype == np.float32 and lazy.chunks == array.chunks
    expected, counts = kelvarin.recode(source, "hfp-short", "binary32", rounding="nearest",
                                       summary=True)
    assert lazy.compute().tobytes() == expected.tobytes()
    lazy_counts = kelvarin.dask.summary(array, "hfp-short", "binary32", rounding="nearest")
    assert isinstance(lazy_counts, Delayed)
    assert lazy_counts.compute() == counts


def test_bytes_in_chunks_of_whole_elements():
    source = patterns("binary64", 9_000, 10).astype("<u8")
    array = da.from_array(source.view(np.uint8), chunks=(8 * 2_000,))
    lazy = kelvarin.dask.recode(array, "binary64", "hfp-long")
    assert lazy.dtype == np.dtype(">u8")
    assert lazy.chunks == ((2_000,) * 4 + (1_000,),)
    assert lazy.compute().tobytes() == kelvarin.recode(source, "binary64", "hfp-long").tobytes()


def test_two_dimensions_keep_their_chunks():
    source = patterns("hfp-short", 60 * 500, 11).astype(">u4").reshape(60, 500)
    array = da.from_array(source, chunks=(25, 200))
    lazy = kelvarin.dask.recode(array, "hfp-short", "binary64")
    assert lazy.chunks == array.chunks
    assert lazy.compute().tobytes() == kelvarin.recode(source, "hfp-short", "binary64").tobytes()


@pytest.mark.parametrize("array, words", [
    (da.zeros(12, dtype=np.uint8, chunks=6), r"^array: blocks of uint8 hold no whole hfp-short"),
    (da.zeros(12, dtype=np.uint16, chunks=6), r"^array: blocks of uint16 hold no whole hfp-short"),
])
def test_blocks_of_no_whole_elements(array, words):
    with pytest.raises(ValueError, match=words):
        kelvarin.dask.recode(array, "hfp-short", "binary32")


def test_words_are_checked_before_computing():
    array = da.zeros(8, dtype=np.uint32, chunks=4)
    with pytest.raises(ValueError, match="^rounding: up not in"):
        kelvarin.dask.recode(array, "hfp-short", "binary32", rounding="up")
    with pytest.raises(ValueError, match="^to_format: x not in"):
        kelvarin.dask.summary(array, "hfp-short", "x")


def test_results_written_to_a_file(tmp_path):
    source = patterns("binary32", 50_000, 13).astype("<u4")
    lazy = kelvarin.dask.recode(da.from_array(source, chunks=(7_000,)), "binary32", "hfp-short")
    path = tmp_path / "out.ibm"
    written = kelvarin.dask.to_file(lazy, path)
    assert written.compute() == 4 * source.size
    assert path.read_bytes() == kelvarin.recode(source, "binary32", "hfp-short").tobytes()
    with pytest.raises(ValueError, match="^array: 2 dimensions"):
        kelvarin.dask.to_file(da.zeros((2, 2), chunks=1), path)
