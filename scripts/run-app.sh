#!/usr/bin/env bash
# Builds Tavelo and starts it. Without a display, it runs under a virtual one (Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# Lets clones in other folders share the compiler cache.
export CCACHE_BASEDIR="$PWD"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target tavelo
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting Tavelo on a virtual display (xvfb-run)."
  exec xvfb-run -a -s "-screen 0 1400x900x24" ./build/tavelo
fi
exec ./build/tavelo
