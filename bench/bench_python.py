#!/usr/bin/env python3
"""The Python module's speed beside the library's and the runner's (medians of repeated runs):

  - track.ride() of the sample loop, against bench_ride's BM_RunnerRideLoop (the same ride in C++);
    within 20 % of it plus 50 µs is the aim;
  - zephyrant.sweep of the 225 combinations Friction=0:0.14:0.01 x VZero=0:28:2 on the loop, against
    zephyrant-ride --sweep of the same in its own process, on one thread and on every core; within
    20 % of the runner is the aim.

    PYTHONPATH=build/python python3 bench/bench_python.py build/zephyrant-ride tracks/loop.coaster
"""
import os
import statistics
import subprocess
import sys
import time

import numpy as np

import zephyrant


def median_seconds(call, repeat, number=1):
    times = []
    for _ in range(repeat):
        start = time.perf_counter()
        for _ in range(number):
            call()
        times.append((time.perf_counter() - start) / number)
    return statistics.median(times)


def main():
    runner, loop = sys.argv[1], sys.argv[2]
    track = zephyrant.load(loop)
    ride = median_seconds(track.ride, repeat=21, number=200)
    print(f"track.ride() of the loop: {ride * 1e6:.1f} µs")

    axes = {"Friction": np.arange(0, 0.14 + 1e-9, 0.01), "VZero": np.arange(0, 28 + 1e-9, 2)}
    assert len(zephyrant.sweep(track, axes, jobs=1)) == 225
    args = ["--sweep", "Friction=0:0.14:0.01", "--sweep", "VZero=0:28:2", loop]
    for jobs in [1, os.cpu_count()]:
        ours = median_seconds(lambda: zephyrant.sweep(track, axes, jobs=jobs), repeat=11)
        theirs = median_seconds(lambda: subprocess.run([runner, "--jobs", str(jobs), *args], check=True,
                                                       stdout=subprocess.DEVNULL), repeat=11)
        print(f"sweep of 225 on {jobs} thread(s): zephyrant.sweep {ours * 1e3:.2f} ms, "
              f"zephyrant-ride --sweep {theirs * 1e3:.2f} ms ({ours / theirs:.2f} of it)")


if __name__ == "__main__":
    main()
