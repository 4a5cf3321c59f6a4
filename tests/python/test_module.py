"""The Python module against the ride runner: the same rows, reports, sweeps, saves and error messages.

The runner is ZEPHYRANT_RIDE, the sample tracks are in ZEPHYRANT_TRACKS; ZEPHYRANT_EXAMPLES holds the
example scripts.
"""
import csv
import glob
import io
import json
import os
import pickle
import subprocess
import sys

import numpy as np
import pytest

import zephyrant

RUNNER = os.environ["ZEPHYRANT_RIDE"]
TRACKS = os.path.abspath(os.environ["ZEPHYRANT_TRACKS"])
SAMPLES = sorted(glob.glob(os.path.join(TRACKS, "*.coaster")))
# Every ride is cut here at the latest, as the golden rides are.
MAX_STEPS = 20000


def run(*args, cwd=None):
    return subprocess.run([RUNNER, *args], capture_output=True, text=True, cwd=cwd)


def runner_csv(*args):
    done = run(*args)
    assert done.returncode in (0, 3), done.stderr
    return list(csv.reader(io.StringIO(done.stdout)))


def track_of(path, view=(800, 305)):
    return zephyrant.builtin(view=view) if path is None else zephyrant.load(path, view=view)


def track_args(path):
    return [] if path is None else [path]


def name_of(path):
    return "builtin" if path is None else os.path.basename(path)


def same_float32(value, text):
    """The same float, bit for bit: the runner writes every float so that it reads back exactly."""
    return np.float32(value).view(np.uint32) == np.float32(text).view(np.uint32)


# name, track (None: the built-in one), view, max_steps, parameters
RIDES = [("builtin", None, (800, 305), MAX_STEPS, {}),
         ("builtin 940x358 cut at 3000", None, (940, 358), 3000, {}),
         ("builtin cut at 10", None, (800, 305), 10, {})] + \
        [(name_of(p), p, (800, 305), MAX_STEPS, {}) for p in SAMPLES] + \
        [(name_of(p) + " 3200x1220", p, (3200, 1220), MAX_STEPS, {}) for p in SAMPLES] + \
        [("camelback TimeStep=0.01", os.path.join(TRACKS, "camelback.coaster"), (800, 305), MAX_STEPS,
          {"TimeStep": 0.01}),
         ("loop Friction=0.12 NbrCarts=4", os.path.join(TRACKS, "loop.coaster"), (800, 305), MAX_STEPS,
          {"Friction": 0.12, "NbrCarts": 4}),
         ("flyoff MaxFly=20 TimeScale=1", os.path.join(TRACKS, "flyoff.coaster"), (800, 305), MAX_STEPS,
          {"MaxFly": 20, "TimeScale": 1}),
         ("loop precise", os.path.join(TRACKS, "loop.coaster"), (800, 305), MAX_STEPS, {"physics": "precise"}),
         ("flyoff precise 3200x1220", os.path.join(TRACKS, "flyoff.coaster"), (3200, 1220), MAX_STEPS,
          {"physics": "precise"})]


def runner_ride_args(path, view, max_steps, parameters):
    args = ["--max-steps", str(max_steps), "--view", "%dx%d" % view]
    for name, value in parameters.items():
        args += ["--physics", value] if name == "physics" else ["--set", "%s=%r" % (name, value)]
    return args + track_args(path)


@pytest.mark.parametrize("name,path,view,max_steps,parameters", RIDES, ids=[r[0] for r in RIDES])
def test_rows_are_the_runners_csv_bit_for_bit(name, path, view, max_steps, parameters):
    ride = track_of(path, view).ride(max_steps=max_steps, **parameters)
    table = runner_csv(*runner_ride_args(path, view, max_steps, parameters))
    heading, lines = table[0], table[1:]
    rows = ride.rows
    assert list(rows.dtype.names) == heading
    assert len(rows) == len(lines)
    assert ride.ended == (len(lines) <= max_steps)
    for column, name in enumerate(heading):
        values = rows[name]
        texts = [line[column] for line in lines]
        if values.dtype == np.float32:
            bad = [i for i, (v, t) in enumerate(zip(values, texts)) if not same_float32(v, t)]
        else:
            bad = [i for i, (v, t) in enumerate(zip(values, texts)) if int(v) != int(t)]
        assert not bad, "%s differs first in row %d: %r, the runner's %s" % (
            name, bad[0], values[bad[0]], texts[bad[0]])


