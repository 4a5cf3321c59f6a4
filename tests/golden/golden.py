#!/usr/bin/env python3
"""The golden rides: what the ride runner prints and saves today, kept as files, and compared bit for bit.

    golden.py --runner PATH --tracks DIR           compares every case with its file (exit 1 on a difference)
    golden.py --runner PATH --tracks DIR --record  writes the files anew; `git diff` then shows what changed

A case is a runner command. Its whole output is kept for the full cases; for the many others only the
SHA-256 of the output is kept (hashes.txt). A chain of saves rides the runner's --save on its own output.
Changing a golden file is a commit of its own that says why.
"""
import argparse
import concurrent.futures
import hashlib
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SAMPLES = ["loop", "camelback", "flyoff"]
VIEWS = ["800x305", "600x229", "1000x400", "940x358", "200x76", "3200x1220", "800x600"]
SETTINGS = ["Friction=0", "Friction=0.12", "VZero=0", "VZero=25", "NbrCarts=1", "NbrCarts=4",
            "CartLength=20", "CartHeight=1", "Gravity=10", "Gravity=60", "TimeStep=0.01", "TimeStep=0.2",
            "MaxFly=0", "MaxFly=30", "TimeScale=1"]
# A ride that never ends would run to the runner's own limit: every case is cut here at the latest.
MAX_STEPS = ["--max-steps", "20000"]


def track(name, tracks):
    return [] if name == "builtin" else [os.path.join(tracks, name + ".coaster")]


def full_cases(tracks):
    """name -> runner arguments; the whole output is kept."""
    cases = {}
    for name in ["builtin"] + SAMPLES:
        cases[f"rows-{name}.csv"] = MAX_STEPS + track(name, tracks)
        cases[f"report-{name}.json"] = MAX_STEPS + ["--report"] + track(name, tracks)
        cases[f"summary-{name}.txt"] = MAX_STEPS + ["--summary"] + track(name, tracks)
    cases["rows-builtin-940x358.csv"] = ["--max-steps", "3000", "--view", "940x358"]
    cases["rows-loop-3200x1220.csv"] = MAX_STEPS + ["--view", "3200x1220"] + track("loop", tracks)
    cases["rows-flyoff-maxfly20.csv"] = MAX_STEPS + ["--max-fly", "20"] + track("flyoff", tracks)
    cases["rows-camelback-timestep0.01.csv"] = MAX_STEPS + ["--set", "TimeStep=0.01"] + track("camelback", tracks)
    cases["rows-loop-precise.csv"] = MAX_STEPS + ["--physics", "precise"] + track("loop", tracks)
    cases["report-flyoff-precise.json"] = MAX_STEPS + ["--report", "--physics", "precise"] + track("flyoff", tracks)
    cases["report-loop.txt"] = MAX_STEPS + ["--report=text"] + track("loop", tracks)
    cases["report-loop.csv"] = MAX_STEPS + ["--report=csv"] + track("loop", tracks)
    cases["sweep-loop.csv"] = ["--jobs", "4", "--sweep", "Friction=0:0.14:0.02", "--sweep", "VZero=0:28:7"] + \
        track("loop", tracks)
    cases["sweep-builtin.csv"] = ["--jobs", "4", "--max-steps", "5000", "--sweep", "NbrCarts=1:4:1",
                                  "--sweep", "MaxFly=0:20:10"]
    return cases


def hashed_cases(tracks):
    """name -> runner arguments; only the output's hash is kept."""
    cases = {}
    for name in ["builtin"] + SAMPLES:
        for view in VIEWS:
            cases[f"rows {name} --view {view}"] = MAX_STEPS + ["--view", view] + track(name, tracks)
            cases[f"report {name} --view {view}"] = MAX_STEPS + ["--report", "--view", view] + track(name, tracks)
        for fly in ["0", "2", "20"]:
            cases[f"rows {name} --max-fly {fly}"] = MAX_STEPS + ["--max-fly", fly] + track(name, tracks)
        for scale in ["1", "10"]:
            cases[f"rows {name} --time-scale {scale}"] = MAX_STEPS + ["--time-scale", scale] + track(name, tracks)
        for setting in SETTINGS:
            cases[f"rows {name} --set {setting}"] = MAX_STEPS + ["--set", setting] + track(name, tracks)
    return cases


