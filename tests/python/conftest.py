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
    """Random patterns of a format as unsigned integers of its register image, with zeros,
    the largest and smallest exponents and (System/360) characteristic 0 among them."""
    row = format_row(name)
    bits = 8 * row["size"]
    rng = np.random.default_rng(seed)
    p = rng.integers(0, np.iinfo(np.uint64).max, count, dtype=np.uint64, endpoint=True)
    if bits < 64:
        p &= np.uint64((1 << bits) - 1)
    exponent_shift = np.uint64(bits - 1 - row["exponent_bits"])
    exponent_mask = np.uint64((1 << row["exponent_bits"]) - 1) << exponent_shift
    p[0::7] &= ~exponent_mask                 # subnormals, characteristic 0
    p[1::7] |= exponent_mask                  # infinities, NaNs, the largest System/360
    p[2::7] &= np.uint64(1) << np.uint64(bits - 1)  # zeros of both signs
    return p.astype(f"u{row['size']}")
