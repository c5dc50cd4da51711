#!/usr/bin/env bash
# Installs what is missing, builds everything with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, runs every test and each fuzz target briefly.
set -euo pipefail
cd "$(dirname "$0")"
scripts/ensure-deps.sh

build=build-test
# A compiler cache, where one is installed, makes rebuilds in other checkouts cheap.
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# -O1 with line tables: sanitizer reports keep their stacks, and the build stays quick.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DPENSUITE_SANITIZE=ON -DPENSUITE_FUZZ=ON -DPENSUITE_BENCH=ON "${launcher[@]}" >/dev/null
cmake --build "$build"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export QT_QPA_PLATFORM=offscreen
# The widgets draw without OpenGL; Mesa's GLX driver keeps an allocation LeakSanitizer cannot attribute.
export QT_XCB_GL_INTEGRATION=none

jobs=$(nproc)
# One X server for every test program; without -noreset it resets whenever its last client leaves,
# and a program connecting at that moment dies of a broken pipe.
xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" ctest --test-dir "$build" --output-on-failure -j "$jobs"

# Each fuzz target runs a few seconds on its seed corpus so it cannot rot.
for fuzzer in "$build"/fuzz/fuzz_*; do
  [ -x "$fuzzer" ] || continue
  name=$(basename "$fuzzer")
  corpus="fuzz/corpus/${name#fuzz_}"
  work=$(mktemp -d)
  [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
  echo "fuzzing $name"
  "$fuzzer" -max_total_time=5 -print_final_stats=0 "$work" >"$work.log" 2>&1 || { cat "$work.log"; exit 1; }
  rm -rf "$work" "$work.log"
done
echo "all tests passed"
