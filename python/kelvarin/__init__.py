"""Kelvarin: exact conversions between binary floating-point formats (IEEE 754 binary16 to
binary128, bfloat16 and FP8, x87 extended, IBM System/360 hexadecimal, VAX; kelvarin.formats()
lists them) for arrays (recode, recode_file), and between IEEE binary64/binary32 and System/360
for one text (convert, explain). kelvarin.dask converts Dask arrays block by block.

    >>> import numpy as np, kelvarin
    >>> kelvarin.recode(np.array([0xC276A000], dtype=">u4"), "hfp-short", "binary32")
    array([-118.625], dtype=float32)
"""

import functools

from . import _kelvarin
from ._kelvarin import __version__


def _picklable(native):
    """The native function behind a Python one of the same name in this package, so that Dask
    and multiprocessing send it to workers by name (a native function cannot be pickled)."""

    @functools.wraps(native)
    def function(*args, **kwargs):
        return native(*args, **kwargs)

    function.__module__ = __name__
    function.__qualname__ = native.__name__
    return function


convert = _picklable(_kelvarin.convert)
count_keys = _picklable(_kelvarin.count_keys)
explain = _picklable(_kelvarin.explain)
formats = _picklable(_kelvarin.formats)
recode = _picklable(_kelvarin.recode)
recode_file = _picklable(_kelvarin.recode_file)

__all__ = ["__version__", "convert", "count_keys", "explain", "formats", "recode", "recode_file"]