@pytest.mark.parametrize("name,path,view,max_steps,parameters", RIDES, ids=[r[0] for r in RIDES])
def test_report_is_the_runners_json(name, path, view, max_steps, parameters):
    report = track_of(path, view).ride(max_steps=max_steps, **parameters).report()
    done = run("--report", *runner_ride_args(path, view, max_steps, parameters))
    assert done.returncode in (0, 3), done.stderr
    assert report == json.loads(done.stdout)


def same_sweep(rows, table):
    """Rows equal to the runner's --sweep rows, field for field as the runner prints them."""
    heading, lines = table[0], table[1:]
    assert list(rows.dtype.names) == heading
    assert len(rows) == len(lines)
    for r, line in zip(rows, lines):
        for name, text in zip(heading, line):
            value = r[name]
            if name == "error":
                assert value == text
            elif text == "":
                assert np.isnan(value), name
            else:
                assert value == float(text), "%s of row %s: %r, the runner's %s" % (name, line[0], value, text)


# name, track, max_steps, swept, set for every combination, the runner's arguments
SWEEPS = [("loop", os.path.join(TRACKS, "loop.coaster"), MAX_STEPS,
           {"Friction": np.arange(0, 0.14 + 1e-9, 0.02), "VZero": np.arange(0, 28 + 1e-9, 7)}, {},
           ["--sweep", "Friction=0:0.14:0.02", "--sweep", "VZero=0:28:7"]),
          ("builtin cut at 5000", None, 5000, {"NbrCarts": [1, 2, 3, 4], "MaxFly": [0, 10, 20]}, {},
           ["--sweep", "NbrCarts=1:4:1", "--sweep", "MaxFly=0:20:10"]),
          ("camelback Gravity=30 TimeStep=0.02", os.path.join(TRACKS, "camelback.coaster"), MAX_STEPS,
           {"CartLength": [5, 25, 45]}, {"Gravity": 30, "TimeStep": 0.02},
           ["--set", "Gravity=30", "--set", "TimeStep=0.02", "--sweep", "CartLength=5:50:20"])]


@pytest.mark.parametrize("name,path,max_steps,parameters,settings,args", SWEEPS, ids=[s[0] for s in SWEEPS])
def test_sweep_is_the_runners_sweep(name, path, max_steps, parameters, settings, args):
    table = runner_csv("--jobs", "4", "--max-steps", str(max_steps), *args, *track_args(path))
    track = track_of(path)
    for jobs in [None, 1, 7]:
        same_sweep(zephyrant.sweep(track, parameters, jobs=jobs, max_steps=max_steps, **settings), table)


def test_a_parameter_set_and_swept_is_refused_as_by_the_runner():
    message = runner_usage_error("--set", "VZero=3", "--sweep", "VZero=0:10:5")
    with pytest.raises(ValueError) as error:
        zephyrant.sweep(zephyrant.builtin(), {"VZero": [0, 5, 10]}, VZero=3)
    assert str(error.value) == message


@pytest.mark.parametrize("path", [None] + SAMPLES, ids=["builtin"] + [name_of(p) for p in SAMPLES])
@pytest.mark.parametrize("view", [(800, 305), (600, 229), (3200, 1220)], ids=str)
def test_save_writes_the_bytes_of_the_runners_save(tmp_path, path, view):
    ours, theirs = tmp_path / "ours.coaster", tmp_path / "theirs.coaster"
    track_of(path, view).save(ours)
    done = run("--view", "%dx%d" % view, "--save", str(theirs), *track_args(path))
    assert done.returncode == 0, done.stderr
    assert ours.read_bytes() == theirs.read_bytes()
    # And what is saved loads.
    assert len(zephyrant.load(ours, view=view).points) == len(track_of(path, view).points)


