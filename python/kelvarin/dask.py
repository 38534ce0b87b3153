"""Kelvarin on Dask arrays: lazy conversions block by block, the chunking of the input kept,
and the counts of a conversion as a lazy reduction over the blocks. The same code runs on a
dask.distributed cluster (each worker imports kelvarin) or on the local scheduler."""

import os

import dask
import dask.array as da
import numpy as np

from ._kelvarin import count_keys, formats, trailing_words
from ._kelvarin import recode as _recode


def _size_of(name):
    for row in formats():
        if row["name"] == name:
            return row["size"]
    _recode(b"", name, name)  # raises ValueError naming the formats there are
    raise AssertionError("unreachable")


def _elements_of(array, from_format):
    """The element size, and whether the items are bytes. Blocks must hold whole elements:
    either the elements themselves (an itemsize of the format's size, as a memmap of ">u4"
    holds System/360 shorts) or bytes in chunks of whole elements along the last axis."""
    size = _size_of(from_format)
    if array.dtype.itemsize == size:
        return size, False
    if array.dtype.itemsize == 1 and all(c % size == 0 for c in array.chunks[-1]):
        return size, True
    raise ValueError(f"array: blocks of {array.dtype} hold no whole {from_format} elements "
                     f"({size} bytes each)")


def _mapped(path, dtype, offset, count):
    return np.memmap(path, dtype=dtype, mode="r", offset=offset, shape=(count,))


def from_file(path, from_format, *, from_endian=None, chunk_bytes=16 << 20):
    """A lazy dask.array of the elements of a file, each block a memmap of its own bytes that
    the worker converting it opens, so that no data passes through the scheduler.

    The items are unsigned integers of the element's size in the file's byte order (or bytes,
    for sizes numpy has no integer of), in blocks of whole elements of at most chunk_bytes;
    a file that does not end with a whole element raises ValueError with kelvarin-cli's
    words."""
    path = os.fspath(path)
    size = _size_of(from_format)
    order = from_endian or next(r["usual_order"] for r in formats() if r["name"] == from_format)
    _recode(b"", from_format, from_format, from_endian=from_endian)
    total = os.path.getsize(path)
    trailing = trailing_words(path, total, from_format)
    if trailing:
        raise ValueError(trailing)
    if size in (1, 2, 4, 8):
        dtype, item = np.dtype(("<" if order == "little" else ">") + f"u{size}"), size
    else:
        dtype, item = np.dtype("u1"), 1
    per_block = max(1, chunk_bytes // size) * size // item
    items = total // item
    starts = range(0, items, per_block)
    counts = tuple(min(per_block, items - start) for start in starts) or (0,)
    name = "kelvarin-file-" + dask.base.tokenize(path, os.path.getmtime(path), dtype, per_block)
    graph = {(name, i): (_mapped, path, dtype, start * item, count)
             for i, (start, count) in enumerate(zip(starts, counts))}
    if not starts:
        graph = {(name, 0): (np.empty, 0, dtype)}
    return da.Array(graph, name, chunks=(counts,), dtype=dtype)


def _write_block(block, path, block_info=None):
    start = block_info[0]["array-location"][0][0]
    data = np.ascontiguousarray(block)
    with open(path, "r+b") as f:
        f.seek(start * data.itemsize)
        f.write(memoryview(data).cast("B"))
    return np.array([data.nbytes])


def to_file(array, path):
    """A lazy writing of a one-dimensional dask array's bytes into the file `path`, each block
    by the worker that holds it, at its own offset: compute() gives the bytes written. The file
    is made (or cut) to the array's size at once; it must be where every worker sees it."""
    array = da.asarray(array)
    if array.ndim != 1:
        raise ValueError(f"array: {array.ndim} dimensions; to_file writes one")
    path = os.fspath(path)
    with open(path, "wb") as f:
        f.truncate(array.nbytes)
    written = da.map_blocks(_write_block, array, path, dtype=np.int64,
                            chunks=((1,) * array.numblocks[0],))
    return written.sum()


def _recode_block(block, from_format, to_format, size, as_bytes, options):
    results = _recode(np.ascontiguousarray(block), from_format, to_format, **options)
    shape = block.shape[:-1] + (block.shape[-1] // size,) if as_bytes else block.shape
    return results.reshape(shape + results.shape[1:])


def _counts_of_block(block, from_format, to_format, options):
    return _recode(np.ascontiguousarray(block), from_format, to_format, summary=True,
                   **options)[1]


def _sum_counts(counts):
    totals = dict.fromkeys(count_keys(), 0)
    for block in counts:
        for key, count in block.items():
            totals[key] += count
    return totals


def _options(rounding, from_endian, to_endian, saturate, threads):
    return dict(rounding=rounding, from_endian=from_endian, to_endian=to_endian,
                saturate=saturate, threads=threads)


def recode(array, from_format, to_format, *, rounding="truncate", from_endian=None,
           to_endian=None, saturate=False, threads=1):
    """A lazy dask.array of kelvarin.recode's results, block by block.

    array: a dask array (or anything da.asarray takes) whose items are the elements, or bytes
    in chunks of whole elements along the last axis. The other arguments are kelvarin.recode's.
    The result has the input's chunks (counted in elements), and its dtype is known without
    computing anything."""
    array = da.asarray(array)
    size, as_bytes = _elements_of(array, from_format)
    options = _options(rounding, from_endian, to_endian, saturate, threads)
    # One element converted tells the dtype, and checks the words before any block is.
    probe = _recode(bytes(size), from_format, to_format, **options)
    chunks = array.chunks
    if as_bytes:
        chunks = chunks[:-1] + (tuple(c // size for c in chunks[-1]),)
    new_axis = None
    if probe.ndim > 1:  # rows of bytes, for an element size numpy has no integer of
        chunks = chunks + ((probe.shape[1],),)
        new_axis = [array.ndim]
    return da.map_blocks(_recode_block, array, from_format, to_format, size, as_bytes, options,
                         dtype=probe.dtype, chunks=chunks, new_axis=new_axis)


def summary(array, from_format, to_format, *, rounding="truncate", from_endian=None,
            to_endian=None, saturate=False, threads=1):
    """A lazy reduction of the counts of recode(array, ...) over all blocks: a dask Delayed
    whose compute() gives the counts of one kelvarin.recode call on the whole array."""
    array = da.asarray(array)
    _elements_of(array, from_format)
    options = _options(rounding, from_endian, to_endian, saturate, threads)
    _recode(b"", from_format, to_format, **options)
    blocks = [dask.delayed(_counts_of_block)(block, from_format, to_format, options)
              for block in array.to_delayed().ravel()]
    return dask.delayed(_sum_counts)(blocks)
