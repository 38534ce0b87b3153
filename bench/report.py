#!/usr/bin/env python3
"""Writes docs/performance.md from the results that bench/run.sh gathered.

Usage: report.py RESULTS_DIR RUNS
"""
import csv
import json
import os
import platform
import statistics
import subprocess
import sys
import time

LINES = 1_000_000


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


def rate(value):
    for unit, scale in (("G", 1e9), ("M", 1e6), ("k", 1e3)):
        if value >= scale:
            return "%.3g %s/s" % (value / scale, unit)
    return "%.3g /s" % value


def verdict(ok):
    return "met" if ok else "**missed**"


def machine():
    model = "unknown processor"
    try:
        for line in open("/proc/cpuinfo"):
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    except OSError:
        pass
    wine = subprocess.run(["wine", "--version"], capture_output=True, text=True).stdout.strip()
    return "%s, %d logical processors, %s %s, %s; %s" % (
        model, os.cpu_count(), platform.system(), platform.release(),
        platform.python_implementation() + " " + platform.python_version(), wine)


def engine_section(results, lines):
    m = medians(os.path.join(results, "engine_bench.json"))
    floor = m["BM_BulkMemcpy"][0]
    lines += [
        "## 1. Engine operations and bulk paths",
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
        "## 2. Conversion command",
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


def batch_section(results, lines):
    identical = dict(csv.reader(open(os.path.join(results, "batch-identical.tsv")), delimiter="\t"))
    lines += [
        "## 3. Batch mode",
        "",
        "`kelvarin-cli OPTIONS - < FILE > /dev/null` on files of 1,000,000 lines (the values of",
        "`bench/make_inputs.py`), one process on one core, beside `bench/baseline.py` (Python 3,",
        "`struct` and integer arithmetic) and `cat < FILE` as the I/O floor, all three timed by",
        "hyperfine in the same run; the median of the runs, start-up included. \"Same output\"",
        "compares the whole output of kelvarin-cli and of the Python script byte for byte.",
        "",
        "| File | kelvarin-cli lines/s | Python lines/s | × Python | cat lines/s | × cat time | same output |",
        "|---|---:|---:|---:|---:|---:|---|",
    ]
    summary = {}
    for case in CASES:
        data = load(os.path.join(results, "batch-%s.json" % case))["results"]
        times = {r["command"]: r["median"] for r in data}
        cli, py, cat = times["kelvarin-cli"], times["python"], times["cat"]
        summary[case] = (LINES / cli, py / cli)
        lines.append("| %s | %s | %s | %.0f | %s | %.1f | %s |" % (
            case, rate(LINES / cli), rate(LINES / py), py / cli, rate(LINES / cat), cli / cat,
            identical.get(case, "?")))
    hex_cases = [c for c in CASES if c != "decimal"]
    slowest = min(summary[c][0] for c in hex_cases)
    least = min(summary[c][1] for c in hex_cases)
    lines += [
        "",
        "Targets for hexadecimal input: at least 1,000,000 lines/s (slowest file: %s, %s) and at"
        % (rate(slowest), verdict(slowest >= 1e6)),
        "least 20× the Python baseline (least: %.0f×, %s)." % (least, verdict(least >= 20)),
        "",
    ]
    return slowest, least


def startup_section(results, lines):
    times = {}
    for row in csv.reader(open(os.path.join(results, "startup.tsv")), delimiter="\t"):
        if len(row) == 3:
            times.setdefault(os.path.basename(row[1].replace("\\", "/")), []).append(float(row[2]))
    minimal = times["minimal-dialog.exe"]
    kelvarin = times["Kelvarin.exe"]
    ratio = statistics.median(kelvarin) / statistics.median(minimal)
    lines += [
        "## 4. Start-up under Wine",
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


SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "msvcrt.dll", "comctl32.dll",
               "advapi32.dll", "shell32.dll", "ole32.dll", "ucrtbase.dll"}


def size_section(results, lines):
    lines += [
        "## 5. Size",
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


def main():
    results, runs = sys.argv[1], int(sys.argv[2])
    body = []
    bulk = engine_section(results, body)
    worst = conversion_section(results, body)
    slowest, least = batch_section(results, body)
    startup = startup_section(results, body)
    size = size_section(results, body)
    head = [
        "# Performance",
        "",
        "Written by `bench/run.sh` on %s (%d runs of each timed command)." % (
            time.strftime("%Y-%m-%d %H:%M UTC", time.gmtime()), runs),
        "Machine: %s." % machine(),
        "Every figure stands beside its floor or baseline, measured in the same run, since",
        "absolute times on a shared machine drift from one run to the next.",
        "",
        "| Measure | result | target |",
        "|---|---|---|",
        "| bulk long → binary64, binary64 → long | %.1f×, %.1f× memcpy | ≤ 4× |" % (
            bulk["BM_BulkHfp64ToDouble"], bulk["BM_BulkDoubleToHfp64"]),
        "| conversion command | at most %.2f× the C library calls | ≤ 1.2× |" % worst,
        "| batch mode, hexadecimal | ≥ %s, ≥ %.0f× Python | ≥ 1 M/s, ≥ 20× |" % (
            rate(slowest), least),
        "| start-up under Wine | %.2f× the minimal Win32 program | ≤ 1.1× |" % startup,
        "| Kelvarin.exe | %.1f KiB stripped, %s | ≤ 256 KiB, system DLLs only |" % (
            size[0] / 1024, "system DLLs only" if size[1] else "**other DLLs**"),
        "",
    ]
    notes_path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "notes.md")
    tail = []
    if os.path.exists(notes_path):
        tail = ["", open(notes_path).read().rstrip(), ""]
    print("\n".join(head + body + tail).rstrip())


if __name__ == "__main__":
    main()
