#!/usr/bin/python3
"""Kelvarin from Python, side by side with its peers on the same data (best of --runs):

1. kelvarin.recode of a 64 MiB array (System/360 short -> binary32, everyday values and random
   patterns) beside the C++ call on the same buffers (Recode, through libkelvarin's kv_recode);
2. kelvarin.recode(threads=N), the engine's threaded Recode, beside a memcpy of the same bytes
   on N threads, 64 MiB and 1 GiB, and at 64 MiB beside the C++ threaded call;
3. the numpy expression users write for IBM floats, timed and compared element by element with
   Kelvarin's nearest mode;
4. a dask.distributed local cluster of 4 worker processes converting a 256 MiB file in 16 MiB
   blocks (counts only, results gathered, results written to a file), and 16 files of 16 MiB with client.map over kelvarin.recode_file.

Usage: bench/python_bench.py [--build build/linux] [--runs 7] [--skip-cluster] [--only-threads]
Run with Debian's interpreter (/usr/bin/python3), which has numpy, Dask and the module's build."""

import argparse
import ctypes
import os
import pathlib
import subprocess
import sys
import tempfile
import time

MIB = 1 << 20


def best_of(runs, action, between=None):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        action()
        times.append(time.perf_counter() - start)
        if between:
            between()
    return min(times)


def best_of_pair(runs, first, second):
    """The best times of two actions run by turns, so that the machine's other work falls on
    both alike."""
    times = ([], [])
    for _ in range(runs):
        for action, taken in zip((first, second), times):
            start = time.perf_counter()
            action()
            taken.append(time.perf_counter() - start)
    return min(times[0]), min(times[1])


def rate(nbytes, seconds):
    return f"{nbytes / seconds / 1e9:6.2f} GB/s ({seconds * 1e3:7.2f} ms)"


def numpy_ibm_to_float32(words):
    """The expression of the answers and notebooks users copy: sign, characteristic and
    fraction by masks, 16.0 ** (e - 70) in binary64, then float32."""
    w = words.astype(np.uint32)
    sign = (w >> 31).astype(np.float64)
    exponent = ((w >> 24) & 0x7F).astype(np.int32)
    fraction = (w & 0x00FFFFFF).astype(np.float64)
    with np.errstate(over="ignore"):  # magnitudes beyond binary32's become infinities
        return ((1.0 - 2.0 * sign) * fraction * 16.0 ** (exponent - 70)).astype(np.float32)


def numpy_ibm_to_float32_in_float32(words):
    """The same expression with float32 arithmetic, as written to save memory: 16 ** (e - 64)
    overflows and underflows in binary32 where the product would not."""
    w = words.astype(np.uint32)
    sign = (w >> 31).astype(np.float32)
    exponent = ((w >> 24) & 0x7F).astype(np.float32)
    fraction = (w & 0x00FFFFFF).astype(np.float32) / np.float32(1 << 24)
    with np.errstate(over="ignore", invalid="ignore"):
        return (np.float32(1) - np.float32(2) * sign) * fraction * np.float32(16) ** (exponent - np.float32(64))


class CCall:
    """Recode through libkelvarin.so: the C++ call with no Python in between."""

    def __init__(self, path):
        self.lib = ctypes.CDLL(str(path))
        self.lib.kv_format_by_name.argtypes = [ctypes.c_char_p]
        self.lib.kv_recode.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_size_t,
                                       ctypes.c_void_p, ctypes.c_size_t, ctypes.c_void_p]

    def recode(self, source, out, from_format, to_format, rounding=0):
        spec = (ctypes.c_int * 5)(self.lib.kv_format_by_name(from_format.encode()), -1,
                                  self.lib.kv_format_by_name(to_format.encode()), -1, rounding)
        counts = (ctypes.c_uint64 * 33)()
        status = self.lib.kv_recode(spec, source.ctypes.data, source.nbytes, out.ctypes.data,
                                    out.nbytes, counts)
        assert status == 0


