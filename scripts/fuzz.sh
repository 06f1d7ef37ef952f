#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz and runs one of them.
#
#   bash scripts/fuzz.sh TARGET [SECONDS]     (default 30 s)
#
# TARGET: json, store_loader, backup, receipt_text.
#
# The seeds in tests/fuzz/corpus/TARGET are only read; what the fuzzer learns is kept in
# build-fuzz/corpus/TARGET for the next run. An input that breaks a check is saved in
# build-fuzz/artifacts/TARGET/ and the script exits non-zero; replay it with
# build-fuzz/tests/fuzz/fuzz_TARGET FILE.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: scripts/fuzz.sh TARGET [SECONDS]}
seconds=${2:-30}
build=build-fuzz
export CCACHE_BASEDIR="$PWD"

if [ ! -f "$build/CMakeCache.txt" ]; then
  # Only the plain C++ layers: the fuzz build needs neither Qt nor the tests.
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTAVELO_FUZZ=ON -DTAVELO_BUILD_APP=OFF -DTAVELO_BUILD_TESTS=OFF -DTAVELO_BUILD_BENCH=OFF \
    >/dev/null
fi
cmake --build "$build" --target "fuzz_$target"

seeds="tests/fuzz/corpus/$target"
corpus="$build/corpus/$target"
artifacts="$build/artifacts/$target"
mkdir -p "$corpus" "$artifacts"
options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
  -artifact_prefix="$artifacts/")
if [ -f "tests/fuzz/$target.dict" ]; then options+=(-dict="tests/fuzz/$target.dict"); fi

log="$artifacts/last-run.log"
status=0
"$build/tests/fuzz/fuzz_$target" "${options[@]}" "$corpus" "$seeds" >"$log" 2>&1 || status=$?
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
found=$(find "$artifacts" -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' |
  wc -l)
echo "fuzz_$target: ${runs:-?} executions in ${seconds} s, corpus $(ls "$corpus" | wc -l) inputs," \
  "exit status $status, $found failing inputs kept in $artifacts"
if [ "$status" -ne 0 ]; then
  tail -n 80 "$log"
  exit "$status"
fi