def test_a_pickled_track_rides_the_same():
    for track in [zephyrant.builtin(view=(940, 358)), zephyrant.load(os.path.join(TRACKS, "loop.coaster"))]:
        copy = pickle.loads(pickle.dumps(track))
        assert copy.view == track.view
        assert np.array_equal(copy.points, track.points)
        assert copy.ride(max_steps=MAX_STEPS).rows.tobytes() == track.ride(max_steps=MAX_STEPS).rows.tobytes()


def test_parameters_and_points_are_the_tracks_in_world_units():
    path = os.path.join(TRACKS, "loop.coaster")
    track = zephyrant.load(path)
    points = track.points
    assert np.array_equal(zephyrant.load(os.fsencode(path)).points, points)
    assert points.ndim == 2 and points.shape[1] == 2 and len(points) > 3
    # The first row of a ride is the train at the first control point, in world units.
    first = track.ride(max_steps=0).rows[0]
    assert abs(first["Xval"] - points[0, 0]) < 1 and abs(first["Yval"] - points[0, 1]) < 1
    assert track.NbrCarts == 3 and same_float32(track.Friction, "0.05") and track.VZero == 10
    # A parameter given to a ride shows in the ride, not in the track.
    assert track.ride(max_steps=0, VZero=25).rows[0]["V"] == 25
    assert track.VZero == 10


def bad_files(folder):
    loop = open(os.path.join(TRACKS, "loop.coaster"), "rb").read()
    files = {"missing": None, "empty": b"", "truncated": loop[:40], "not a track": b"hello, world\n" * 10,
             "a folder": "folder"}
    paths = {}
    for name, content in files.items():
        path = os.path.join(folder, name.replace(" ", "-"))
        if content == "folder":
            os.mkdir(path)
        elif content is not None:
            open(path, "wb").write(content)
        paths[name] = path
    return paths


def test_a_bad_file_raises_oserror_with_the_runners_message(tmp_path):
    for name, path in bad_files(str(tmp_path)).items():
        done = run(path)
        assert done.returncode == 1, name
        with pytest.raises(OSError) as error:
            zephyrant.load(path)
        assert str(error.value) == done.stderr.rstrip("\n"), name


def mutated_tracks(folder, count):
    """Sample tracks with bytes changed or cut off, the same every run."""
    random = np.random.default_rng(30)
    samples = [open(p, "rb").read() for p in SAMPLES]
    for i in range(count):
        data = bytearray(samples[i % len(samples)])
        if i % 4 == 3:
            data = data[:int(random.integers(0, len(data)))]
        else:
            for at in random.integers(0, len(data), size=int(random.integers(1, 4))):
                data[at] = int(random.integers(0, 256))
        path = os.path.join(folder, "mutated-%d.coaster" % i)
        open(path, "wb").write(bytes(data))
        yield path


def test_a_damaged_file_loads_and_rides_as_the_runners_or_raises_its_message(tmp_path):
    loaded = 0
    for path in mutated_tracks(str(tmp_path), 60):
        done = run("--max-steps", "2000", path)
        try:
            ride = zephyrant.load(path).ride(max_steps=2000)
        except OSError as error:
            assert done.returncode == 1, path
            assert str(error) == done.stderr.rstrip("\n"), path
            continue
        loaded += 1
        assert done.returncode in (0, 3), path
        lines = list(csv.reader(io.StringIO(done.stdout)))[1:]
        assert len(ride.rows) == len(lines), path
        assert all(same_float32(v, line[0]) for v, line in zip(ride.rows["Time"], lines)), path
        assert all(same_float32(v, line[9]) for v, line in zip(ride.rows["g"], lines)), path
    assert loaded > 0


