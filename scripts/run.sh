#!/usr/bin/env bash
# Builds the program and starts it under Wine. Without a display it starts a
# virtual desktop with a window manager (IceWM, its taskbar and notification
# area), opens the layout menu on the icon and saves a screenshot, so the
# program can be seen working on a headless machine.
set -euo pipefail
source "$(dirname "$0")/common.sh"

korvasi_install
korvasi_build_program
exe="$BUILD/win32/KorvasiLayoutViewer.exe"

if [ -n "${DISPLAY:-}" ]; then
  korvasi_wine_prefix wm
  exec wine "$exe"
fi

korvasi_wine_prefix wm
korvasi_virtual_display wm
trap 'wineserver -k 2>/dev/null || true; kill $KORVASI_X_PIDS 2>/dev/null || true' EXIT
wine "$exe" &
# The docked icon: Wine's window inside IceWM's tray; sets iw, ih, ix and iy.
read_icon() {
  iw=0
  eval "$(xwininfo -root -tree 2>/dev/null | awk '
    /"YXTrayEmbedder"/ { embedder = 1; next }
    embedder && /explorer.exe/ { split($(NF-1), a, /[x+]/); split($NF, b, /[+]/)
      print "iw=" a[1] "; ih=" a[2] "; ix=" b[2] "; iy=" b[3]; exit }')"
}
for _ in $(seq 100); do
  read_icon
  [ "$iw" -ge 16 ] && break
  sleep 0.1
done
sleep 1
xdotool mousemove $((ix + iw / 2)) $((iy + ih / 2)) click 1
sleep 1.5
shot="$BUILD/run-screenshot.png"
import -window root "$shot"
echo "The program runs on a virtual desktop; the icon and its open layout menu: $shot"
echo "Press Enter to end it."
read -r _ || true
