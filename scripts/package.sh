#!/usr/bin/env bash
# Builds the program and makes its Debian package: build/tavelo_<version>_<arch>.deb.
# Install it with `sudo apt install ./build/tavelo_*.deb`.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
export CCACHE_BASEDIR="$PWD"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target tavelo
cpack --config build/CPackConfig.cmake -B build
ls build/tavelo_*.deb
