#!/usr/bin/python3
"""The time of a 500 × 500 float32 grid plot called from Python, beside the same plot called from
C++ (surflix-bench's BM_GridPlot/500): the same control size, settings and heights. Both run in
turns, a few repetitions at a time, so that a busy machine slows both alike; the medians of the
repetitions are compared.

    /usr/bin/python3 bench_grid.py [--bench build/bin/surflix-bench] [--rounds 3] [--repetitions 5]
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import time
from pathlib import Path

os.environ.setdefault("QT_QPA_PLATFORM", "offscreen")

import numpy as np
from PyQt6.QtWidgets import QApplication

import surflix

SIZE = 500


def ripple(n):
    """BM_GridPlot's heights: a ripple over the demonstration's ranges, rows along depth."""
    axis = -3.14 + 6.28 * np.arange(n) / (n - 1)
    distance = np.hypot(axis[None, :], axis[:, None])
    return (np.sin(distance * 2) / (1 + distance) * 3).astype(np.float32)


def python_repetitions(count, seconds=0.5):
    """The mean time of one plot in each of `count` repetitions, in milliseconds."""
    plot = surflix.TSurflix()
    plot.resize(559, 340)
    surflix.ApplyDemonstrationValues(plot)
    plot.slx_cleargraph()
    heights = ripple(SIZE)
    plot.slx_drawfromgrid(heights)  # the first plot makes the bitmap
    means = []
    for _ in range(count):
        plots, start = 0, time.perf_counter()
        while True:
            plot.slx_cleargraph()
            plot.slx_drawfromgrid(heights)
            plots += 1
            elapsed = time.perf_counter() - start
            if elapsed >= seconds:
                break
        means.append(elapsed / plots * 1000)
    return means


def cpp_repetitions(bench, count):
    """BM_GridPlot/500's repetitions from surflix-bench, in milliseconds."""
    run = subprocess.run([str(bench), f"--benchmark_filter=^BM_GridPlot/{SIZE}$", f"--benchmark_repetitions={count}",
                          "--benchmark_min_time=0.5", "--benchmark_format=json"],
                         check=True, capture_output=True, text=True, timeout=600)
    runs = json.loads(run.stdout)["benchmarks"]
    return [r["real_time"] for r in runs if r.get("run_type") == "iteration" and r["time_unit"] == "ms"]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bench", type=Path, default=Path(surflix.__file__).resolve().parent.parent / "bin" / "surflix-bench")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--repetitions", type=int, default=5)
    arguments = parser.parse_args()
    if not arguments.bench.is_file():
        sys.exit(f"{arguments.bench} is not there: build surflix-bench (SURFLIX_BUILD_BENCH=ON) or name it with --bench")

    application = QApplication(sys.argv)  # noqa: F841, the controls need it
    from_python, from_cpp = [], []
    for _ in range(arguments.rounds):
        from_cpp += cpp_repetitions(arguments.bench, arguments.repetitions)
        from_python += python_repetitions(arguments.repetitions)
    python_median, cpp_median = statistics.median(from_python), statistics.median(from_cpp)
    print(f"{SIZE} × {SIZE} float32 grid plot, medians of {len(from_python)} repetitions:")
    print(f"  from Python  {python_median:8.3f} ms")
    print(f"  from C++     {cpp_median:8.3f} ms")
    print(f"  Python / C++ {python_median / cpp_median:8.3f}")


if __name__ == "__main__":
    main()
