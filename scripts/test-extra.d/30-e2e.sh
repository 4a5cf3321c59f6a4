#!/usr/bin/env bash
# The real program under an X server of its own: its first ride on screen, then a clean close.
set -euo pipefail
BUILD="${BUILD:-build}"
# The test stops everything it started, also when it is itself stopped; timeout bounds a hung run.
exec timeout -k 10 180 /usr/bin/python3 tests/e2e/e2e.py "$BUILD/zephyrant" "$BUILD/e2e"