def threaded_memcpy(build, nbytes, threads, runs):
    """The best time of a memcpy of nbytes in `threads` parts at once, in C++ on std::threads
    as kelvarin.recode splits an array."""
    run = subprocess.run([str(build / "bin/parallel-memcpy"), str(nbytes), str(threads),
                          str(runs)], capture_output=True, text=True, check=True)
    return float(run.stdout)


def threaded_call(build, path, threads, runs):
    """The best time of the C++ threaded Recode of the file's shorts to binary32."""
    run = subprocess.run([str(build / "bin/threaded-recode"), str(path), str(threads),
                          str(runs)], capture_output=True, text=True, check=True)
    return float(run.stdout)


def arrays(build, folder):
    everyday = folder / "everyday.ibm"
    subprocess.run([str(build / "bin/make-array-file"), str(everyday), str(64 * MIB)], check=True)
    rng = np.random.default_rng(1960)
    return {
        "everyday": np.fromfile(everyday, dtype=">u4"),
        "random": rng.integers(0, 1 << 32, 16 * MIB, dtype=np.uint32).astype(">u4"),
    }


def section_call(data, c_call, runs):
    print("## 1. kelvarin.recode beside the C++ call, 64 MiB, hfp-short -> binary32")
    for values, source in data.items():
        out = np.empty(source.size, np.float32)
        for rounding, number in (("truncate", 0), ("nearest", 1)):
            python, native = best_of_pair(
                runs, lambda: kelvarin.recode(source, "hfp-short", "binary32",
                                              rounding=rounding, out=out),
                lambda: c_call.recode(source, out, "hfp-short", "binary32", number))
            print(f"{values:9} {rounding:8} kelvarin.recode {rate(source.nbytes, python)}   "
                  f"C++ call {rate(source.nbytes, native)}   ratio {python / native:5.3f}")


def section_threads(build, folder, data, runs):
    print("\n## 2. kelvarin.recode(threads=N) beside memcpy on N threads, hfp-short -> binary32")
    sizes = (("64 MiB everyday", lambda: data["everyday"]),
             ("1 GiB everyday", lambda: np.tile(data["everyday"], 16)),
             ("1 GiB random", lambda: np.tile(data["random"], 16)))
    for label, make in sizes:
        source = make()
        out = np.empty(source.size, np.float32)
        for threads in (1, 2, 4, 8):
            recode = best_of(runs, lambda: kelvarin.recode(source, "hfp-short", "binary32",
                                                           out=out, threads=threads))
            memcpy = threaded_memcpy(build, source.nbytes, threads, runs)
            print(f"{label:15} threads {threads}: recode {rate(source.nbytes, recode)}   memcpy "
                  f"{rate(source.nbytes, memcpy)}   recode/memcpy bandwidth "
                  f"{memcpy / recode:5.2f}")
            if label.startswith("64 MiB"):  # the same bytes as the file of everyday values
                native = threaded_call(build, folder / "everyday.ibm", threads, runs)
                print(f"{'':15}            C++ threaded Recode {rate(source.nbytes, native)}   "
                      f"ratio {recode / native:5.3f}")
        del source, out


