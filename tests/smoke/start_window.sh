#!/usr/bin/env bash
# Starts the real message sender on a virtual X display and saves a screenshot of its
# start window.
set -euo pipefail
umbo=$1 screenshot=$2 out=$3
mkdir -p "$out"
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/dosdevices" "$work/c/UMAIL"
ln -s "$work/c" "$work/dosdevices/c:"
export UMBO_DOSDEVICES="$work/dosdevices" XDG_RUNTIME_DIR="$work"
chmod 700 "$work"
display=:$((100 + RANDOM % 800))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
export DISPLAY=$display QT_QPA_PLATFORM=xcb
# The screenshot tool answers 1 while the display is not up yet, 2 for an empty screen.
for _ in $(seq 50); do
  rc=0
  "$screenshot" "$out/empty.png" >/dev/null 2>&1 || rc=$?
  [ "$rc" -ne 1 ] && break
  sleep 0.1
done
(cd "$work/c/UMAIL" && exec "$umbo") >"$out/umbo.log" 2>&1 &
for _ in $(seq 100); do
  if "$screenshot" "$out/start_window.png"; then
    echo "screenshot: $out/start_window.png"
    exit 0
  fi
  sleep 0.1
done
echo "the start window did not appear" >&2
cat "$out/umbo.log" >&2
exit 1
