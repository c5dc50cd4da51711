#!/usr/bin/env bash
# Starts what exists of the suite from a build's bin folder: Penhost, with
# mail-peer standing in for Penpanel's mailbox (it keeps Penhost up and prints
# every mail Penhost sends to Penpanel). Without the maker's tablet the
# simulated desktop in build/run-sim is used. Ctrl+C stops the suite.
set -euo pipefail
bin=$(cd "${1:?bin folder}" && pwd)
run=$(dirname "$bin")/run-sim
mkdir -p "$run"
export PENSUITE_SIM_DIR=${PENSUITE_SIM_DIR:-$run}
if [ ! -f "$PENSUITE_SIM_DIR/displays.json" ]; then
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

"$bin/penhost" '{"Brand":"NORVI","CustomerCode":"NORVI","DataPath":"","UIAppPath":""}' &
penhost=$!

stop() {
  echo "NORVI_DriverMail {\"cmd\":21}" >&3 || true
  sleep 1
  kill "$penhost" "$peer" 2>/dev/null || true
  exit 0
}
trap stop INT TERM

echo "Penhost runs (pid $penhost); its log: $bin/Log/Driver/. Ctrl+C stops the suite."
sleep 1
# The keep-alive Penpanel sends every 2 seconds.
while kill -0 "$penhost" 2>/dev/null; do
  echo 'NORVI_DriverMail {"cmd":2,"param":{"Brand":"NORVI"},"SenderMailName":"NORVI_CfgAppMail"}' >&3
  sleep 2
done
kill "$peer" 2>/dev/null || true
