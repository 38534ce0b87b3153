#!/usr/bin/env python3
"""Writes docs/performance.md, the plot of array throughput and the README's headline figures
from the results that bench/run.sh gathered.

Usage: report.py RESULTS_DIR RUNS PERFORMANCE_MD PLOT_PNG [README_MD]
"""
import csv
import json
import os
import platform
import re
import statistics
import subprocess
import sys
import time

import png_plot

LINES = 1_000_000
GIB = 1 << 30
ARRAY_SIZE = 64 << 20  # the array targets' size, beyond the caches


def load(path):
    with open(path) as f:
        return json.load(f)


def medians(path):
    """Google Benchmark aggregates: name -> (ns per item, items per second)."""
    out = {}
    for b in load(path)["benchmarks"]:
        if b.get("aggregate_name") != "median":
            continue
        name = b["run_name"]
        out[name] = (1e9 / b["items_per_second"], b["items_per_second"])
    return out


def aggregate_runs(path):
    """Google Benchmark results: the medians of the repetitions, or the single runs without."""
    runs = load(path)["benchmarks"]
    medians_only = [b for b in runs if b.get("aggregate_name") == "median"]
    return medians_only or [b for b in runs if b.get("run_type", "iteration") == "iteration"]


UNIT_NS = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}


def rate(value):
    for unit, scale in (("G", 1e9), ("M", 1e6), ("k", 1e3)):
        if value >= scale:
            return "%.3g %s/s" % (value / scale, unit)
    return "%.3g /s" % value


def verdict(ok):
    return "met" if ok else "**missed**"


def caches():
    """The caches of the first processor: [(name, bytes)], as Linux lists them."""
    found = []
    base = "/sys/devices/system/cpu/cpu0/cache"
    try:
        for entry in sorted(os.listdir(base)):
            path = os.path.join(base, entry)
            if not entry.startswith("index"):
                continue
            kind = open(os.path.join(path, "type")).read().strip()
            if kind == "Instruction":
                continue
            level = open(os.path.join(path, "level")).read().strip()
            size = open(os.path.join(path, "size")).read().strip()
            scale = {"K": 1 << 10, "M": 1 << 20, "G": 1 << 30}.get(size[-1], 1)
            found.append(("L" + level, int(size.rstrip("KMG")) * scale))
    except OSError:
        pass
    return found


def cpu_flags():
    try:
        for line in open("/proc/cpuinfo"):
            if line.startswith("flags"):
                return set(line.split(":", 1)[1].split())
    except OSError:
        pass
    return set()


def vector_features():
    flags = cpu_flags()
    return [f for f in ("sse4_2", "avx", "avx2", "bmi2", "avx512f", "avx512bw", "avx512vl")
            if f in flags]


def chosen_loops():
    """The loops Recode chooses on this processor, as engine/recode.cpp's LoopsRun tells them."""
    flags = cpu_flags()
    if {"avx512f", "avx512vl", "avx512bw", "avx512dq", "avx512cd"} <= flags:
        return "AVX-512"
    return "AVX2" if "avx2" in flags else "portable"


