# Types of the kelvarin package for type checkers.
import os
from typing import Any, Literal, overload

import numpy as np
import numpy.typing as npt

__version__: str

Buffer = bytes | bytearray | memoryview | npt.NDArray[Any]
Rounding = Literal["truncate", "nearest"]
Endian = Literal["big", "little"]
Counts = dict[str, int]

@overload
def recode(data: Buffer, from_format: str, to_format: str, *, rounding: Rounding = ...,
           from_endian: Endian | None = ..., to_endian: Endian | None = ...,
           saturate: bool = ..., out: Any = ..., threads: int = ...,
           summary: Literal[False] = ...) -> npt.NDArray[Any]: ...
@overload
def recode(data: Buffer, from_format: str, to_format: str, *, rounding: Rounding = ...,
           from_endian: Endian | None = ..., to_endian: Endian | None = ...,
           saturate: bool = ..., out: Any = ..., threads: int = ...,
           summary: Literal[True]) -> tuple[npt.NDArray[Any], Counts]: ...
def recode_file(in_path: str | os.PathLike[str], out_path: str | os.PathLike[str],
                from_format: str, to_format: str, *, rounding: Rounding = ...,
                from_endian: Endian | None = ..., to_endian: Endian | None = ...,
                saturate: bool = ...) -> Counts: ...
def convert(text: str, input: Literal["decimal", "intel", "non-intel"] = ...,
            bits: Literal[64, 32] = ..., order: Literal["register", "memory"] = ...,
            strict: bool = ...) -> dict[str, str]: ...
def explain(text: str, input: Literal["decimal", "intel", "non-intel"] = ...,
            bits: Literal[64, 32] = ..., order: Literal["register", "memory"] = ...,
            strict: bool = ...) -> dict[str, Any]: ...
def formats() -> list[dict[str, Any]]: ...
def count_keys() -> list[str]: ...
