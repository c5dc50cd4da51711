#!/usr/bin/env bash
# Starts the suite from a build's bin folder: Penpanel, the settings
# application, which starts and watches Penhost, the driver. Without the
# maker's tablet the simulated desktop in build/run-sim is used, with tablet-sim
# drawing strokes on a simulated tablet; Penpanel's user data then lives there
# too (build/run-sim/home). Without a display the suite runs on a private Xvfb
# and pictures of the main window, disconnected and with the tablet, in both
# skins are saved to build/screens/ first. Ctrl+C stops the suite: the
# programs first, then the Xvfb they draw on.
set -euo pipefail
bin=$(cd "${1:?bin folder}" && pwd)
build=$(dirname "$bin")
run=$build/run-sim
screens=$build/screens
demo_model=NORVI_DEV07
limit=30

# A HID device of the maker's vendor id (256C) on this machine.
real_tablet_present() {
  local u
  for u in /sys/class/hidraw/*/device/uevent; do
    [ -r "$u" ] && grep -qi '^HID_ID=[0-9a-f]*:0000256C:' "$u" && return 0
  done
  return 1
}

# The simulated desktop: one display, and the pen input service running as on
# an ordinary desktop, so Penhost's virtual digitizer connects.
write_sim_desktop() {
  mkdir -p "$1"
  [ -f "$1/services.json" ] || echo '{"TabletInputService": true}' >"$1/services.json"
  [ -f "$1/displays.json" ] && return 0
  cat >"$1/displays.json" <<'JSON'
{"displays": [{"name": "SIM-1", "x": 0, "y": 0, "width": 1920, "height": 1080}],
 "monitors": [{"name": "SIM-1", "rect": {"left": 0, "top": 0, "right": 1920, "bottom": 1080}, "primary": true, "dpi": 96}]}
JSON
}

# One mail to Penpanel's mailbox: 760000 shows or hides its window, 760001 closes it.
panel_mail() { echo "NORVI_CfgAppMail $1" | "$bin/mail-peer" >/dev/null 2>&1 || true; }

# Waits until a Penpanel log below the data home $1 holds $2.
wait_panel_log() {
  local i
  for ((i = 0; i < limit * 10; i++)); do
    grep -qa -- "$2" "$1"/NORVI/Log/*.txt 2>/dev/null && return 0
    sleep 0.1
  done
  echo "Penpanel did not log \"$2\"" >&2
  return 1
}

simulated=1
if [ -z "${PENSUITE_SIM_DIR:-}" ] && real_tablet_present; then
  simulated=0
  echo "A tablet of the maker is connected: no simulation."
else
  export PENSUITE_SIM_DIR=${PENSUITE_SIM_DIR:-$run}
  write_sim_desktop "$PENSUITE_SIM_DIR"
  export XDG_DATA_HOME=${XDG_DATA_HOME_FOR_SUITE:-$run/home}
  mkdir -p "$XDG_DATA_HOME"
fi
touch "$bin/LogConfig.txt"

xvfb=
if [ -z "${DISPLAY:-}" ]; then
  n=90
  while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
  # A session of its own: Ctrl+C in the terminal reaches the script, which
  # ends the programs before their display.
  setsid Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp >"$build/xvfb.log" 2>&1 &
  xvfb=$!
  trap 'kill "$xvfb" 2>/dev/null || true' EXIT
  for ((i = 0; i < 100; i++)); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
  export DISPLAY=":$n"
  echo "No display: the suite runs on Xvfb $DISPLAY."
fi
export QT_QPA_PLATFORM=xcb

# The main window in one skin, disconnected and with a simulated tablet, each
# in a world of its own (runtime folder, desktop, data home).
shoot_skin() {
  local skin=$1 name=$2
  local world=$run/shots-$name
  rm -rf "$world"
  mkdir -p "$world/home/NORVI/data" "$world/runtime"
  chmod 700 "$world/runtime"
  write_sim_desktop "$world/sim"
  echo "{\"IsFirstInstall\": false, \"Skin\": $skin}" >"$world/home/NORVI/data/Setting.json"
  (
    export PENSUITE_RUNTIME_DIR=$world/runtime PENSUITE_SIM_DIR=$world/sim XDG_DATA_HOME=$world/home
    local fifo
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    "$bin/tablet-sim" --sim-dir "$world/sim" --data "$bin/data.rs" <"$fifo" >"$world/tablet-sim.out" 2>&1 &
    local sim=$!
    exec 6>"$fifo"
    rm -f "$fifo"
    "$bin/penpanel" >"$world/penpanel.out" 2>&1 &
    local panel=$!
    trap 'kill "$panel" "$sim" 2>/dev/null || true' EXIT
    wait_panel_log "$world/home" "tray icon offline.ico"
    panel_mail '{"cmd":760000}'
    "$bin/panel-window-shot" --pid "$panel" --min-width 900 --out "$screens/penpanel_${name}_disconnected.png"
    echo "plug t1 $demo_model" >&6
    wait_panel_log "$world/home" "main window page 1"
    "$bin/panel-window-shot" --pid "$panel" --min-width 900 --out "$screens/penpanel_${name}_device.png"
    panel_mail '{"cmd":760001}'
    wait "$panel" || true
    exec 6>&-
    wait "$sim" 2>/dev/null || true
  )
}

if [ -n "$xvfb" ] && [ "$simulated" = 1 ]; then
  mkdir -p "$screens"
  shoot_skin 0 light && shoot_skin 1 dark &&
    echo "Pictures of the main window: $screens/penpanel_{light,dark}_{disconnected,device}.png" ||
    echo "The pictures of the main window could not all be taken." >&2
fi

# The simulated tablet draws until its input closes: then it unplugs and ends.
# Its input is the named pipe tablet-sim.in of the simulated world, so the user
# presses its keys, ring and dial there (echo "keys demo 0x1" >.../tablet-sim.in);
# this script holds it open, so a writer that closes it does not end the tablet.
sim=
commands=
if [ "$simulated" = 1 ]; then
  commands=$PENSUITE_SIM_DIR/tablet-sim.in
  rm -f "$commands"
  mkfifo -m 600 "$commands"
  "$bin/tablet-sim" --sim-dir "$PENSUITE_SIM_DIR" --data "$bin/data.rs" \
    --do "plug demo $demo_model" --do "demo demo" <"$commands" >"$PENSUITE_SIM_DIR/tablet-sim.out" 2>&1 &
  sim=$!
  exec 4>"$commands"
fi

"$bin/penpanel" &
panel=$!

stop() {
  trap - INT TERM
  panel_mail '{"cmd":760001}'
  wait "$panel" 2>/dev/null || true
  if [ -n "$sim" ]; then
    exec 4>&-
    wait "$sim" 2>/dev/null || true
    rm -f "$commands"
  fi
  if [ -n "$xvfb" ]; then
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
  fi
  exit 0
}
trap stop INT TERM

echo "Penpanel runs (pid $panel) and starts Penhost; their logs: ${XDG_DATA_HOME:-$HOME/.local/share}/NORVI/Log/ and $bin/Log/Driver/."
echo "Penpanel lives in the tray: a second start of $bin/penpanel shows or hides its window. Ctrl+C stops the suite."
if [ -n "$sim" ]; then
  echo "tablet-sim draws on a simulated $demo_model (pid $sim); its events: $PENSUITE_SIM_DIR/tablet-sim.out"
  echo "Press its keys and turn its dial: echo \"keys demo 0x1\" >$commands (see README.md)"
  echo "Injected input of the simulated desktop: $PENSUITE_SIM_DIR/injected.jsonl"
fi
wait "$panel" || true
stop
