#!/usr/bin/env bash
# Installs what is missing, builds, and starts the message sender. Without a configured
# modem (UMBO_MODEM=/dev/ttyUSB0, say) it starts the modem simulator on a pseudo-terminal
# and points COM2 at it.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo"
scripts/deps.sh
build=build/release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DUMBO_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target umbo modemsim

home=${UMBO_HOME:-$repo/run}
devices=$home/dosdevices
program=$home/c/UMAIL
mkdir -p "$devices" "$program"
ln -sfn "$home/c" "$devices/c:"
export UMBO_DOSDEVICES=$devices
if [ ! -f "$program/UMBO.CFG" ]; then
  printf '%s\r\n' Programm=Umbo-Mail Version=0.1 Sprache=Deutsch Netz=D2 Vorwahl=Keine \
    "Anhang=U-Mail 0.1" Datum=Ja Uhrzeit=Ja 'Browser=C:\NETSCAPE\NETSCAPE' ComPort=2 \
    Ansteuerung=Direkt Leitung=Analog 'Initstring=ATZ&D2M1L3' Waehlstring=ATX3DP \
    Waehlversuche=5 Pause=30 DTE=9600 >"$program/UMBO.CFG"
fi

if [ -n "${UMBO_MODEM:-}" ]; then
  ln -sfn "$UMBO_MODEM" "$devices/com2"
else
  rm -f "$devices/com2"
  "$build/tools/modemsim/modemsim" --pty --link "$devices/com2" --log "$home/modemsim.log" \
    >"$home/modemsim.out" 2>&1 &
  simulator=$!
  trap 'kill $simulator 2>/dev/null || true' EXIT
  for _ in $(seq 50); do [ -e "$devices/com2" ] && break; sleep 0.1; done
  echo "Modem simulator on $(readlink "$devices/com2"); accepted messages go to $home/modemsim.log"
fi
cd "$program"
"$repo/$build/sender/umbo" "$@"