def test_an_unwritable_path_raises_oserror_with_the_runners_message(tmp_path):
    (tmp_path / "folder").mkdir()
    for path in [tmp_path / "no-such-folder" / "x.coaster", tmp_path / "folder"]:
        done = run("--save", str(path))
        assert done.returncode == 1
        with pytest.raises(OSError) as error:
            zephyrant.builtin().save(path)
        assert str(error.value) == done.stderr.rstrip("\n")
    assert not (tmp_path / "no-such-folder").exists()


def runner_usage_error(*args):
    done = run(*args)
    assert done.returncode == 2
    return done.stderr.splitlines()[0].removeprefix("zephyrant-ride: ")


BAD_SETTINGS = [("Friction", 1), ("Friction", -0.1), ("NbrCarts", 2.5), ("Frictio", 0.1), ("TimeStep", 0),
                ("VZero", "fast"), ("Gravity", float("inf"))]


@pytest.mark.parametrize("name,value", BAD_SETTINGS, ids=["%s=%s" % s for s in BAD_SETTINGS])
def test_a_bad_parameter_raises_valueerror_with_the_runners_message(name, value):
    message = runner_usage_error("--set", "%s=%s" % (name, value))
    with pytest.raises(ValueError) as error:
        zephyrant.builtin().ride(**{name: value})
    assert str(error.value) == message
    with pytest.raises(ValueError) as error:
        zephyrant.sweep(zephyrant.builtin(), {name: [value]})
    assert str(error.value) == message


def test_other_bad_arguments_raise_valueerror():
    track = zephyrant.builtin()
    for call in [lambda: track.ride(physics="exact"), lambda: zephyrant.sweep(track, {"VZero": [1]}, physics="x")]:
        with pytest.raises(ValueError, match="physics takes 'specified'"):
            call()
    for call in [lambda: track.ride(max_steps=-1), lambda: zephyrant.sweep(track, {"VZero": [1]}, jobs=0),
                 lambda: zephyrant.sweep(track, {"VZero": []}), lambda: zephyrant.sweep(track, {}),
                 lambda: zephyrant.builtin(view=(19, 300)), lambda: zephyrant.builtin(view=(800, 10001)),
                 lambda: zephyrant.sweep(track, {"VZero": np.linspace(0, 100, 400), "Friction": np.linspace(0, 0.5, 400)})]:
        with pytest.raises(ValueError):
            call()


def test_rows_as_a_dataframe():
    pandas = pytest.importorskip("pandas")
    ride = zephyrant.builtin().ride()
    frame = ride.to_pandas()
    assert isinstance(frame, pandas.DataFrame)
    assert list(frame.columns) == list(ride.rows.dtype.names)
    assert np.array_equal(frame["g"].to_numpy(), ride.rows["g"])


def same_rows(a, b):
    assert a.dtype == b.dtype and len(a) == len(b)
    for name in a.dtype.names:
        if a.dtype[name] == np.float64:
            assert np.array_equal(a[name], b[name], equal_nan=True), name
        else:
            assert list(a[name]) == list(b[name]), name


def test_a_sweep_on_a_dask_cluster_gives_the_local_rows():
    distributed = pytest.importorskip("distributed")
    track = zephyrant.load(os.path.join(TRACKS, "loop.coaster"))
    parameters = {"Friction": np.arange(0, 0.14 + 1e-9, 0.01), "VZero": [0, 9, 18]}
    local = zephyrant.sweep(track, parameters, jobs=2)
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  dashboard_address=None, host="127.0.0.1") as cluster, \
            distributed.Client(cluster, timeout=60) as client:
        assert len(client.nthreads()) == 2
        same_rows(zephyrant.sweep(track, parameters, client=client), local)


def test_the_friction_example_writes_its_plot(tmp_path):
    png = tmp_path / "gmax.png"
    done = subprocess.run([sys.executable, os.path.abspath(os.path.join(os.environ["ZEPHYRANT_EXAMPLES"], "sweep_friction.py")),
                           os.path.join(TRACKS, "loop.coaster"), str(png)],
                          capture_output=True, text=True, cwd=tmp_path)
    assert done.returncode == 0, done.stderr
    assert png.read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"
    assert "G max" in done.stdout
