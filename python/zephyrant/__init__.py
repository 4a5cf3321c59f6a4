"""Zephyrant's rides from Python: tracks, rides as NumPy arrays, ride reports and parameter sweeps.

    import zephyrant
    track = zephyrant.load("tracks/loop.coaster")
    ride = track.ride(Friction=0.05)
    ride.rows["g"].max(), ride.report()["gMax"]
    figures = zephyrant.sweep(track, {"Friction": numpy.arange(0, 0.1, 0.01), "VZero": [0, 5, 10]})

Every number is the ride runner's (zephyrant-ride): the rows of its CSV, its --report JSON and its
--sweep rows.
"""
import math

import numpy

from ._zephyrant import Ride, Track, builtin, load, physics_models
from . import _zephyrant

__all__ = ["Ride", "Track", "builtin", "load", "physics_models", "sweep"]


def sweep(track, parameters, jobs=None, client=None, max_steps=100000, physics="specified", **settings):
    """Rides every combination of the parameters' values, the last parameter varying fastest, and gives
    one row of figures per combination as `zephyrant-ride --sweep` prints it: index (from 1), the
    values, the report's figures (NaN where the runner's field is empty) and error (empty when it rode).
    The settings are given to every combination, as the runner's --set.

    Without a client the rides run on `jobs` threads (default: one per core). With a Dask distributed
    client the combinations go out in shares, as the runner's --part K/N shares them, one task each,
    which rides its share on `jobs` threads (default 1: the workers' own threads run tasks side by
    side); the rows come back in order.
    """
    axes = _zephyrant._sweep_axes(dict(parameters), settings)
    if client is None:
        return _zephyrant._sweep_part(track, axes, settings, 1, 1, jobs, max_steps, physics)
    jobs = jobs or 1
    # Here rather than on a worker.
    _zephyrant._check_sweep_options(jobs, max_steps, physics)
    total = math.prod(len(axis.values) for axis in axes)
    threads = max(1, sum(client.nthreads().values()))
    # A few shares per thread, so that a slow share does not hold up the rest.
    parts = max(1, min(total, 4 * threads))
    futures = [client.submit(_sweep_share, track, axes, settings, part, parts, jobs, max_steps, physics,
                             pure=False) for part in range(1, parts + 1)]
    return numpy.concatenate(client.gather(futures))


def _sweep_share(track, axes, settings, part, parts, jobs, max_steps, physics):
    """One task of a distributed sweep: the rows of share part of parts."""
    return _zephyrant._sweep_part(track, axes, settings, part, parts, jobs, max_steps, physics)
