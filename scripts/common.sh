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

# One prefix for the build tree, made once; later runs reuse it.
korvasi_wine_prefix() {
  export WINEPREFIX="${WINEPREFIX:-$BUILD/wineprefix}"
  export WINEDEBUG="${WINEDEBUG:--all}"
  if [ ! -f "$WINEPREFIX/.korvasi-ready" ]; then
    mkdir -p "$WINEPREFIX"
    DISPLAY= wineboot -i >/dev/null 2>&1 || true
    # Wine draws title bars and frames itself, as Windows would, since a
    # bare X display has no window manager to do it.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    # A crashed test prints its backtrace and ends instead of waiting on a dialog.
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
    wineserver -w
    touch "$WINEPREFIX/.korvasi-ready"
  fi
  # Wine draws the caption buttons with Marlett; a new prefix lacks it and
  # shows letters where the close box's cross should be.
  local fonts="$WINEPREFIX/drive_c/windows/Fonts"
  if [ -f /usr/share/wine/fonts/marlett.ttf ] && [ ! -f "$fonts/marlett.ttf" ]; then
    mkdir -p "$fonts"
    cp /usr/share/wine/fonts/marlett.ttf "$fonts/"
  fi
}

# Starts Xvfb with a tray host on a display number the X server picks itself,
# so it never collides with one already running; sets DISPLAY and
# KORVASI_X_PIDS.
korvasi_virtual_display() {
  local number
  number="$(mktemp)"
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$number" >/dev/null 2>&1 &
  KORVASI_X_PIDS="$!"
  for _ in $(seq 100); do [ -s "$number" ] && break; sleep 0.05; done
  export DISPLAY=":$(tr -d '[:space:]' <"$number")"
  rm -f "$number"
  trayer --edge bottom --align right --widthtype request --height 32 --SetDockType true \
    --transparent false --tint 0x808080 >/dev/null 2>&1 &
  KORVASI_X_PIDS="$KORVASI_X_PIDS $!"
}