def size_text(size):
    for unit, scale in (("GiB", 1 << 30), ("MiB", 1 << 20), ("KiB", 1 << 10)):
        if size >= scale:
            return "%d %s" % (size // scale, unit)
    return "%d B" % size


def machine():
    model = "unknown processor"
    fields = {}
    try:
        for line in open("/proc/cpuinfo"):
            key, _, value = line.partition(":")
            fields.setdefault(key.strip(), value.strip())
            if not line.strip():
                break
    except OSError:
        pass
    if "model name" in fields:
        model = "%s (family %s, model %s)" % (fields["model name"], fields.get("cpu family", "?"),
                                              fields.get("model", "?"))
    wine = subprocess.run(["wine", "--version"], capture_output=True, text=True).stdout.strip()
    levels = ", ".join("%s %s" % (name, size_text(size)) for name, size in caches())
    return "%s, %d logical processors (caches of one: %s; %s), %s %s, %s; %s" % (
        model, os.cpu_count(), levels or "unknown", " ".join(vector_features()),
        platform.system(), platform.release(),
        platform.python_implementation() + " " + platform.python_version(), wine)


SIZE_RE = re.compile(r"^(\d+)(KiB|MiB|GiB)$")


def parse_size(text):
    number, unit = SIZE_RE.match(text).groups()
    return int(number) << {"KiB": 10, "MiB": 20, "GiB": 30}[unit]


def array_results(results):
    """array_bench: {(kind, case..., values, size): ns per array}, counters beside."""
    path = os.path.join(results, "array_bench.json")
    if not os.path.exists(path):
        return None
    times, counters = {}, {}
    for b in aggregate_runs(path):
        # Google Benchmark appends settings (min_time:…, repeats:…, manual_time) to the name.
        parts = [p for p in b["run_name"].split("/") if ":" not in p and p != "manual_time"]
        key = tuple(parts[:-1]) + (parse_size(parts[-1]),)
        times[key] = b["real_time"] * UNIT_NS[b["time_unit"]]
        counters[key] = b
    return times, counters


DIRECTIONS = [("hfp-short-big", "binary32-little", "hfp-short → binary32"),
              ("binary32-little", "hfp-short-big", "binary32 → hfp-short"),
              ("hfp-long-big", "binary64-little", "hfp-long → binary64"),
              ("binary64-little", "hfp-long-big", "binary64 → hfp-long")]
# The pairs beyond the dialog's formats that have loops of their own, truncate only.
MORE_DIRECTIONS = [("binary16-little", "binary32-little", "binary16 → binary32"),
                   ("binary32-little", "binary16-little", "binary32 → binary16"),
                   ("bfloat16-little", "binary32-little", "bfloat16 → binary32"),
                   ("binary32-little", "bfloat16-little", "binary32 → bfloat16"),
                   ("vax-f-little", "binary32-little", "vax-f → binary32"),
                   ("binary32-little", "vax-f-little", "binary32 → vax-f"),
                   ("vax-g-little", "binary64-little", "vax-g → binary64"),
                   ("binary64-little", "vax-g-little", "binary64 → vax-g")]
BYTE_ORDER = [("binary32-little", "binary32-big", "binary32, byte order only (4 bytes)"),
              ("binary64-little", "binary64-big", "binary64, byte order only (8 bytes)")]
VALUES = ["everyday", "random"]
ROUNDING_LIMIT = {"truncate": 1.5, "nearest": 1.5}
BYTE_ORDER_LIMIT = 1.2
PEER_LIMIT = 4.0
THREADS = "4"
THREADS_LIMIT = 0.7  # of the bandwidth of memcpy in as many threads
ELEMENT = {"hfp-short": 4, "binary32": 4, "hfp-long": 8, "binary64": 8}

ARRAY_VALUES_TEXT = (
    "Everyday values are normalized numbers of magnitudes from 2^-64 to 2^64, both signs, every "
    "leading digit (`bench/array_data.h`); random patterns are uniformly random bits (zeros, "
    "subnormals, unnormalized and out-of-range patterns, infinities and NaNs among them).")


def elements(source, size):
    return size // ELEMENT[source.split("-big")[0].split("-little")[0]]


def array_section(arrays, lines):
    times, _ = arrays
    memcpy = times[("Memcpy", ARRAY_SIZE)]
    lines += [
        "## 1. Array conversion beyond the caches",
        "",
    ] + wrap(
        "`Recode` (`include/kelvarin/recode.h`) on source arrays of %s into a separate array, beside "
        "`memcpy` of the same source bytes (%.2f ms, %.2f GB/s), `bench/array_bench.cpp`, Google "
        "Benchmark, median of the repetitions; buffers aligned to a page. %s Each side in the "
        "usual byte order of its format (System/360 big-endian, IEEE little-endian)." % (
            size_text(ARRAY_SIZE), memcpy / 1e6, ARRAY_SIZE / memcpy, ARRAY_VALUES_TEXT),
        96).split("\n") + [
        "",
        "| Source → target | rounding | values | ms | GB/s of source | M elements/s | × memcpy | target |",
        "|---|---|---|---:|---:|---:|---:|---|",
    ]
    worst = {}

    def row(label, source, target, rounding, values, limit, group):
        ns = times[("Recode", source, target, rounding, values, ARRAY_SIZE)]
        ratio = ns / memcpy
        worst[group] = max(worst.get(group, 0), ratio)
        lines.append("| %s | %s | %s | %.2f | %.2f | %.0f | %.2f | ≤ %.1f×: %s |" % (
            label, rounding, values, ns / 1e6, ARRAY_SIZE / ns,
            elements(source, ARRAY_SIZE) / ns * 1e3, ratio, limit, verdict(ratio <= limit)))

    for source, target, label in DIRECTIONS:
        for rounding in ("truncate", "nearest"):
            for values in VALUES:
                row(label, source, target, rounding, values, ROUNDING_LIMIT[rounding], rounding)
    for source, target, label in BYTE_ORDER:
        for values in VALUES:
            row(label, source, target, "truncate", values, BYTE_ORDER_LIMIT, "byte order")
    lines.append("")
    return worst


def peer_section(arrays, lines):
    times, counters = arrays
    lines += [
        "## 2. Beside segyio",
        "",
        "Debian's segyio (`libsegyio-dev`), the library seismic users convert System/360 short",
        "with, on the same %s arrays: `segy_to_native(SEGY_IBM_FLOAT_4_BYTE, …)` (hfp-short" %
        size_text(ARRAY_SIZE),
        "big-endian → binary32) and `segy_from_native` (back). segyio converts in place, so it is",
        "timed in place on a fresh copy of the source made outside the timed region, and Kelvarin",
        "(`Recode`, truncate) the same way; Kelvarin into a separate array beside. The target",
        "compares the two in place, the same work (the fresh copy leaves part of the array in the",
        "last-level cache, for both alike). \"Differing\" counts the elements whose 4 bytes",
        "differ between segyio's result and Kelvarin's (`segyio_differences` sorts every pattern's",
        "difference into classes).",
        "",
        "| Conversion | values | Kelvarin M/s | Kelvarin in place M/s | segyio in place M/s | "
        "in place ÷ segyio | uncounted in place ÷ segyio | separate ÷ segyio | "
        "differing elements | target |",
        "|---|---|---:|---:|---:|---:|---:|---:|---:|---|",
    ]
    least = None
    count = ARRAY_SIZE // 4
    for peer, source, target, label in (
            ("to-native", "hfp-short-big", "binary32-little", "`segy_to_native`: hfp-short → binary32"),
            ("from-native", "binary32-little", "hfp-short-big",
             "`segy_from_native`: binary32 → hfp-short")):
        for values in VALUES:
            separate = times[("Recode", source, target, "truncate", values, ARRAY_SIZE)]
            in_place = times[("RecodeInPlace", source, target, "truncate", values, ARRAY_SIZE)]
            uncounted = times.get(("RecodeInPlaceUncounted", source, target, "truncate", values,
                                   ARRAY_SIZE))
            key = ("Segyio", peer, values, ARRAY_SIZE)
            segyio = times[key]
            ratio = segyio / in_place
            uncounted_text = "%.1f×" % (segyio / uncounted) if uncounted else ""
            target_text = ""
            if peer == "to-native":
                least = ratio if least is None else min(least, ratio)
                target_text = "≥ %.0f×: %s" % (PEER_LIMIT, verdict(ratio >= PEER_LIMIT))
            lines.append("| %s | %s | %.0f | %.0f | %.0f | %.1f× | %s | %.1f× | %s of %s | %s |" % (
                label, values, count / separate * 1e3, count / in_place * 1e3,
                count / segyio * 1e3, ratio, uncounted_text, segyio / separate,
                format(int(counters[key].get("differences", 0)), ","), format(count, ","),
                target_text))
    lines.append("")
    return least


PLOT_SERIES = [
    ("memcpy of the source", (0, 0, 0), "square", 0, None),
    ("hfp-short big -> binary32 little", (31, 119, 180), "disc", 0,
     ("Recode", "hfp-short-big", "binary32-little", "truncate")),
    ("binary32 little -> hfp-short big", (255, 127, 14), "disc", 0,
     ("Recode", "binary32-little", "hfp-short-big", "truncate")),
    ("hfp-long big -> binary64 little", (44, 160, 44), "disc", 0,
     ("Recode", "hfp-long-big", "binary64-little", "truncate")),
    ("binary64 little -> hfp-long big", (214, 39, 40), "disc", 0,
     ("Recode", "binary64-little", "hfp-long-big", "truncate")),
    ("hfp-short -> binary32, in place", (31, 119, 180), "diamond", 7,
     ("RecodeInPlace", "hfp-short-big", "binary32-little", "truncate")),
    ("segyio segy_to_native, in place", (148, 103, 189), "diamond", 7,
     ("Segyio", "to-native")),
]


def sizes_of(times):
    return sorted({key[-1] for key in times if key[0] == "Memcpy"})


def gbps(times, key):
    ns = times.get(key)
    return key[-1] / ns if ns else 0


# The second chart's series: memcpy and the pairs beyond the dialog's formats.
MORE_PLOT_SERIES = [PLOT_SERIES[0]] + [
    (label.replace("→", "->"), color, "disc", dash, ("Recode", source, target, "truncate"))
    for (source, target, label), color, dash in zip(
        MORE_DIRECTIONS,
        [(31, 119, 180), (31, 119, 180), (255, 127, 14), (255, 127, 14), (44, 160, 44),
         (44, 160, 44), (214, 39, 40), (214, 39, 40)],
        [0, 7] * 4)]


def more_plot_path(path):
    """The second chart's file beside the first: array-throughput-formats.png."""
    stem, extension = os.path.splitext(path)
    return stem + "-formats" + extension


def plot(arrays, path, plot_series=None, title="Array conversion by array size (truncate)"):
    times, _ = arrays
    sizes = sizes_of(times)
    panels = []
    for values in VALUES:
        series = []
        for label, color, shape, dash, case in plot_series or PLOT_SERIES:
            keys = [("Memcpy", size) if case is None else case + (values, size) for size in sizes]
            series.append(dict(label=label, color=color, shape=shape, dash=dash,
                               points=[(size, gbps(times, key)) for size, key in zip(sizes, keys)]))
        panels.append(("everyday values" if values == "everyday" else "uniformly random patterns",
                       series))
    ticks = [(size, size_text(size).replace(" ", "").replace("iB", "")) for size in sizes]
    marks = [(size, "%s %s" % (name, size_text(size).replace(" ", "").replace("iB", "")))
             for name, size in caches()]
    png_plot.log_chart(path, title, panels, ticks, "source array size (bytes)",
                       "GB/s of source (log)", marks)


def sizes_section(arrays, lines, plot_name, more_plot_name=None):
    times, _ = arrays
    levels = ", ".join("%s %s" % (name, size_text(size)) for name, size in caches())
    lines += [
        "## 3. Array throughput by size",
        "",
    ] + wrap(
        "The same benchmark at every size from 4 KiB to 1 GiB of source (powers of 4), truncate; "
        "the caches of one core here: %s. Source and target together occupy twice the source "
        "size (the in-place rows once). Arrays of 256 MiB and 1 GiB run 3 repetitions of at least "
        "0.2 s (an iteration there takes up to seconds), the smaller ones as many as the other "
        "benchmarks, of at least 0.1 s." % levels, 96).split("\n") + [
        "",
        "![GB/s of source against array size](%s)" % plot_name,
        "",
        "GB/s of source, everyday values / random patterns:",
        "",
        "| Size | memcpy | " + " | ".join(label for _, _, label in DIRECTIONS) +
        " | hfp-short → binary32 in place | the same, uncounted | segyio in place |",
        "|---|---:|" + "---:|" * (len(DIRECTIONS) + 3),
    ]
    least = {}  # the least throughput over segyio's in place at any size, by counting
    for size in sizes_of(times):
        cells = ["%.1f" % gbps(times, ("Memcpy", size))]
        cases = [("Recode", s, t, "truncate") for s, t, _ in DIRECTIONS]
        in_place = ("hfp-short-big", "binary32-little", "truncate")
        cases += [("RecodeInPlace",) + in_place, ("RecodeInPlaceUncounted",) + in_place,
                  ("Segyio", "to-native")]
        for case in cases:
            if case + (VALUES[0], size) not in times:
                cells.append("")
                continue
            cells.append(" / ".join("%.1f" % gbps(times, case + (v, size)) for v in VALUES))
        for kind, counting in (("RecodeInPlace", "counted"),
                               ("RecodeInPlaceUncounted", "uncounted")):
            for v in VALUES:
                key = (kind,) + in_place + (v, size)
                if key in times:
                    ratio = times[("Segyio", "to-native", v, size)] / times[key]
                    least[counting] = min(least.get(counting, ratio), ratio)
        lines.append("| %s | %s |" % (size_text(size), " | ".join(cells)))
    lines.append("")
    if more_plot_name and any(("Recode", s, t, "truncate", VALUES[0], size) in times
                              for s, t, _ in MORE_DIRECTIONS for size in sizes_of(times)):
        lines += [
            "### The formats beyond the dialog's four, by size",
            "",
        ] + wrap(
            "The pairs of the formats beyond the dialog's four that have loops of their own, in "
            "the same benchmark, truncate, each format in its usual byte order (VAX in its own).",
            96).split("\n") + [
            "",
            "![GB/s of source against array size, formats beyond the dialog's](%s)" %
            more_plot_name,
            "",
            "GB/s of source, everyday values / random patterns:",
            "",
            "| Size | memcpy | " + " | ".join(label for _, _, label in MORE_DIRECTIONS) + " |",
            "|---|---:|" + "---:|" * len(MORE_DIRECTIONS),
        ]
        for size in sizes_of(times):
            cells = ["%.1f" % gbps(times, ("Memcpy", size))]
            for s_, t, _ in MORE_DIRECTIONS:
                case = ("Recode", s_, t, "truncate")
                cells.append(" / ".join("%.1f" % gbps(times, case + (v, size)) for v in VALUES)
                             if case + (VALUES[0], size) in times else "")
            lines.append("| %s | %s |" % (size_text(size), " | ".join(cells)))
        lines.append("")
    return least


def threads_section(arrays, lines):
    """Recode in THREADS threads beside memcpy in as many, on 1 GiB: the least bandwidth ratio."""
    times, _ = arrays
    memcpy = times.get(("MemcpyThreads", THREADS, GIB))
    if memcpy is None:
        return None
    lines += [
        "### Arrays in threads",
        "",
    ] + wrap(
        "`Recode` with a thread count of %s (`include/kelvarin/recode.h`) on source arrays of %s "
        "into a separate array, beside `memcpy` of the same bytes cut into %s shares, one a "
        "thread (%.1f ms, %.2f GB/s), and beside one thread of each; threads are started and "
        "joined in the timed region. The target is the bandwidth of the threaded memcpy: the "
        "ratio is its time over Recode's." % (
            THREADS, size_text(GIB), THREADS, memcpy / 1e6, GIB / memcpy), 96).split("\n") + [
        "",
        "| Source → target | values | ms | GB/s of source | × memcpy bandwidth | one thread ms "
        "| speed-up | target |",
        "|---|---|---:|---:|---:|---:|---:|---|",
    ]
    least = None
    for source, target, label in DIRECTIONS:
        for values in VALUES:
            ns = times.get(("RecodeThreads", THREADS, source, target, "truncate", values, GIB))
            one = times.get(("Recode", source, target, "truncate", values, GIB))
            if ns is None or one is None:
                continue
            ratio = memcpy / ns
            least = ratio if least is None else min(least, ratio)
            lines.append("| %s | %s | %.1f | %.2f | %.2f | %.1f | %.2f× | ≥ %.1f×: %s |" % (
                label, values, ns / 1e6, GIB / ns, ratio, one / 1e6, one / ns, THREADS_LIMIT,
                verdict(ratio >= THREADS_LIMIT)))
    lines.append("")
    return least


INTERLEAVED_LABELS = {"hfp-short->binary32": "hfp-short → binary32",
                      "binary32->hfp-short": "binary32 → hfp-short",
                      "hfp-long->binary64": "hfp-long → binary64",
                      "binary64->hfp-long": "binary64 → hfp-long"}
IN_CACHE = 64 << 10
IN_CACHE_LIMIT = 4.0
EVERYDAY_LIMIT = 1.2


COUNTINGS = ("counted", "uncounted")


def interleaved_results(results):
    """array_interleaved: {(loops, size, threads, direction, rounding, values, counting):
    [ratio, ...]}."""
    path = os.path.join(results, "array-interleaved.txt")
    if not os.path.exists(path):
        return None
    ratios = {}
    for line in open(path):
        loops, size, threads, direction, rounding, values, counting, ratio = line.split()
        key = (loops, int(size), int(threads), direction, rounding, values, counting)
        ratios.setdefault(key, []).append(float(ratio))
    return ratios


def interleaved_section(ratios, lines):
    """Medians of Recode ÷ memcpy timed in turn; the worst against each target, by counting."""
    sizes = sorted({k[1] for k in ratios if k[2] == 1})
    lines += ["### Timed in turn with memcpy", ""] + wrap(
        "`bench/array_interleaved.cpp`: `memcpy` of the source and `Recode` timed one after the "
        "other on the same array again and again (400, 6 and 3 times at 64 KiB, 64 MiB and "
        "1 GiB), the ratio of their shortest times, so that both stand under the same load of "
        "the machine's other work; the loops `Recode` chooses here (`chosen`: the %s loops) and "
        "the AVX2 loops, forced. "
        "`counted`: `Recode` with its counts, as for a summary; `uncounted`: without them "
        "(`Recode(spec, in, out)`), as `kelvarin-cli recode` runs without `--summary`, timed "
        "in the same turn. Median of the runs, with their range." % chosen_loops(),
        96).split("\n") + [
        "",
        "| Source → target | rounding | values | counts | loops | " +
        " | ".join(size_text(size) for size in sizes) + " |",
        "|---|---|---|---|---|" + "---|" * len(sizes),
    ]
    worst = {}

    def note(name, ratio):
        worst[name] = max(worst.get(name, 0), ratio)

    for direction, label in INTERLEAVED_LABELS.items():
        for rounding in ("truncate", "nearest"):
            for values in VALUES:
                for counting in COUNTINGS:
                    for loops in ("chosen", "avx2"):
                        cells = []
                        for size in sizes:
                            got = ratios.get((loops, size, 1, direction, rounding, values,
                                              counting))
                            if not got:
                                cells.append("")
                                continue
                            median = statistics.median(got)
                            cells.append("%.2f (%.2f–%.2f)" % (median, min(got), max(got)))
                            if values == "everyday" and size != IN_CACHE:
                                note((counting, loops, "everyday"), median)
                            elif values == "random":
                                note((counting, loops, "in cache" if size == IN_CACHE else
                                      "random"), median)
                        lines.append("| %s | %s | %s | %s | %s | %s |" % (
                            label, rounding, values, counting, loops, " | ".join(cells)))
    lines.append("")
    threaded = {k: 1 / statistics.median(v) for k, v in ratios.items() if k[2] > 1}
    if threaded:
        worst["threads"] = min(threaded.values())
        lines += ["In %s threads on %s, the bandwidth of `Recode` (counted) over that of `memcpy` "
                  "in as many threads (target ≥ %.1f×):" % (THREADS, size_text(GIB),
                                                            THREADS_LIMIT), "",
                  "| Source → target | rounding | everyday | random |", "|---|---|---|---|"]
        for direction, label in INTERLEAVED_LABELS.items():
            for rounding in ("truncate", "nearest"):
                cells = ["%.2f" % threaded[k] if k in threaded else "" for k in (
                    ("chosen", GIB, int(THREADS), direction, rounding, values, "counted")
                    for values in VALUES)]
                lines.append("| %s | %s | %s |" % (label, rounding, " | ".join(cells)))
        lines.append("")
    return worst


# The kernels of the formats beyond the dialog's four, on 64 MiB, and their targets.
MORE_FORMATS = [("binary16->binary32", "binary16 → binary32", 1.5),
                ("binary32->binary16", "binary32 → binary16", 1.5),
                ("bfloat16->binary32", "bfloat16 → binary32", 1.2),
                ("binary32->bfloat16", "binary32 → bfloat16", 1.2),
                ("vax-f->binary32", "vax-f → binary32", 1.5),
                ("binary32->vax-f", "binary32 → vax-f", 1.5),
                ("vax-g->binary64", "vax-g → binary64", 1.5),
                ("binary64->vax-g", "binary64 → vax-g", 1.5)]
MORE_SIZE = 64 << 20


def more_formats_section(ratios, lines, loop_names=("chosen", "avx512", "avx2")):
    """The new formats' kernels beside memcpy at 64 MiB; the worst ratio over its target."""
    found = [l for l in loop_names if any(k[0] == l and k[1] == MORE_SIZE for k in ratios)]
    if not any(k[3] == MORE_FORMATS[0][0] for k in ratios) or not found:
        return None
    lines += ["### The formats beyond the dialog's four", ""] + wrap(
        "The kernels of binary16 and bfloat16 with binary32 (binary16 on F16C where the processor "
        "has it), of VAX F with binary32 and of VAX G with binary64, timed in turn with `memcpy` of "
        "the source as above, on %s of source (binary16 and bfloat16 to binary32 write twice the "
        "bytes they read); the loops forced. Median of the runs, with their range." %
        size_text(MORE_SIZE), 96).split("\n") + [
        "",
        "| Source → target | rounding | values | " + " | ".join(found) + " | target |",
        "|---|---|---|" + "---|" * len(found) + "---|",
    ]
    worst = 0
    for direction, label, limit in MORE_FORMATS:
        for rounding in ("truncate", "nearest"):
            for values in VALUES:
                cells = []
                medians = []
                for loops in found:
                    got = ratios.get((loops, MORE_SIZE, 1, direction, rounding, values, "counted"))
                    if not got:
                        cells.append("")
                        continue
                    median = statistics.median(got)
                    medians.append(median)
                    cells.append("%.2f (%.2f–%.2f)" % (median, min(got), max(got)))
                best = min(medians) if medians else None
                verdict = "" if best is None else "≤ %.1f×: %s" % (
                    limit, "met" if max(medians) <= limit else "**missed**")
                if best is not None:
                    worst = max(worst, max(medians) / limit)
                lines.append("| %s | %s | %s | %s | %s |" % (
                    label, rounding, values, " | ".join(cells), verdict))
    lines.append("")
    return worst


FILE_LIMITS = {"tmpfs": 1.15, "pipe": 1.15, "summary": 1.1}


def files_section(results, lines):
    def medians_of(name):
        path = os.path.join(results, "file-%s.json" % name)
        if not os.path.exists(path):
            return None
        return {r["command"]: r["median"] for r in load(path)["results"]}

    tmpfs, pipe = medians_of("tmpfs"), medians_of("pipe")
    if tmpfs is None or pipe is None:
        return None
    ratios = {"tmpfs": tmpfs["recode"] / tmpfs["cat"], "pipe": pipe["recode"] / pipe["cat"],
              "summary": tmpfs["recode-summary"] / tmpfs["recode"]}
    lines += [
        "## 4. Files",
        "",
        "`kelvarin-cli recode --from hfp-short --to binary32 --no-progress` on a file of %s of" %
        size_text(GIB),
        "System/360 short everyday values, big-endian (`make-array-file`: the everyday values of",
        "section 1), read once before so that it is in the page cache; the result goes to a file on",
        "tmpfs (`/dev/shm`, removed before each run), or from pipe to pipe, each pipeline on one",
        "processor (`taskset`), where the three programs take turns, and on any. hyperfine, median",
        "of the runs, each command beside its floor in the same hyperfine run.",
        "",
        "| Command | median s | GB/s | ratio | target |",
        "|---|---:|---:|---:|---|",
    ]
    rows = [("`cat IN > OUT` (floor)", tmpfs["cat"], "", ""),
            ("`recode IN OUT`", tmpfs["recode"], "%.2f× cat" % ratios["tmpfs"],
             "≤ %.2f×: %s" % (FILE_LIMITS["tmpfs"], verdict(ratios["tmpfs"] <= FILE_LIMITS["tmpfs"]))),
            ("`recode --summary IN OUT`", tmpfs["recode-summary"],
             "%.2f× without" % ratios["summary"],
             "≤ %.1f×: %s" % (FILE_LIMITS["summary"],
                              verdict(ratios["summary"] <= FILE_LIMITS["summary"]))),
            ("`cat IN | cat | cat > /dev/null` on one processor (floor)", pipe["cat"], "", ""),
            ("`cat IN | recode - - | cat > /dev/null` on one processor", pipe["recode"],
             "%.2f× cat" % ratios["pipe"],
             "≤ %.2f×: %s" % (FILE_LIMITS["pipe"], verdict(ratios["pipe"] <= FILE_LIMITS["pipe"])))]
    if "cat-any" in pipe and "recode-any" in pipe:
        rows += [("`cat IN | cat | cat > /dev/null` on any processors", pipe["cat-any"], "", ""),
                 ("`cat IN | recode - - | cat > /dev/null` on any processors", pipe["recode-any"],
                  "%.2f× cat" % (pipe["recode-any"] / pipe["cat-any"]), "")]
    for label, seconds, ratio, target in rows:
        lines.append("| %s | %.3f | %.2f | %s | %s |" % (label, seconds, GIB / seconds / 1e9,
                                                         ratio, target))
    lines.append("")
    return ratios


SEGY_LIMIT = 1.3  # × cat


def segy_section(results, lines):
    path = os.path.join(results, "segy.json")
    if not os.path.exists(path):
        return None
    r = load(path)
    m = r["medians"]
    ratios = {"cat": m["segy recode"] / m["cat"], "segyio": m["segyio"] / m["segy recode"]}
    lines += [
        "## 11. SEG-Y files",
        "",
        "`kelvarin-cli segy recode --to ieee --no-progress` on a rev 1 SEG-Y file of %s" %
        size_text(r["bytes"]),
        "(`make-segy-file`: traces of a 240-byte header and %d System/360 short everyday values," %
        r["samples"],
        "big-endian), read once before so that it is in the page cache; the result goes to a file",
        "on tmpfs, removed before each run. Beside it `cat` and segyio's own conversion of the same",
        "traces (`segyio-recode`: `segy_traceheader`, `segy_readtrace` and `segy_to_native` for each",
        "trace, then the header and the samples written). `bench/segy_bench.py`: %d rounds that run" %
        r["runs"],
        "each command once in turn after one round of warming up, pinned with `taskset -c %s`;" %
        r["cpus"],
        "median of the rounds.",
        "",
        "| Command | median s | GB/s | ratio | target |",
        "|---|---:|---:|---:|---|",
        "| `cat IN > OUT` (floor) | %.3f | %.2f |  |  |" % (m["cat"], r["bytes"] / m["cat"] / 1e9),
        "| `segy recode --to ieee IN OUT` | %.3f | %.2f | %.2f× cat | ≤ %.1f×: %s |" % (
            m["segy recode"], r["bytes"] / m["segy recode"] / 1e9, ratios["cat"], SEGY_LIMIT,
            verdict(ratios["cat"] <= SEGY_LIMIT)),
        "| segyio's trace loop | %.3f | %.2f | %.2f× segy recode | slower than segy recode: %s |" % (
            m["segyio"], r["bytes"] / m["segyio"] / 1e9, ratios["segyio"],
            verdict(ratios["segyio"] > 1)),
        "",
    ]
    return ratios


def vector_section(results, lines):
    path = os.path.join(results, "recode_bench.json")
    features = vector_features()
    lines += [
        "## 5. Vector loops chosen at run time",
        "",
        "This processor has: %s. `Recode` chooses its loops at run time; `RecodePortable` runs" %
        (", ".join(features) or "none of the vector extensions looked for"),
        "the loops for any processor, the floor. That every loop gives the same bits is checked",
        "by the tests and `verify`, not here. `recode_bench`, 1 MiB chunks of mixed patterns",
        "(`bench/bench_data.h`), truncate, median of the repetitions, ns an element:",
        "",
        "| Source → target | chosen loop | portable loop | portable ÷ chosen |",
        "|---|---:|---:|---:|",
    ]
    if not os.path.exists(path):
        lines += ["(no results of recode_bench)", ""]
        return
    per = {}
    for b in aggregate_runs(path):
        if "items_per_second" in b:
            per[b["run_name"]] = 1e9 / b["items_per_second"]
    for name, ns in per.items():
        parts = name.split("/")
        if parts[0] != "Recode" or parts[3] != "truncate":
            continue
        portable = per.get("RecodePortable/" + "/".join(parts[1:]))
        if portable is None:
            continue
        lines.append("| %s → %s | %.2f | %.2f | %.1f× |" % (
            parts[1], parts[2], ns, portable, portable / ns))
    lines.append("")


def engine_section(results, lines):
    m = medians(os.path.join(results, "engine_bench.json"))
    floor = m["BM_BulkMemcpy"][0]
    lines += [
        "## 7. Engine operations and bulk paths",
        "",
        "Google Benchmark, median of the repetitions. Single operations cycle through 4,096 mixed",
        "patterns (values within the long format's range, zeros, subnormals, out-of-range values,",
        "infinities and NaNs); the bulk rows convert arrays of 1,000,000 mixed patterns. The floor",
        "is `memcpy` of the same 8 MB array in the same run.",
        "",
        "| Operation | ns per value | values per second | × memcpy | target |",
        "|---|---:|---:|---:|---|",
    ]
    single = ["SetDouble", "SetSingle", "SetHfp64", "SetHfp32",
              "GetDouble", "GetSingle", "GetHfp64", "GetHfp32"]
    for op in single:
        ns, ips = m["BM_" + op]
        lines.append("| `%s` | %.2f | %s | %.1f | |" % (op, ns, rate(ips), ns / floor))
    ns, ips = m["BM_BulkMemcpy"]
    lines.append("| `memcpy`, 1,000,000 patterns (floor) | %.2f | %s | 1.0 | |" % (ns, rate(ips)))
    rows = [("BM_BulkHfp64ToDouble", "bulk long → binary64 (`DoublesFromHfp64`)", True),
            ("BM_BulkDoubleToHfp64", "bulk binary64 → long (`Hfp64FromDoubles`)", True),
            ("BM_BulkDoubleToHfp64Portable", "the same, its loop for processors without AVX2",
             False),
            ("BM_PerValueHfp64ToDouble", "one `CExtReal` per value: `SetHfp64`, `GetDouble`", False),
            ("BM_PerValueDoubleToHfp64", "one `CExtReal` per value: `SetDouble`, `GetHfp64`", False)]
    ratios = {}
    for key, label, target in rows:
        ns, ips = m[key]
        ratios[key] = ns / floor
        lines.append("| %s | %.2f | %s | %.1f | %s |" % (
            label, ns, rate(ips), ns / floor,
            "≤ 4× memcpy: " + verdict(ns / floor <= 4) if target else ""))
    lines.append("")
    return ratios


CASES = ["decimal", "intel64", "intel32", "non-intel64", "non-intel32"]


def conversion_section(results, lines):
    m = medians(os.path.join(results, "conversion_bench.json"))
    lines += [
        "## 8. Conversion command",
        "",
        "`RunConversion` on a form state, 4,096 inputs of everyday size (log-uniform magnitudes",
        "from 1e-9 to 1e15, both signs) cycled, beside the floor: the C library calls that the",
        "command stands for, alone (the one `sscanf` of the input and the five `snprintf` calls",
        "with \"%lf\" and \"%04hX\", on values computed beforehand), in the same run.",
        "",
        "| Input | `RunConversion` ns | C library calls ns | ratio | target ≤ 1.2 |",
        "|---|---:|---:|---:|---|",
    ]
    worst = 0
    for case in CASES:
        run = m["BM_RunConversion/" + case][0]
        floor = m["BM_LibraryCalls/" + case][0]
        worst = max(worst, run / floor)
        lines.append("| %s | %.0f | %.0f | %.2f | %s |" % (
            case, run, floor, run / floor, verdict(run / floor <= 1.2)))
    lines.append("")
    return worst


# The previous report's figures (docs/performance.md of 2026-12-20 06:18 UTC, lines/s as it
# rounded them, on an Intel Xeon), the "before" of this round unless bench/run.sh timed a
# kelvarin-cli of before beside (BENCH_BEFORE_CLI); intel64-random was not in that report, its
# figure is the one measured when this round began.
BATCH_BEFORE = {"decimal": 3.7e6, "intel64": 5.38e6, "intel32": 7.1e6, "non-intel64": 5e6,
                "non-intel32": 6.93e6, "intel64-random": 0.18e6, "decimal17": 7.2e6}
BATCH_CASES = CASES + ["decimal17", "intel64-random"]
HEX_EVERYDAY = ["intel64", "intel32", "non-intel64", "non-intel32"]
RANDOM_TARGET = 6e6
DECIMAL_TARGET = 6e6
DECIMAL17_TARGET = 8e6


def load_lines(results):
    """The machine's load averages (/proc/loadavg) at the start and the end of the run."""
    path = os.path.join(results, "load.txt")
    if not os.path.exists(path):
        return []
    loads = [line.split()[:3] for line in open(path) if line.strip()]
    if len(loads) < 2:
        return []
    return ["Load averages over 1, 5 and 15 minutes: %s at the start of the run, %s at its end." %
            (", ".join(loads[0]), ", ".join(loads[-1]))]


def before_in_run(results):
    path = os.path.join(results, "batch-intel64.json")
    return os.path.exists(path) and any(r["command"] == "before"
                                        for r in load(path)["results"])


def batch_section(results, lines):
    identical = dict(csv.reader(open(os.path.join(results, "batch-identical.tsv")), delimiter="\t"))
    lines += [
        "## 6. Batch text",
        "",
        "`kelvarin-cli OPTIONS - < FILE > /dev/null` on files of 1,000,000 lines (the values of",
        "`bench/make_inputs.py`: everyday values, as decimal and hexadecimal text, and",
        "`decimal17`, the same magnitudes in 17 significant digits, and `intel64-random`, uniformly",
        "random 64-bit patterns, half of whose \"%lf\" texts have 20 to 309 integer digits), one",
        "process, beside `cat < FILE` as the I/O floor,",
        "both timed by hyperfine in the same run, and `bench/baseline.py` (Python 3, `struct`",
        "and integer arithmetic) timed right after (BENCH_PYTHON_RUNS runs, 1 unless told: one",
        "takes 10-40 s); the median of the runs, start-up included. \"Same output\" compares the",
        "whole output of kelvarin-cli and of the Python script byte for byte.",
    ] + wrap(
        "\"Before\": %s." % (
            "a kelvarin-cli built before this round's changes (BENCH_BEFORE_CLI), timed beside in "
            "the same hyperfine runs" if before_in_run(results) else
            "the previous report's figure, measured on another day and on another processor "
            "(Intel Xeon; intel64-random: the figure measured when this round began); compare "
            "with care, or run bench/run.sh with BENCH_BEFORE_CLI set to a kelvarin-cli built "
            "from the commit before the changes"), 96).split("\n") + [
        "",
        "| File | kelvarin-cli lines/s | before | × Python | Python lines/s | cat lines/s | "
        "× cat time | same output | target |",
        "|---|---:|---:|---:|---:|---:|---:|---|---|",
    ]
    summary = {}
    for case in BATCH_CASES:
        path = os.path.join(results, "batch-%s.json" % case)
        if not os.path.exists(path):
            continue
        data = load(path)["results"]
        python_path = os.path.join(results, "batch-%s-python.json" % case)
        if os.path.exists(python_path):  # timed apart, fewer times: it takes many seconds a run
            data += load(python_path)["results"]
        times = {r["command"]: r["median"] for r in data}
        cli, py, cat = times["kelvarin-cli"], times["python"], times["cat"]
        summary[case] = (LINES / cli, py / cli)
        before = LINES / times["before"] if "before" in times else BATCH_BEFORE.get(case)
        if case == "intel64-random":
            target = "≥ %s: %s" % (rate(RANDOM_TARGET), verdict(LINES / cli >= RANDOM_TARGET))
        elif case == "decimal":
            target = "≥ %s: %s" % (rate(DECIMAL_TARGET), verdict(LINES / cli >= DECIMAL_TARGET))
        elif case == "decimal17":
            target = "≥ %s: %s" % (rate(DECIMAL17_TARGET), verdict(LINES / cli >= DECIMAL17_TARGET))
        else:
            target = "≥ before: %s" % verdict(LINES / cli >= before)
        lines.append("| %s | %s | %s | %.0f | %s | %s | %.1f | %s | %s |" % (
            case, rate(LINES / cli), rate(before) if before else "", py / cli, rate(LINES / py),
            rate(LINES / cat), cli / cat, identical.get(case, "?"), target))
    hex_cases = [c for c in HEX_EVERYDAY if c in summary]
    slowest = min(summary[c][0] for c in hex_cases)
    least = min(summary[c][1] for c in hex_cases)
    lines += [
        "",
        "Standing targets for hexadecimal input of everyday values: at least 1,000,000 lines/s",
        "(slowest file: %s, %s) and at least 20× the Python baseline (least: %.0f×, %s)." % (
            rate(slowest), verdict(slowest >= 1e6), least, verdict(least >= 20)),
        "",
    ]
    befores = {}
    for case in hex_cases:
        times = {r["command"]: r["median"]
                 for r in load(os.path.join(results, "batch-%s.json" % case))["results"]}
        befores[case] = LINES / times["before"] if "before" in times else BATCH_BEFORE[case]
    lowest_ratio = min(summary[c][0] / befores[c] for c in hex_cases)
    return {"slowest": slowest, "least": least, "summary": summary, "identical": identical,
            "hex_vs_before": lowest_ratio}


def startup_section(results, lines):
    times = {}
    for row in csv.reader(open(os.path.join(results, "startup.tsv")), delimiter="\t"):
        if len(row) == 3:
            times.setdefault(os.path.basename(row[1].replace("\\", "/")), []).append(float(row[2]))
    minimal = times["minimal-dialog.exe"]
    kelvarin = times["Kelvarin.exe"]
    ratio = statistics.median(kelvarin) / statistics.median(minimal)
    lines += [
        "## 9. Start-up under Wine",
        "",
        "Milliseconds from `CreateProcess` until the dialog \"実数値　１６進変換\" is visible",
        "(`bench/startup_probe.cpp` polls the process's top-level windows), under Xvfb with",
        "LANG=ja_JP.UTF-8 in a warmed wineserver; the two programs start in turn, %d times each."
        % len(kelvarin),
        "The baseline `bench/minimal_dialog.cpp` shows the same template from the project's",
        "resource script with a bare `DialogBoxParam`.",
        "",
        "| Program | median ms | fastest ms | slowest ms | ratio |",
        "|---|---:|---:|---:|---|",
    ]
    for name, values in (("minimal-dialog.exe (baseline)", minimal), ("Kelvarin.exe", kelvarin)):
        lines.append("| %s | %.1f | %.1f | %.1f | %s |" % (
            name, statistics.median(values), min(values), max(values),
            "%.2f (target ≤ 1.1: %s)" % (ratio, verdict(ratio <= 1.1)) if name == "Kelvarin.exe"
            else "1.00"))
    lines.append("")
    return ratio


def cli_startup_section(results, lines):
    path = os.path.join(results, "startup-cli.json")
    if not os.path.exists(path):
        return None
    runs = {r["command"]: r for r in load(path)["results"]}
    printf, cli = runs["printf"], runs["kelvarin-cli"]
    ratio = cli["median"] / printf["median"]
    lines += [
        "## 9a. Start-up of kelvarin-cli",
        "",
        "`kelvarin-cli 0.1` beside `printf '%s\\n' 0.1` (coreutils), each a whole process started",
        "without a shell by hyperfine, %d runs each after 20 not counted. The program links" %
        len(cli["times"]),
        "libstdc++ and libgcc statically and packs its relative relocations, so that the dynamic",
        "loader binds only the C library's symbols (all at start-up: `-z now`).",
        "",
        "| Program | median ms | fastest ms | slowest ms | ratio |",
        "|---|---:|---:|---:|---|",
    ]
    for name, r in (("printf (baseline)", printf), ("kelvarin-cli 0.1", cli)):
        lines.append("| %s | %.2f | %.2f | %.2f | %s |" % (
            name, 1e3 * r["median"], 1e3 * r["min"], 1e3 * r["max"],
            "%.2f (target ≤ 1.2: %s)" % (ratio, verdict(ratio <= 1.2)) if r is cli else "1.00"))
    lines.append("")
    return ratio


SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "msvcrt.dll", "comctl32.dll",
               "advapi32.dll", "shell32.dll", "ole32.dll", "ucrtbase.dll"}


