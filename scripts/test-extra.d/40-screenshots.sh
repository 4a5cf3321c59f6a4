#!/usr/bin/env bash
# The pictures of the README, the user guide and the store listing, taken afresh of the installed program
# into a temporary folder, so that the script that makes them keeps working as the window changes.
set -euo pipefail
BUILD="${BUILD:-build}"
prefix=$(mktemp -d)
shots=$(mktemp -d)
trap 'rm -rf "$prefix" "$shots"' EXIT
cmake --install "$BUILD" --prefix "$prefix" >/dev/null
timeout -k 10 180 scripts/screenshots "$shots" "$prefix/bin/zephyrant"
