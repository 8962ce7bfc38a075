#!/usr/bin/env python3
"""The sweep of the ten-column example as CSV to /dev/null, 1,000, 10,000 and 100,000
points, beside a program that only formats and writes the same rows (sweep_floor): the
median wall time of each, their ratio, and how the sweep's time grows with the points.
Not a test: it prints the figures and whether the two bounds hold.
    bench/sweep_timing.py BUILD_DIR [RUNS]"""
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

build = Path(sys.argv[1])
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 15
top = Path(__file__).resolve().parent.parent
circuit = str(top / "examples" / "ten-columns.toml")
program = str(build / "bin" / "circuiti-magnetici")
floor = str(build / "bench" / "sweep_floor")
FROM, TO = 2900, 4200


def median_seconds(command):
    times = []
    with open("/dev/null", "wb") as null:
        for _ in range(runs):
            start = time.perf_counter()
            subprocess.run(command, stdout=null, check=True)
            times.append(time.perf_counter() - start)
    return statistics.median(times)


sweeps = {}
print(f"{'points':>8} {'sweep (ms)':>11} {'floor (ms)':>11} {'ratio':>6}")
with tempfile.TemporaryDirectory() as folder:
    for points in (1000, 10000, 100000):
        rows = str(Path(folder) / f"rows-{points}.bin")
        subprocess.run([floor, "record", circuit, str(FROM), str(TO), str(points), rows],
                       check=True)
        # The same rows, byte for byte, before anything is timed.
        sweep = [program, "sweep", circuit, "--fmma", f"{FROM}:{TO}", "--points", str(points),
                 "--format", "csv"]
        same = subprocess.run(sweep, capture_output=True, check=True).stdout == \
            subprocess.run([floor, "format", circuit, rows], capture_output=True,
                           check=True).stdout
        if not same:
            sys.exit(f"the floor's rows differ from the sweep's at {points} points")
        sweeps[points] = median_seconds(sweep)
        bottom = median_seconds([floor, "format", circuit, rows])
        print(f"{points:>8} {sweeps[points] * 1e3:>11.2f} {bottom * 1e3:>11.2f} "
              f"{sweeps[points] / bottom:>6.2f}" + ("" if sweeps[points] <= 2 * bottom
                                                    else "  (more than twice the floor)"))
growth = sweeps[100000] / sweeps[10000]
print(f"100,000 points take {growth:.2f} x the time of 10,000"
      + (" (at most 12)" if growth <= 12 else " (more than 12)"))
