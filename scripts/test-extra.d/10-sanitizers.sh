#!/usr/bin/env bash
# The test programs again, built with AddressSanitizer and UndefinedBehaviorSanitizer; any report fails.
set -euo pipefail
BUILD=build-asan
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEPHYRANT_SANITIZE=ON >/dev/null
cmake --build "$BUILD" -j "$(nproc)"
# Qt keeps some allocations until exit on purpose; leaks are not what this run looks for.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$BUILD" && ctest --output-on-failure -j "$(nproc)"