def size_section(results, lines):
    lines += [
        "## 10. Size",
        "",
        "Size as built and stripped (`strip`), and the libraries each program imports",
        "(`objdump -p`: the import table of a PE file, the NEEDED entries of an ELF file).",
        "",
        "| Program | as built, bytes | stripped, bytes | stripped KiB | imports |",
        "|---|---:|---:|---:|---|",
    ]
    kelvarin = None
    for label, built, stripped, imports in csv.reader(
            open(os.path.join(results, "sizes.tsv")), delimiter="\t"):
        names = [n for n in imports.split(",") if n]
        lines.append("| %s | %s | %s | %.1f | %s |" % (
            label, format(int(built), ","), format(int(stripped), ","), int(stripped) / 1024,
            ", ".join(names)))
        if label == "Kelvarin.exe":
            system_only = all(n.lower() in SYSTEM_DLLS for n in names)
            kelvarin = (int(stripped), system_only)
    lines += [
        "",
        "Target: Kelvarin.exe at most 256 KiB (%.1f KiB: %s), importing only Windows system DLLs"
        % (kelvarin[0] / 1024, verdict(kelvarin[0] <= 256 * 1024)),
        "(%s)." % verdict(kelvarin[1]),
        "",
    ]
    return kelvarin


README_BEGIN = "<!-- performance figures: written by bench/run.sh (bench/report.py) -->"
README_END = "<!-- end of performance figures -->"


