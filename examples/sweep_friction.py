#!/usr/bin/env python3
"""G max against friction on a track, for three initial velocities: a sweep, a plot and a fit.

    sweep_friction.py [TRACK.coaster] [OUT.png]

Run it as a script or paste it into a notebook cell; it needs the module (PYTHONPATH=PREFIX/lib/python3/
dist-packages after `make install PREFIX=...`) and Matplotlib.
"""
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt
import numpy as np

import zephyrant

track = zephyrant.load(sys.argv[1] if len(sys.argv) > 1 else "tracks/loop.coaster")
out = sys.argv[2] if len(sys.argv) > 2 else "gmax-friction.png"

velocities = [10, 15, 20]
figures = zephyrant.sweep(track, {"VZero": velocities, "Friction": np.arange(0, 0.14 + 1e-9, 0.01)})

fig, ax = plt.subplots(figsize=(7, 4.5))
for v in velocities:
    rows = figures[figures["VZero"] == v]
    ax.plot(rows["Friction"], rows["gMax"], "o", label=f"VZero = {v}")
    # A straight line through them says how fast the peak falls with friction.
    slope, intercept = np.polyfit(rows["Friction"], rows["gMax"], 1)
    ax.plot(rows["Friction"], intercept + slope * rows["Friction"], "-", color=ax.lines[-1].get_color())
    print(f"VZero {v}: G max {rows['gMax'].max():.3f} at friction {rows['Friction'][rows['gMax'].argmax()]:.2f}, "
          f"fit {intercept:.3f} {slope:+.3f} per unit of friction")
ax.set_xlabel("Friction")
ax.set_ylabel("G max (g)")
ax.set_title("G max against friction")
ax.legend()
fig.tight_layout()
fig.savefig(out, dpi=100)
print(f"wrote {out}")
