# Shared by run.sh and test.sh: install, build, and a Wine that can show the
# program (a display, a tray host, a prefix that draws its own frames).
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build"

korvasi_install() {
  bash "$ROOT/scripts/setup-deps.sh"
}

korvasi_build_art() {
  cmake -S "$ROOT/art" -B "$BUILD/art" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$BUILD/art" -j8
}

# Everything: the program, its tests and the benchmark.
korvasi_build() {
  cmake --preset win32 -S "$ROOT" >/dev/null
  cmake --build --preset win32
}

korvasi_build_program() {
  cmake --preset win32 -S "$ROOT" >/dev/null
  cmake --build --preset win32 --target KorvasiLayoutViewer
}

# Two Wine prefixes for the build tree, made once and reused: one for a bare
# X display, where Wine draws title bars and frames itself as Windows would,
# and one for a desktop with a window manager, which frames Wine's windows as
# it does for a user. Sets WINEPREFIX to the one for the desktop asked for:
# "bare" (the default) or "wm".
korvasi_wine_prefix() {
  local desktop="${1:-bare}"
  local wm="$BUILD/wineprefix-wm" bare="$BUILD/wineprefix"
  export WINEDEBUG="${WINEDEBUG:--all}"
  if [ ! -f "$wm/.korvasi-ready" ]; then
    rm -rf "$wm"
    mkdir -p "$wm"
    WINEPREFIX="$wm" DISPLAY= wineboot -i >/dev/null 2>&1 || true
    # A crashed test prints its backtrace and ends instead of waiting on a dialog.
    WINEPREFIX="$wm" wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD \
      /d 0 /f >/dev/null 2>&1
    WINEPREFIX="$wm" wineserver -w
    # Wine draws the caption buttons with Marlett; a new prefix lacks it and
    # shows letters where the close box's cross should be.
    if [ -f /usr/share/wine/fonts/marlett.ttf ]; then
      mkdir -p "$wm/drive_c/windows/Fonts"
      cp /usr/share/wine/fonts/marlett.ttf "$wm/drive_c/windows/Fonts/"
    fi
    touch "$wm/.korvasi-ready"
  fi
  if [ ! -f "$bare/.korvasi-ready" ]; then
    rm -rf "$bare"
    cp -a "$wm" "$bare"
    rm "$bare/.korvasi-ready"
    WINEPREFIX="$bare" wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    WINEPREFIX="$bare" wineserver -w
    touch "$bare/.korvasi-ready"
  fi
  if [ "$desktop" = wm ]; then export WINEPREFIX="$wm"; else export WINEPREFIX="$bare"; fi
}

# Starts Xvfb on a display number the X server picks itself, so it never
# collides with one already running, and waits until its desktop is ready:
# "bare" (the default), a tray host and no window manager, or "wm", IceWM
# with its taskbar and notification area. Sets DISPLAY and KORVASI_X_PIDS.
# Start it before any Wine process of the prefix: Wine reads the work area once.
korvasi_virtual_display() {
  local desktop="${1:-bare}"
  # Now and then a tray host comes up without its panel when several
  # displays start at once; a fresh display cures it.
  for _ in 1 2 3; do
    korvasi_try_display "$desktop" && return 0
    kill $KORVASI_X_PIDS 2>/dev/null || true
    echo "the virtual desktop ($desktop) did not come up on $DISPLAY; trying another" >&2
  done
  return 1
}

korvasi_try_display() {
  local desktop="$1" number
  number="$(mktemp)"
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$number" >/dev/null 2>&1 &
  KORVASI_X_PIDS="$!"
  for _ in $(seq 100); do [ -s "$number" ] && break; sleep 0.05; done
  export DISPLAY=":$(tr -d '[:space:]' <"$number")"
  rm -f "$number"
  if [ "$desktop" = wm ]; then
    local home
    home="$(mktemp -d)"
    cp -r "$ROOT/tests/desktop/icewm" "$home/.icewm"
    HOME="$home" ICEWM_PRIVCFG="$home/.icewm" XDG_CONFIG_HOME="$home/.config" icewm \
      >/dev/null 2>&1 &
  else
    trayer --edge bottom --align right --widthtype request --height 32 --SetDockType true \
      --transparent false --tint 0x808080 >/dev/null 2>&1 &
  fi
  KORVASI_X_PIDS="$KORVASI_X_PIDS $!"
  for _ in $(seq 200); do
    korvasi_desktop_ready "$desktop" && return 0
    sleep 0.05
  done
  return 1
}

# Whether the desktop's notification area can take an icon: trayer's panel;
# IceWM's taskbar, its tray's selection owner and the work area it reserves.
korvasi_desktop_ready() {
  local tree
  tree="$(xwininfo -root -tree 2>/dev/null)" || return 1
  if [ "$1" = wm ]; then
    grep -q '"TaskBar": ("icewm" "TaskBar")' <<<"$tree" && grep -q '"YXTrayProxy"' <<<"$tree" &&
      xprop -root _NET_WORKAREA 2>/dev/null | grep -q '= 0, 0,'
  else
    grep -q '"panel"' <<<"$tree"
  fi
}
