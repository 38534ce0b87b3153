"""What the Python tests share: the programs and libraries of the build under test, given by
CTest in the environment, and patterns of every format with their edges weighted in."""

import os
import pathlib

import numpy as np
import pytest

import kelvarin


def _given(name):
    value = os.environ.get(name)
    if not value:
        pytest.fail(f"{name} is not set: the tests run through ctest, which sets it")
    return pathlib.Path(value)


@pytest.fixture(scope="session")
def cli():
    return _given("KELVARIN_CLI")


@pytest.fixture(scope="session")
def shared_library():
    return _given("KELVARIN_SHARED_LIBRARY")


def format_row(name):
    return next(row for row in kelvarin.formats() if row["name"] == name)


def patterns(name, count, seed):
    """Random patterns of a format, with zeros, the largest and smallest exponents and
    (System/360) characteristic 0 among them: unsigned integers of its register image, or, for
    sizes numpy has no integer of, rows of the image's bytes, the least significant first."""
    row = format_row(name)
    size = row["size"]
    # The register image: x87's 80 bits, in either size of element.
    bits = 80 if row["family"] == "x87" else 8 * size
    rng = np.random.default_rng(seed)
    exponent_mask = ((1 << row["exponent_bits"]) - 1) << (bits - 1 - row["exponent_bits"])
    sign = 1 << (bits - 1)
    if size <= 8:
        p = rng.integers(0, np.iinfo(np.uint64).max, count, dtype=np.uint64, endpoint=True)
        p &= np.uint64((1 << bits) - 1)
        p[0::7] &= np.uint64(~exponent_mask & ((1 << bits) - 1))  # subnormals, characteristic 0
        p[1::7] |= np.uint64(exponent_mask)  # infinities, NaNs, the largest System/360
        p[2::7] &= np.uint64(sign)  # zeros of both signs
        return p.astype(f"u{size}")
    p = [int.from_bytes(r.tobytes(), "little") & ((1 << bits) - 1)
         for r in rng.integers(0, 256, (count, size), dtype=np.uint8)]
    for i in range(0, count, 7):
        p[i] &= ~exponent_mask
        p[i + 1:i + 2] = [v | exponent_mask for v in p[i + 1:i + 2]]
        p[i + 2:i + 3] = [v & sign for v in p[i + 2:i + 3]]
    return np.frombuffer(b"".join(v.to_bytes(size, "little") for v in p),
                         np.uint8).reshape(count, size)
