#!/usr/bin/env bash
# What ./run.sh starts: the real Penpanel, Penhost and tablet-sim. On the
# display of the test the demo tablet draws, a key pressed through the pipe
# tablet-sim.in reaches the simulated desktop, and Ctrl+C ends the suite and
# removes the pipe; without a display the pictures of the main window are taken
# on a private Xvfb and Ctrl+C ends that run as well.
#
#   start_suite_test.sh <source folder> <bin folder>
set -uo pipefail
set -m # the suite gets a process group of its own, as in a terminal, and takes SIGINT
source_dir=$1
bin_src=$2
limit=120 # seconds for each awaited state

work=$(mktemp -d)
suite=
cleanup() {
  [ -n "$suite" ] && kill -INT -- -"$suite" 2>/dev/null && wait "$suite" 2>/dev/null
  local left
  left=$(pgrep -f "^$work/bin/") && kill $left 2>/dev/null
  [ -n "${KEEP_WORK:-}" ] || rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $* (in $work)" >&2
  for f in "$work"/sim/tablet-sim.out "$work"/suite.out "$work"/suite-headless.out; do
    [ -f "$f" ] && { echo "--- $f" >&2; tail -n 30 "$f" >&2; }
  done
  exit 1
}

# Polls `$@` until it succeeds or the limit passes.
wait_for() {
  local deadline=$((SECONDS + limit))
  until "$@"; do
    [ $SECONDS -ge $deadline ] && return 1
    sleep 0.1
  done
}

# A program folder of its own (hard links: the programs see it as theirs), so the
# log switch the script puts there stays out of the shared build.
mkdir -p "$work/bin" "$work/runtime"
chmod 700 "$work/runtime"
cp -al "$bin_src"/. "$work/bin/" 2>/dev/null || cp -a "$bin_src"/. "$work/bin/"
rm -rf "$work/bin/Log" "$work/bin/LogConfig.txt"

# Without a display the run is skipped (CTest's skip code), not passed.
[ -n "${DISPLAY:-}" ] || { echo "skipped: needs a display (run under xvfb-run)"; exit 77; }
PENSUITE_RUNTIME_DIR=$work/runtime PENSUITE_SIM_DIR=$work/sim XDG_DATA_HOME_FOR_SUITE=$work/home \
  "$source_dir/scripts/start-suite.sh" "$work/bin" >"$work/suite.out" 2>&1 &
suite=$!

pipe=$work/sim/tablet-sim.in
injected=$work/sim/injected.jsonl
wait_for test -p "$pipe" || fail "no command pipe $pipe"
# The demo draws: the pen reaches the desktop (as digitizer reports: the
# simulated desktop runs the pen input service).
wait_for grep -qs '"ev":"vm"' "$injected" || fail "the demo tablet drew nothing"
grep -q "$pipe" "$work/suite.out" || fail "the script does not name the pipe"

# Express key 1 (mask bit 0) gives "E" (0x45) in the default configuration; the
# key goes out between two demo strokes, so it comes well before the demo's round ends.
key_down() { grep -q '"ev":"key","batch":[0-9]*,"vk":69,"scan":[0-9]*,"flags":0,' "$injected"; }
key_up() { grep -q '"ev":"key","batch":[0-9]*,"vk":69,"scan":[0-9]*,"flags":2,' "$injected"; }
echo "keys demo 0x1" >"$pipe"
wait_for key_down || fail "express key 1 pressed through the pipe was not injected"
echo "keys demo 0" >"$pipe"
wait_for key_up || fail "express key 1 let go through the pipe was not released"
# A writer that closed the pipe did not end the tablet: it still takes commands.
echo "ring demo 12" >"$pipe"
wait_for grep -qs '"command":"ring"' "$work/sim/tablet-sim.out" || fail "the tablet stopped reading after a writer left"

# Ctrl+C in the terminal: SIGINT to the whole process group.
kill -INT -- -"$suite"
wait "$suite"
code=$?
suite=
[ "$code" -eq 0 ] || fail "the suite ended with $code after Ctrl+C"
[ ! -e "$pipe" ] || fail "the pipe is left behind"
no_programs_left() { ! pgrep -f "^$work/bin/" >/dev/null; }
wait_for no_programs_left || fail "programs of the suite still run: $(pgrep -af "^$work/bin/")"

# Without a display: a private Xvfb, the pictures of the main window first, and
# Ctrl+C (which reaches the Xvfb too) still ends the suite cleanly.
# (An output file of its own: the background job opens it only once it runs, so
# the first run's text could otherwise still be read.)
env -u DISPLAY PENSUITE_RUNTIME_DIR=$work/runtime "$source_dir/scripts/start-suite.sh" "$work/bin" \
  >"$work/suite-headless.out" 2>&1 &
suite=$!
wait_for grep -qs "Penpanel runs" "$work/suite-headless.out" || fail "the suite did not start on its own display"
display=$(sed -n 's/^No display: the suite runs on Xvfb \(:[0-9]*\)\.$/\1/p' "$work/suite-headless.out")
[ -n "$display" ] || fail "the script does not name its display"
panel_up() { grep -qsa "tray icon" "$work"/run-sim/home/NORVI/Log/*.txt; }
wait_for panel_up || fail "Penpanel did not come up on the script's display"
for shot in light_disconnected light_device dark_disconnected dark_device; do
  [ -s "$work/screens/penpanel_$shot.png" ] || fail "no picture penpanel_$shot.png"
done
kill -INT -- -"$suite"
wait "$suite"
code=$?
suite=
[ "$code" -eq 0 ] || fail "the suite on its own display ended with $code after Ctrl+C"
wait_for no_programs_left || fail "programs of the suite still run: $(pgrep -af "^$work/bin/")"
# The programs ended before their display: none lost its X connection, and the Xvfb is gone.
! grep -qE "X11 connection broke|could not connect to display" "$work/suite-headless.out" ||
  fail "Penpanel lost its display before it ended"
pgrep -f "^Xvfb $display " >/dev/null && fail "the Xvfb $display still runs"
echo "PASS"