def same_as(tracks):
    """name -> (full case, runner arguments): a run that must print what the full case recorded: a sweep
    on any number of threads or in worker processes, a precise ride at any view size."""
    sweep = ["--sweep", "Friction=0:0.14:0.02", "--sweep", "VZero=0:28:7"] + track("loop", tracks)
    precise = MAX_STEPS + ["--physics", "precise"] + track("loop", tracks)
    return {f"sweep-loop.csv with --jobs {jobs}": ("sweep-loop.csv", ["--jobs", jobs] + sweep)
            for jobs in ["1", "15"]} | {"sweep-loop.csv with --isolate": ("sweep-loop.csv", ["--isolate"] + sweep)} | {
        f"rows-loop-precise.csv at {view}": ("rows-loop-precise.csv", ["--view", view] + precise)
        for view in ["200x76", "3200x1220"]}


def save_chains(tracks):
    """name -> (start track or None for the built-in one, views of the saves one after another)."""
    chains = {}
    for name in ["builtin"] + SAMPLES:
        start = None if name == "builtin" else os.path.join(tracks, name + ".coaster")
        chains[f"save-{name}.coaster"] = (start, ["800x305"])
        chains[f"save-{name}-3.coaster"] = (start, ["800x305", "800x305", "800x305"])
        chains[f"save-{name}-views.coaster"] = (start, ["800x305", "1000x400", "600x229", "1000x400"])
    return chains


def run(runner, args):
    done = subprocess.run([runner] + args, capture_output=True, timeout=600)
    # The exit status is part of what a user sees.
    return done.stdout + f"exit {done.returncode}\n".encode()


def ride_chain(runner, start, views):
    with tempfile.TemporaryDirectory() as folder:
        current = start
        for i, view in enumerate(views):
            out = os.path.join(folder, f"{i}.coaster")
            args = ["--view", view, "--save", out] + ([current] if current else [])
            done = subprocess.run([runner] + args, capture_output=True, timeout=600)
            if done.returncode != 0:
                return f"exit {done.returncode}\n".encode() + done.stderr
            current = out
        # The rides of the last file are part of the chain's result: a track that saves the same rides the same.
        with open(current, "rb") as f:
            saved = f.read()
        return saved + b"\n--- rows ---\n" + run(runner, MAX_STEPS + [current])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runner", required=True)
    parser.add_argument("--tracks", required=True)
    parser.add_argument("--record", action="store_true")
    parser.add_argument("--golden", default=HERE)
    options = parser.parse_args()
    env_clean = {k: v for k, v in os.environ.items() if not k.startswith("ZEPHYRANT_")}
    os.environ.clear()
    os.environ.update(env_clean)

    full = full_cases(options.tracks)
    hashed = hashed_cases(options.tracks)
    chains = save_chains(options.tracks)
    alike = same_as(options.tracks)
    outputs = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        futures = {name: pool.submit(run, options.runner, args) for name, args in {**full, **hashed}.items()}
        futures.update({name: pool.submit(ride_chain, options.runner, *chain) for name, chain in chains.items()})
        futures.update({name: pool.submit(run, options.runner, args) for name, (_, args) in alike.items()})
        for name, future in futures.items():
            outputs[name] = future.result()

    files = {name: outputs[name] for name in list(full) + list(chains)}
    hashes = "".join(f"{hashlib.sha256(outputs[name]).hexdigest()}  {name}\n" for name in sorted(hashed))
    files["hashes.txt"] = hashes.encode()

    if options.record:
        for name, data in files.items():
            with open(os.path.join(options.golden, name), "wb") as f:
                f.write(data)
        print(f"recorded {len(files)} golden files ({len(hashed)} hashed cases)")
        return 0

    failures = 0
    for name, (full, _) in alike.items():
        if outputs[name] != outputs[full]:
            print(f"DIFFERS {name} from {full}")
            failures += 1
    for name, data in sorted(files.items()):
        path = os.path.join(options.golden, name)
        try:
            with open(path, "rb") as f:
                expected = f.read()
        except OSError as e:
            print(f"MISSING {name}: {e}")
            failures += 1
            continue
        if expected == data:
            continue
        failures += 1
        if name == "hashes.txt":
            want = dict(line.split("  ", 1)[::-1] for line in expected.decode().splitlines())
            got = dict(line.split("  ", 1)[::-1] for line in data.decode().splitlines())
            for case in sorted(set(want) | set(got)):
                if want.get(case) != got.get(case):
                    print(f"DIFFERS hashed case: {case}")
        else:
            print(f"DIFFERS {name}: {len(expected)} bytes recorded, {len(data)} now")
    print(f"{len(files) - failures} of {len(files)} golden files agree ({len(hashed)} hashed cases)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
