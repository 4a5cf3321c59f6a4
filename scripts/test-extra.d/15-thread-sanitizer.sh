#!/usr/bin/env bash
# The engine's tests and a threaded sweep under ThreadSanitizer: any report of a race fails, and the
# sweep on eight threads gives the rows the release build's sweep on one gives.
set -euo pipefail
BUILD=build-tsan
RELEASE=${BUILD_RELEASE:-build}
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEPHYRANT_TSAN=ON >/dev/null
cmake --build "$BUILD" -j "$(nproc)" --target test_sim zephyrant-ride
export TSAN_OPTIONS="halt_on_error=1:exitcode=66:suppressions=$PWD/tests/tsan.supp"
"$BUILD/test_sim" --gtest_brief=1
sweep=(--sweep Friction=0:0.14:0.02 --sweep VZero=0:28:7 tracks/loop.coaster)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$BUILD/zephyrant-ride" --jobs 8 "${sweep[@]}" >"$out/threads.csv"
"$RELEASE/zephyrant-ride" --jobs 1 "${sweep[@]}" >"$out/one.csv"
cmp "$out/threads.csv" "$out/one.csv"
echo "thread sanitizer: the engine's tests and a sweep on 8 threads passed"
