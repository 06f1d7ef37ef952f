#!/usr/bin/env bash
# Builds everything and runs every test. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# Lets clones in other folders share the compiler cache.
export CCACHE_BASEDIR="$PWD"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
# Views are tested without a window system; the end-to-end test brings its own virtual display.
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j2

# Everything once more with AddressSanitizer and UndefinedBehaviorSanitizer; any report, leaks
# included, fails the run.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:check_initialization_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVELO_SANITIZE=ON \
  -DTAVELO_BUILD_BENCH=OFF >/dev/null
cmake --build build-asan
ctest --test-dir build-asan --output-on-failure -j2

# A short run of every fuzz target (longer runs: scripts/fuzz.sh TARGET SECONDS).
for target in json store_loader backup receipt_text; do
  bash scripts/fuzz.sh "$target" 30
done
