#!/usr/bin/env bash
# Installs what is missing, builds, and starts the suite. Without the maker's
# tablet the simulated desktop is used, so the suite is seen working.
set -euo pipefail
cd "$(dirname "$0")"
scripts/ensure-deps.sh

build=build
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPENSUITE_TESTS=OFF -DPENSUITE_BENCH=OFF >/dev/null
cmake --build "$build"
exec scripts/start-suite.sh "$build/bin"
