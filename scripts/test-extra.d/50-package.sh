#!/usr/bin/env bash
# The release build's Debian package, installed with apt into a fresh Debian 12 and run there (see
# scripts/package-test, which skips where the machine has no root, debootstrap or Debian's archive).
set -euo pipefail
BUILD="${BUILD:-build}"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cpack --config "$BUILD/CPackConfig.cmake" -B "$out" >/dev/null
scripts/package-test "$out"/zephyrant_*_amd64.deb
