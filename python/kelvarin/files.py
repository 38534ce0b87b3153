"""recode_file: one file converted into another as kelvarin-cli recode converts it: OUT is
written to a temporary file beside it and put in its place only once the whole run succeeded,
so that a failed run leaves an existing OUT as it was and no temporary file behind."""

import os
import stat
import tempfile

from ._kelvarin import count_keys, formats, recode, trailing_words

# Bytes read at a time: whole elements of every format, and memory bounded whatever the file.
_CHUNK_BYTES = 16 << 20


def _element_size(from_format):
    for row in formats():
        if row["name"] == from_format:
            return row["size"]
    # recode names the formats there are in its error.
    recode(b"", from_format, from_format)
    raise AssertionError("unreachable")


def _replaceable(path):
    """The file to replace (where a symbolic link leads), or None when path is a device or a
    pipe, which is written as the run goes."""
    try:
        status = os.stat(path)
    except FileNotFoundError:
        return os.path.realpath(path)
    if stat.S_ISDIR(status.st_mode):
        raise IsADirectoryError(f"cannot write {path}: Is a directory")
    return os.path.realpath(path) if stat.S_ISREG(status.st_mode) else None


def _recode_stream(source, sink, in_path, from_format, to_format, options):
    size = _element_size(from_format)
    chunk = bytearray(_CHUNK_BYTES - _CHUNK_BYTES % size)
    view = memoryview(chunk)
    totals = dict.fromkeys(count_keys(), 0)
    filled = offset = 0
    while True:
        read = source.readinto(view[filled:])
        filled += read
        if read and filled < len(chunk):
            continue
        whole = filled - filled % size
        if whole:
            results, counts = recode(view[:whole], from_format, to_format, summary=True, **options)
            sink.write(memoryview(results).cast("B"))
            for key, count in counts.items():
                totals[key] += count
            view[: filled - whole] = view[whole:filled]
            offset += whole
            filled -= whole
        if not read:
            break
    return totals, trailing_words(in_path, offset + filled, from_format)


def recode_file(in_path, out_path, from_format, to_format, *, rounding="truncate",
                from_endian=None, to_endian=None, saturate=False, threads=1):
    """Convert the file in_path into out_path (which may be in_path itself) and return the
    counts, keyed as kelvarin-cli recode --json keys them.

    The arguments are those of kelvarin.recode. A file that does not end with a whole element
    raises ValueError with kelvarin-cli's words and leaves out_path as it was."""
    options = dict(rounding=rounding, from_endian=from_endian, to_endian=to_endian,
                   saturate=saturate, threads=threads)
    in_path, out_path = os.fspath(in_path), os.fspath(out_path)
    target = _replaceable(out_path)
    with open(in_path, "rb", buffering=0) as source:
        if target is None:
            with open(out_path, "wb") as sink:
                totals, trailing = _recode_stream(source, sink, in_path, from_format, to_format,
                                                  options)
            if trailing:
                raise ValueError(f"{trailing}; the whole elements before were written to "
                                 f"{out_path}")
            return totals
        folder, name = os.path.split(target)
        descriptor, temporary = tempfile.mkstemp(prefix=name + ".kelvarin-", suffix=".tmp",
                                                 dir=folder or ".")
        try:
            if os.path.exists(target):
                os.chmod(temporary, stat.S_IMODE(os.stat(target).st_mode))
            with os.fdopen(descriptor, "wb") as sink:
                totals, trailing = _recode_stream(source, sink, in_path, from_format, to_format,
                                                  options)
                if trailing:
                    raise ValueError(f"{trailing}; {out_path} is left as it was")
                sink.flush()
                os.fsync(sink.fileno())
            os.replace(temporary, target)
        except BaseException:
            if os.path.exists(temporary):
                os.unlink(temporary)
            raise
    return totals
