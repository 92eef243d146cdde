#!/usr/bin/env bash
# Builds the program and starts it under Wine. Without a display it starts a
# virtual one with a tray host, opens the layout menu on the icon and saves a
# screenshot, so the program can be seen working on a headless machine.
set -euo pipefail
source "$(dirname "$0")/common.sh"

korvasi_install
korvasi_build_program
korvasi_wine_prefix
exe="$BUILD/win32/KorvasiLayoutViewer.exe"

if [ -n "${DISPLAY:-}" ]; then
  exec wine "$exe"
fi

korvasi_virtual_display
trap 'wineserver -k 2>/dev/null || true; kill $KORVASI_X_PIDS 2>/dev/null || true' EXIT
wine "$exe" &
# The tray host's panel, bottom right: sets pw, ph, px and py.
read_panel() {
  pw=0
  eval "$(xwininfo -root -tree 2>/dev/null | awk '/"panel"/ {split($(NF-1), a, /[x+]/); print "pw=" a[1] "; ph=" a[2] "; px=" a[3] "; py=" a[4]; exit}')"
}
# The panel grows from nothing as the icon docks, and moves as it settles.
for _ in $(seq 100); do
  read_panel
  [ "$pw" -ge 20 ] && break
  sleep 0.1
done
sleep 1
read_panel
# The middle of the panel's right-most 22 pixels is our icon.
xdotool mousemove $((px + pw - 11)) $((py + ph / 2)) click 1
sleep 1.5
shot="$BUILD/run-screenshot.png"
import -window root "$shot"
echo "The program runs on a virtual display; the icon and its open layout menu: $shot"
echo "Press Enter to end it."
read -r _ || true
