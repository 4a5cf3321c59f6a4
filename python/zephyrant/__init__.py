"""Zephyrant's rides from Python: tracks, rides as NumPy arrays, ride reports and parameter sweeps.

    import zephyrant
    track = zephyrant.load("tracks/loop.coaster")
    ride = track.ride(Friction=0.05)
    ride.rows["g"].max(), ride.report()["gMax"]
    figures = zephyrant.sweep(track, {"Friction": numpy.arange(0, 0.1, 0.01), "VZero": [0, 5, 10]})

Every number is the ride runner's (zephyrant-ride): the rows of its CSV, its --report JSON and its
--sweep rows.
"""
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
    client the combinations go out in chunks, one task each, which rides its chunk on `jobs` threads
    (default 1: the workers' own threads run tasks side by side); the rows come back in order.
    """
    axes = _zephyrant._sweep_axes(dict(parameters), settings)
    total = _zephyrant._combination_count(axes)
    if client is None:
        return _zephyrant._sweep_part(track, axes, settings, 0, total, jobs, max_steps, physics)
    # An empty share checks the arguments here rather than on a worker, and gives the rows' type.
    empty = _zephyrant._sweep_part(track, axes, settings, 0, 0, jobs or 1, max_steps, physics)
    threads = max(1, sum(client.nthreads().values()))
    # A few chunks per thread, so that a slow chunk does not hold up the rest.
    chunks = max(1, min(total, 4 * threads))
    bounds = [k * total // chunks for k in range(chunks + 1)]
    futures = [client.submit(_sweep_chunk, track, axes, settings, bounds[k], bounds[k + 1], jobs or 1,
                             max_steps, physics, pure=False) for k in range(chunks)]
    return numpy.concatenate([empty] + client.gather(futures))


def _sweep_chunk(track, axes, settings, first, end, jobs, max_steps, physics):
    """One task of a distributed sweep: the rows of combinations first to end (from 0)."""
    return _zephyrant._sweep_part(track, axes, settings, first, end, jobs, max_steps, physics)
