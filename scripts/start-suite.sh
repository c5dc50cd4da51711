#!/usr/bin/env bash
# Starts what exists of the suite from a build's bin folder: Penhost, with
# mail-peer standing in for Penpanel's mailbox (it keeps Penhost up and prints
# every mail Penhost sends to Penpanel). Without the maker's tablet the
# simulated desktop in build/run-sim is used, with tablet-sim drawing strokes
# on a simulated tablet. Ctrl+C stops the suite.
set -euo pipefail
bin=$(cd "${1:?bin folder}" && pwd)
run=$(dirname "$bin")/run-sim
demo_model=NORVI_DEV07

# A HID device of the maker's vendor id (256C) on this machine.
real_tablet_present() {
  local u
  for u in /sys/class/hidraw/*/device/uevent; do
    [ -r "$u" ] && grep -qi '^HID_ID=[0-9a-f]*:0000256C:' "$u" && return 0
  done
  return 1
}

simulated=1
if [ -z "${PENSUITE_SIM_DIR:-}" ] && real_tablet_present; then
  simulated=0
  echo "A tablet of the maker is connected: no simulation."
else
  mkdir -p "$run"
  export PENSUITE_SIM_DIR=${PENSUITE_SIM_DIR:-$run}
fi
if [ "$simulated" = 1 ] && [ ! -f "$PENSUITE_SIM_DIR/displays.json" ]; then
  cat >"$PENSUITE_SIM_DIR/displays.json" <<'JSON'
{"displays": [{"name": "SIM-1", "x": 0, "y": 0, "width": 1920, "height": 1080}],
 "monitors": [{"name": "SIM-1", "rect": {"left": 0, "top": 0, "right": 1920, "bottom": 1080}, "primary": true, "dpi": 96}]}
JSON
fi
touch "$bin/LogConfig.txt"

fifo=$(mktemp -u)
mkfifo "$fifo"
"$bin/mail-peer" --own NORVI_CfgAppMail --stay <"$fifo" &
peer=$!
exec 3>"$fifo"
rm -f "$fifo"

# The simulated tablet draws until its input closes: then it unplugs and ends.
sim=
if [ "$simulated" = 1 ]; then
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  "$bin/tablet-sim" --sim-dir "$PENSUITE_SIM_DIR" --data "$bin/data.rs" \
    --do "plug demo $demo_model" --do "demo demo" <"$fifo" >"$PENSUITE_SIM_DIR/tablet-sim.out" 2>&1 &
  sim=$!
  exec 4>"$fifo"
  rm -f "$fifo"
fi

"$bin/penhost" '{"Brand":"NORVI","CustomerCode":"NORVI","DataPath":"","UIAppPath":""}' &
penhost=$!

stop() {
  trap - INT TERM
  echo "NORVI_DriverMail {\"cmd\":21}" >&3 || true
  sleep 1
  if [ -n "$sim" ]; then
    exec 4>&-
    wait "$sim" 2>/dev/null || true
  fi
  kill "$penhost" "$peer" 2>/dev/null || true
  exec 3>&-
  wait "$penhost" "$peer" 2>/dev/null || true
  exit 0
}
trap stop INT TERM

echo "Penhost runs (pid $penhost); its log: $bin/Log/Driver/. Ctrl+C stops the suite."
[ -n "$sim" ] && echo "tablet-sim draws on a simulated $demo_model (pid $sim); its events: $PENSUITE_SIM_DIR/tablet-sim.out"
sleep 1
# What Penpanel sends first: the user's key configuration (the shipped defaults
# until one is saved), then the keep-alive every 2 seconds.
ekey="${PENSUITE_SIM_DIR:-$HOME/.local/share/NORVI}/EKeySetting.dt"
echo "NORVI_DriverMail {\"cmd\":1,\"SenderMailName\":\"NORVI_CfgAppMail\",\"param\":{\"EnableInject\":false,\"UIAppPath\":\"\",\"LangName\":\"\",\"EKeyCfgFilePath\":\"$ekey\"}}" >&3
[ -n "$sim" ] && echo "Injected input of the simulated desktop: $PENSUITE_SIM_DIR/injected.jsonl"
while kill -0 "$penhost" 2>/dev/null; do
  echo 'NORVI_DriverMail {"cmd":2,"param":{"Brand":"NORVI"},"SenderMailName":"NORVI_CfgAppMail"}' >&3
  sleep 2
done
if [ -n "$sim" ]; then
  exec 4>&-
  wait "$sim" 2>/dev/null || true
fi
kill "$peer" 2>/dev/null || true
