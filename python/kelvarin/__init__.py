"""Kelvarin: exact conversions between IEEE 754 binary64/binary32 and IBM System/360
hexadecimal floating point, for arrays (recode, recode_file) and for one text (convert,
explain). kelvarin.dask converts Dask arrays block by block.

    >>> import numpy as np, kelvarin
    >>> kelvarin.recode(np.array([0xC276A000], dtype=">u4"), "hfp-short", "binary32")
    array([-118.625], dtype=float32)
"""

from ._kelvarin import __version__, convert, count_keys, explain, formats, recode
from .files import recode_file

__all__ = ["__version__", "convert", "count_keys", "explain", "formats", "recode", "recode_file"]
