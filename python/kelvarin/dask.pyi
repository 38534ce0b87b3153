# Types of kelvarin.dask for type checkers.
import os
from typing import Any, Literal

import dask.array as da
from dask.delayed import Delayed

Rounding = Literal["truncate", "nearest"]
Endian = Literal["big", "little"]

def from_file(path: str | os.PathLike[str], from_format: str, *, from_endian: Endian | None = ...,
              chunk_bytes: int = ...) -> da.Array: ...
def recode(array: Any, from_format: str, to_format: str, *, rounding: Rounding = ...,
           from_endian: Endian | None = ..., to_endian: Endian | None = ...,
           saturate: bool = ..., threads: int = ...) -> da.Array: ...
def summary(array: Any, from_format: str, to_format: str, *, rounding: Rounding = ...,
            from_endian: Endian | None = ..., to_endian: Endian | None = ...,
            saturate: bool = ..., threads: int = ...) -> Delayed: ...
def to_file(array: da.Array, path: str | os.PathLike[str]) -> da.Array: ...
