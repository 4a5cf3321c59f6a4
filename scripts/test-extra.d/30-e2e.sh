#!/usr/bin/env bash
# The installed program under an X server of its own: its first ride on screen, then a clean close.
set -euo pipefail
BUILD="${BUILD:-build}"
# Installed into a prefix of its own, which goes with the test; it runs from there as a user runs it.
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$BUILD" --prefix "$prefix" >/dev/null
# The test stops everything it started, also when it is itself stopped; timeout bounds a hung run.
timeout -k 10 180 /usr/bin/python3 tests/e2e/e2e.py "$prefix/bin/zephyrant" "$BUILD/e2e"