def section_numpy(data, runs):
    print("\n## 3. The numpy expression users write, 64 MiB, hfp-short -> binary32")
    expressions = (("binary64 arithmetic", numpy_ibm_to_float32),
                   ("binary32 arithmetic", numpy_ibm_to_float32_in_float32))
    for values, source in data.items():
        ours = best_of(runs, lambda: kelvarin.recode(source, "hfp-short", "binary32",
                                                     rounding="nearest"))
        exact = kelvarin.recode(source, "hfp-short", "binary32", rounding="nearest")
        for name, expression in expressions:
            theirs = expression(source)
            took = best_of(max(1, runs // 2), lambda: expression(source))
            differ = theirs.view(np.uint32) != exact.view(np.uint32)
            signed_zero = differ & (theirs.view(np.uint32) == 0x80000000) & (exact == 0)
            print(f"{values:9} numpy, {name}: {rate(source.nbytes, took)}   kelvarin "
                  f"{rate(source.nbytes, ours)}   {took / ours:5.1f}x faster; results that "
                  f"differ from nearest: {int(differ.sum())} of {source.size} "
                  f"({int(signed_zero.sum())} of them -0 for +0)")


def section_cluster(folder, runs):
    import dask
    import distributed
    import kelvarin.dask

    print("\n## 4. dask.distributed local cluster, 4 worker processes of 1 thread")
    path = folder / "survey.ibm"
    rng = np.random.default_rng(7)
    everyday = kelvarin.recode(rng.standard_normal(16 * MIB, dtype=np.float32) * 1000,
                               "binary32", "hfp-short")
    with open(path, "wb") as f:
        for _ in range(4):
            everyday.tofile(f)
    size = path.stat().st_size
    lines = []
    for i in range(16):
        line = folder / f"line{i}.ibm"
        np.tile(everyday[i * MIB:(i + 1) * MIB], 4).tofile(line)
        lines.append(line)
    with distributed.LocalCluster(n_workers=4, threads_per_worker=1, processes=True,
                                  dashboard_address=None) as cluster, \
            distributed.Client(cluster) as client:
        array = kelvarin.dask.from_file(path, "hfp-short", chunk_bytes=16 * MIB)
        counts = kelvarin.dask.summary(array, "hfp-short", "binary32")
        lazy = kelvarin.dask.recode(array, "hfp-short", "binary32")
        client.compute(counts, sync=True)  # the workers' imports

        def forgotten():
            """Until the scheduler has let go of the last run's results, a run of the same
            keys would take them instead of converting."""
            while client.run_on_scheduler(lambda dask_scheduler: len(dask_scheduler.tasks)):
                time.sleep(0.01)

        forgotten()
        counted = best_of(runs, lambda: client.compute(counts, sync=True), forgotten)
        gathered = best_of(runs, lambda: client.compute(lazy, sync=True), forgotten)
        stored = best_of(runs, lambda: client.compute(
            kelvarin.dask.to_file(lazy, folder / "survey.f32"), sync=True), forgotten)
        ins = [str(p) for p in lines]
        outs = [str(p.with_suffix(".f32")) for p in lines]
        mapped = best_of(runs, lambda: client.gather(client.map(
            kelvarin.recode_file, ins, outs, from_format="hfp-short", to_format="binary32",
            pure=False)), forgotten)
        one = best_of(runs, lambda: kelvarin.recode(np.memmap(path, dtype=">u4", mode="r"),
                                                    "hfp-short", "binary32"))
    print(f"256 MiB file in 16 MiB blocks, counts only (results stay on the workers): "
          f"{rate(size, counted)}")
    print(f"the same, results gathered into the client: {rate(size, gathered)}")
    print(f"the same, results written by the workers into one file (to_file): "
          f"{rate(size, stored)}")
    print(f"16 files of 16 MiB, client.map over recode_file (file to file): "
          f"{rate(16 * 16 * MIB, mapped)}")
    print(f"beside: one kelvarin.recode of the whole memmap in this process: {rate(size, one)}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build/linux", type=pathlib.Path)
    parser.add_argument("--runs", default=7, type=int)
    parser.add_argument("--skip-cluster", action="store_true")
    parser.add_argument("--only-threads", action="store_true",
                        help="the C++ call and the threads' sections alone")
    args = parser.parse_args()
    sys.path.insert(0, str(args.build / "python"))
    global kelvarin, np
    import numpy as np
    import kelvarin
    print(f"# Kelvarin {kelvarin.__version__} from Python, {os.cpu_count()} processors "
          f"(best of {args.runs})\n")
    c_call = CCall(args.build / "lib/libkelvarin.so")
    with tempfile.TemporaryDirectory(prefix="kelvarin-bench-") as scratch:
        folder = pathlib.Path(scratch)
        data = arrays(args.build, folder)
        section_call(data, c_call, args.runs)
        section_threads(args.build, folder, data, args.runs)
        if args.only_threads:
            return
        section_numpy(data, args.runs)
        if not args.skip_cluster:
            section_cluster(folder, max(1, args.runs // 2))


if __name__ == "__main__":
    main()
