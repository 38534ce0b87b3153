"""A dask.distributed local cluster of 4 worker processes: a file of System/360 shorts opened
as memmaps, converted in 16 MiB blocks, gives exactly the bytes and counts of one
kelvarin.recode call, gathered or written to a file by the workers; many files converted with client.map over kelvarin.recode_file give
those of kelvarin.recode each. KELVARIN_CLUSTER_MIB sets the file's size (256 by default)."""

import os

import numpy as np
import pytest

distributed = pytest.importorskip("distributed")

import kelvarin
import kelvarin.dask

BLOCK_BYTES = 16 << 20


@pytest.fixture(scope="module")
def client():
    with distributed.LocalCluster(n_workers=4, threads_per_worker=1, processes=True,
                                  dashboard_address=None) as cluster:
        with distributed.Client(cluster) as client:
            yield client


def write_shorts(path, mib, seed):
    """Random System/360 short patterns, a sixteenth of them with a characteristic near the
    ends of binary32's range."""
    rng = np.random.default_rng(seed)
    with open(path, "wb") as f:
        for _ in range(0, mib, 16):
            p = rng.integers(0, 1 << 32, min(16, mib) << 18, dtype=np.uint32)
            p[::16] = (p[::16] & 0x80FFFFFF) | (rng.integers(0x1C, 0x24, p[::16].size, dtype=np.uint32) << 24)
            p.astype(">u4").tofile(f)


def test_one_file_in_blocks(client, tmp_path):
    mib = int(os.environ.get("KELVARIN_CLUSTER_MIB", "256"))
    path = tmp_path / "survey.ibm"
    write_shorts(path, mib, 12)
    try:
        check_file_in_blocks(client, path, mib)
    finally:
        path.unlink()  # pytest keeps the folders of its last runs


def check_file_in_blocks(client, path, mib):
    array = kelvarin.dask.from_file(path, "hfp-short", chunk_bytes=BLOCK_BYTES)
    assert array.dtype == np.dtype(">u4") and array.numblocks == (max(1, mib // 16),)
    lazy = kelvarin.dask.recode(array, "hfp-short", "binary32", rounding="nearest")
    lazy_counts = kelvarin.dask.summary(array, "hfp-short", "binary32", rounding="nearest")
    results, counts = client.compute([lazy, lazy_counts], sync=True)
    expected, expected_counts = kelvarin.recode(np.memmap(path, dtype=">u4", mode="r"),
                                                "hfp-short", "binary32", rounding="nearest",
                                                summary=True)
    assert results.dtype == np.float32
    assert results.tobytes() == expected.tobytes()
    assert counts == expected_counts and counts["elements"] == mib << 18
    # The same, each worker writing its blocks into one file.
    out = path.with_suffix(".f32")
    try:
        written = kelvarin.dask.to_file(lazy, out)
        assert client.compute(written, sync=True) == expected.nbytes
        assert out.read_bytes() == expected.tobytes()
    finally:
        out.unlink()


def test_many_files_with_client_map(client, tmp_path):
    ins = [tmp_path / f"line{i}.ibm" for i in range(8)]
    outs = [tmp_path / f"line{i}.f32" for i in range(8)]
    for i, path in enumerate(ins):
        write_shorts(path, 2, 100 + i)
    futures = client.map(kelvarin.recode_file, ins, outs,
                         from_format="hfp-short", to_format="binary32", pure=False)
    for path, out, counts in zip(ins, outs, client.gather(futures)):
        results, expected = kelvarin.recode(path.read_bytes(), "hfp-short", "binary32",
                                            summary=True)
        assert out.read_bytes() == results.tobytes()
        assert counts == expected