def headline(figures):
    """The README's figures: a few sentences from the report."""
    text = ["Measured side by side with a floor or a peer in the same run by `bench/run.sh`",
            "([docs/performance.md](docs/performance.md), with a plot of throughput against array",
            "size):"]
    parts = []
    if figures.get("array"):
        worst = figures["array"]
        parts.append("arrays of 64 MiB beyond the caches converted at %.2f× (truncate) and %.2f×"
                     " (nearest) the time of `memcpy` at most, byte order alone at %.2f×" % (
                         worst["truncate"], worst["nearest"], worst["byte order"]))
    if figures.get("peer"):
        parts.append("System/360 short → binary32 at %.1f× the throughput of Debian's segyio at"
                     " least" % figures["peer"])
    if figures.get("files"):
        f = figures["files"]
        parts.append("`kelvarin-cli recode` of a 1 GiB file at %.2f× `cat` to tmpfs and %.2f× pipe"
                     " to pipe" % (f["tmpfs"], f["pipe"]))
    batch = figures["batch"]["summary"]
    text_parts = []
    if "intel64-random" in batch:
        text_parts.append("%s random 64-bit patterns" % rate(batch["intel64-random"][0]))
    if "decimal" in batch:
        text_parts.append("%s decimal" % rate(batch["decimal"][0]))
    if "decimal17" in batch:
        text_parts.append("%s 17-digit decimal" % rate(batch["decimal17"][0]))
    text_parts.append("%s–%s everyday hexadecimal" % (
        rate(min(batch[c][0] for c in HEX_EVERYDAY if c in batch)),
        rate(max(batch[c][0] for c in HEX_EVERYDAY if c in batch))))
    parts.append("batch text at " + ", ".join(text_parts) + " lines a second")
    parts.append("start-up under Wine %.2f× a bare `DialogBoxParam` program" % figures["startup"])
    parts.append("`Kelvarin.exe` %.1f KiB, Windows DLLs only" % (figures["size"][0] / 1024))
    return " ".join(text) + " " + "; ".join(parts) + "."


