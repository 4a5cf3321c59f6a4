#!/usr/bin/env bash
# Feeds mutated track files to the track file's reader for 60 seconds, built with clang's libFuzzer and the
# address and undefined-behaviour sanitizers: no crash, no sanitizer report while the track is read,
# ridden, saved and read back.
# The corpus starts from files of the program's own writer and the sample tracks, and grows between runs.
set -euo pipefail
BUILD=build-fuzz
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DZEPHYRANT_SANITIZE=ON -DZEPHYRANT_FUZZ=ON >/dev/null
cmake --build "$BUILD" -j "$(nproc)" --target TrackFileFuzz
# Qt keeps some allocations until exit on purpose; leaks are not what this run looks for.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
CORPUS="$BUILD/trackfile-corpus"
TRACKFILE_SEED_DIR="$CORPUS" "$BUILD/TrackFileFuzz"
cp tracks/*.coaster "$CORPUS"/ 2>/dev/null || true
LOG="$BUILD/trackfile-fuzz.log"
if ! "$BUILD/TrackFileFuzz" -max_total_time=60 -timeout=10 -print_final_stats=1 \
  -artifact_prefix="$BUILD/trackfile-" "$CORPUS" >"$LOG" 2>&1; then
  cat "$LOG"
  exit 1
fi
grep -E '^stat::(number_of_executed_units|peak_rss_mb)' "$LOG"
# The count of runs comes last, for the summary of make test.
grep -E '^Done' "$LOG"
