"""Times kelvarin-cli segy recode of a SEG-Y file beside cat and beside segyio's trace loop
(segyio-recode), in rounds that run each command once in turn, pinned to the same processors.

segy_bench.py BIN-DIR WORK-DIR RESULTS.json [RUNS [CPUS [BYTES]]]
The file is made in WORK-DIR and read once so that it is in the page cache; every output goes
to tmpfs (/dev/shm), removed before each run. RUNS (7) rounds; CPUS ("2,3") for taskset; BYTES
(1 GiB).
"""

import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

SAMPLES = 1000  # a trace of 4 s at 4 ms, a common length


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    bin_dir, work, results = sys.argv[1:4]
    runs = int(sys.argv[4]) if len(sys.argv) > 4 else 7
    cpus = sys.argv[5] if len(sys.argv) > 5 else "2,3"
    size = int(sys.argv[6]) if len(sys.argv) > 6 else 1 << 30
    os.makedirs(work, exist_ok=True)
    source = os.path.join(work, "segy-bench.sgy")
    subprocess.run([os.path.join(bin_dir, "make-segy-file"), source, str(size), str(SAMPLES)],
                   check=True)
    made = os.path.getsize(source)
    with open(source, "rb") as f:
        while f.read(1 << 24):
            pass
    shm = tempfile.mkdtemp(prefix="kelvarin-segy-bench.", dir="/dev/shm")
    out = os.path.join(shm, "out.sgy")
    pin = ["taskset", "-c", cpus]
    commands = {
        "cat": ["sh", "-c", 'exec cat "$0" > "$1"', source, out],
        "segy recode": [os.path.join(bin_dir, "kelvarin-cli"), "segy", "recode", "--to", "ieee",
                        "--no-progress", source, out],
        "segyio": [os.path.join(bin_dir, "segyio-recode"), source, out],
    }
    times = {name: [] for name in commands}
    try:
        for round_ in range(runs + 1):  # the first round warms up, and is not counted
            for name, command in commands.items():
                if os.path.exists(out):
                    os.remove(out)
                start = time.perf_counter()
                subprocess.run(pin + command, check=True)
                seconds = time.perf_counter() - start
                if round_ > 0:
                    times[name].append(seconds)
    finally:
        if os.path.exists(out):
            os.remove(out)
        os.rmdir(shm)
        os.remove(source)
    medians = {name: statistics.median(values) for name, values in times.items()}
    with open(results, "w") as f:
        json.dump({"bytes": made,
                   "samples": SAMPLES, "runs": runs, "cpus": cpus, "times": times,
                   "medians": medians}, f, indent=1)
    for name, median in medians.items():
        print(f"{name}: median {median:.3f} s of {runs}", file=sys.stderr)


if __name__ == "__main__":
    main()