def wrap(text, width=100):
    out, line = [], ""
    for word in text.split():
        if line and len(line) + 1 + len(word) > width:
            out.append(line)
            line = word
        else:
            line = word if not line else line + " " + word
    if line:
        out.append(line)
    return "\n".join(out)


def update_readme(path, figures):
    with open(path) as f:
        text = f.read()
    if README_BEGIN not in text or README_END not in text:
        print("report.py: %s has no place for the figures; left as it was" % path,
              file=sys.stderr)
        return
    before, rest = text.split(README_BEGIN, 1)
    _, after = rest.split(README_END, 1)
    with open(path, "w") as f:
        f.write(before + README_BEGIN + "\n" + wrap(headline(figures)) + "\n" + README_END + after)


def summary_rows(f):
    rows = []
    if f.get("array"):
        w = f["array"]
        rows += [
            ("arrays of 64 MiB, truncate (4 directions, both value sets)",
             "at most %.2f× memcpy" % w["truncate"], "≤ 1.5×", verdict(w["truncate"] <= 1.5)),
            ("arrays of 64 MiB, nearest", "at most %.2f× memcpy" % w["nearest"], "≤ 1.5×",
             verdict(w["nearest"] <= ROUNDING_LIMIT["nearest"])),
            ("arrays of 64 MiB, byte order only", "at most %.2f× memcpy" % w["byte order"],
             "≤ 1.2×", verdict(w["byte order"] <= BYTE_ORDER_LIMIT)),
            ("hfp-short → binary32 beside segyio, 64 MiB", "at least %.1f× its throughput" %
             f["peer"], "≥ 4×", verdict(f["peer"] >= PEER_LIMIT)),
        ]
        for counting, ratio in sorted((f.get("peer by size") or {}).items()):
            rows.append(("hfp-short → binary32 in place beside segyio, every size, %s" % counting,
                         "at least %.1f× its throughput" % ratio, "≥ 4×",
                         verdict(ratio >= PEER_LIMIT)))
        if f.get("interleaved"):
            w = f["interleaved"]
            for counting in COUNTINGS:
                for loops, loops_text in (("chosen", "the loops chosen"), ("avx2", "AVX2")):
                    if (counting, loops, "random") not in w:
                        continue  # not run here: no row, where 0 would read as met
                    what = "%s, %s" % (counting, loops_text)
                    random_worst = w.get((counting, loops, "random"), 0)
                    cache_worst = w.get((counting, loops, "in cache"), 0)
                    everyday_worst = w.get((counting, loops, "everyday"), 0)
                    rows += [
                        ("arrays timed in turn with memcpy, random, 64 MiB and 1 GiB (%s)" % what,
                         "at most %.2f× memcpy" % random_worst,
                         "≤ %.1f×" % ROUNDING_LIMIT["nearest"],
                         verdict(random_worst <= ROUNDING_LIMIT["nearest"])),
                        ("the same, random, 64 KiB (%s)" % what,
                         "at most %.2f× memcpy" % cache_worst, "≤ %.0f×" % IN_CACHE_LIMIT,
                         verdict(cache_worst <= IN_CACHE_LIMIT)),
                        ("the same, everyday, 64 MiB and 1 GiB (%s)" % what,
                         "at most %.2f× memcpy" % everyday_worst, "≤ %.1f×" % EVERYDAY_LIMIT,
                         verdict(everyday_worst <= EVERYDAY_LIMIT)),
                    ]
            if f.get("more_formats") is not None:
                rows.append(("binary16, bfloat16, VAX F and G kernels, 64 MiB",
                             "at most %.2f× their targets" % f["more_formats"],
                             "≤ 1× (1.5× memcpy, bfloat16 1.2×)",
                             verdict(f["more_formats"] <= 1)))
            if "threads" in w:
                rows.append(("the same in %s threads, 1 GiB" % THREADS,
                             "at least %.2f× the bandwidth of memcpy" % w["threads"],
                             "≥ %.1f×" % THREADS_LIMIT, verdict(w["threads"] >= THREADS_LIMIT)))
        if f.get("threads") is not None:
            rows.append(("Recode in %s threads, 1 GiB" % THREADS,
                         "at least %.2f× the bandwidth of memcpy in %s threads" % (
                             f["threads"], THREADS), "≥ %.1f×" % THREADS_LIMIT,
                         verdict(f["threads"] >= THREADS_LIMIT)))
    else:
        rows.append(("arrays", "not measured (array_bench missing)", "", "**missed**"))
    if f.get("files"):
        r = f["files"]
        rows += [
            ("recode of 1 GiB to tmpfs", "%.2f× `cat IN > OUT`" % r["tmpfs"],
             "≤ %.2f×" % FILE_LIMITS["tmpfs"], verdict(r["tmpfs"] <= FILE_LIMITS["tmpfs"])),
            ("recode pipe to pipe, one processor", "%.2f× `cat` in its place" % r["pipe"],
             "≤ %.2f×" % FILE_LIMITS["pipe"], verdict(r["pipe"] <= FILE_LIMITS["pipe"])),
            ("recode --summary", "%.2f× without" % r["summary"], "≤ 1.1×",
             verdict(r["summary"] <= FILE_LIMITS["summary"])),
        ]
    else:
        rows.append(("files", "not measured", "", "**missed**"))
    if f.get("segy"):
        r = f["segy"]
        rows += [
            ("segy recode of 1 GiB to tmpfs", "%.2f× `cat IN > OUT`" % r["cat"], "≤ 1.3×",
             verdict(r["cat"] <= SEGY_LIMIT)),
            ("segy recode beside segyio's trace loop", "segyio takes %.2f× as long" % r["segyio"],
             "ahead of segyio", verdict(r["segyio"] > 1)),
        ]
    else:
        rows.append(("SEG-Y files", "not measured", "", "**missed**"))
    rows.append(("vector loops chosen at run time", ", ".join(vector_features()) or "none",
                 "same bits as the portable loop", "by the tests and verify"))
    b = f["batch"]
    summary = b["summary"]
    if "intel64-random" in summary:
        rows.append(("batch, random 64-bit patterns", rate(summary["intel64-random"][0]),
                     "≥ %s" % rate(RANDOM_TARGET),
                     verdict(summary["intel64-random"][0] >= RANDOM_TARGET)))
    if "decimal17" in summary:
        rows.append(("batch, 17-digit decimals", rate(summary["decimal17"][0]),
                     "≥ %s" % rate(DECIMAL17_TARGET),
                     verdict(summary["decimal17"][0] >= DECIMAL17_TARGET)))
    rows.append(("batch, decimal", rate(summary["decimal"][0]), "≥ 6 M/s",
                 verdict(summary["decimal"][0] >= DECIMAL_TARGET)))
    rows.append(("batch, everyday hexadecimal beside before", "at least %.2f× before" %
                 b["hex_vs_before"], "≥ 1×", verdict(b["hex_vs_before"] >= 1)))
    same = all(v == "yes" for v in b["identical"].values())
    rows.append(("batch output beside the Python baseline", "identical" if same else
                 "**differs**", "byte-identical", verdict(same)))
    bulk = f["bulk"]
    rows += [
        ("bulk long → binary64, binary64 → long", "%.1f×, %.1f× memcpy" % (
            bulk["BM_BulkHfp64ToDouble"], bulk["BM_BulkDoubleToHfp64"]), "≤ 4×",
         verdict(max(bulk["BM_BulkHfp64ToDouble"], bulk["BM_BulkDoubleToHfp64"]) <= 4)),
        ("conversion command", "at most %.2f× the C library calls" % f["command"], "≤ 1.2×",
         verdict(f["command"] <= 1.2)),
        ("batch, everyday hexadecimal", "≥ %s, ≥ %.0f× Python" % (rate(b["slowest"]), b["least"]),
         "≥ 1 M/s, ≥ 20×", verdict(b["slowest"] >= 1e6 and b["least"] >= 20)),
        ("start-up under Wine", "%.2f× the minimal Win32 program" % f["startup"], "≤ 1.1×",
         verdict(f["startup"] <= 1.1)),
    ]
    if f.get("cli_startup") is not None:
        rows.append(("start-up of `kelvarin-cli 0.1`", "%.2f× `printf`" % f["cli_startup"],
                     "≤ 1.2×", verdict(f["cli_startup"] <= 1.2)))
    rows += [
        ("Kelvarin.exe", "%.1f KiB stripped, %s" % (
            f["size"][0] / 1024, "system DLLs only" if f["size"][1] else "**other DLLs**"),
         "≤ 256 KiB, system DLLs only", verdict(f["size"][0] <= 256 * 1024 and f["size"][1])),
    ]
    return ["| %s | %s | %s | %s |" % row for row in rows]


