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
