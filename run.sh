#!/usr/bin/env bash
# Installs what is missing, builds, and starts the suite. Without the maker's
# tablet the simulated desktop is used, so the suite is seen working. It runs
# until Ctrl+C.
set -euo pipefail
cd "$(dirname "$0")"
scripts/ensure-deps.sh

# CMAKE_BUILD_PARALLEL_LEVEL=<n> limits the parallel compile jobs (Ninja's
# default: two more than the cores).
build=build
mkdir -p "$build"
if ! cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPENSUITE_TESTS=OFF -DPENSUITE_BENCH=OFF \
  >"$build/configure.log" 2>&1; then
  cat "$build/configure.log" >&2
  echo "run.sh: configuring the build failed (above; also in $build/configure.log)." >&2
  exit 1
fi
cmake --build "$build"
exec scripts/start-suite.sh "$build/bin"