def main():
    if len(sys.argv) not in (5, 6):
        sys.exit(__doc__)
    results, runs, report_path, plot_path = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
    body = []
    figures = {}
    arrays = array_results(results)
    if arrays is not None:
        figures["array"] = array_section(arrays, body)
        figures["peer"] = peer_section(arrays, body)
        plot(arrays, plot_path)
        more_path = more_plot_path(plot_path)
        plot(arrays, more_path, MORE_PLOT_SERIES,
             "Array conversion by array size, formats beyond the dialog's (truncate)")
        figures["peer by size"] = sizes_section(
            arrays, body, os.path.relpath(plot_path, os.path.dirname(report_path)),
            os.path.relpath(more_path, os.path.dirname(report_path)))
        figures["threads"] = threads_section(arrays, body)
        interleaved = interleaved_results(results)
        if interleaved:
            figures["interleaved"] = interleaved_section(interleaved, body)
            figures["more_formats"] = more_formats_section(interleaved, body)
    figures["files"] = files_section(results, body)
    vector_section(results, body)
    figures["batch"] = batch_section(results, body)
    figures["bulk"] = engine_section(results, body)
    figures["command"] = conversion_section(results, body)
    figures["startup"] = startup_section(results, body)
    figures["cli_startup"] = cli_startup_section(results, body)
    figures["size"] = size_section(results, body)
    figures["segy"] = segy_section(results, body)
    head = [
        "# Performance",
        "",
        "Written by `bench/run.sh` on %s (%d runs of each timed command)." % (
            time.strftime("%Y-%m-%d %H:%M UTC", time.gmtime()), runs),
        "Machine: %s." % machine(),
    ] + load_lines(results) + [
        "Every figure stands beside its floor or peer, measured in the same run, since absolute",
        "times on a shared machine drift from one run to the next; other work on the machine",
        "during a run makes them noisy still.",
        "",
        "| Measure | result | target | verdict |",
        "|---|---|---|---|",
    ] + summary_rows(figures) + [""]
    notes_path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "notes.md")
    tail = []
    if os.path.exists(notes_path):
        tail = ["", open(notes_path).read().rstrip(), ""]
    with open(report_path, "w") as f:
        f.write("\n".join(head + body + tail).rstrip() + "\n")
    if len(sys.argv) == 6:
        update_readme(sys.argv[5], figures)


if __name__ == "__main__":
    main()
