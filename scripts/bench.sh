#!/usr/bin/env bash
# Benchmark: the program beside the smallest Win32 programs that do the same
# (start-up, viewer paint, objects and memory over many open/switch/close
# cycles), under Wine on a virtual display of its own with a tray host.
# Prints the table and writes it to bench/RESULTS.md. Not a test: it reports
# whether each bar is met and exits 0 either way.
#   BENCH_RUNS: start-up runs of each program (default 20)
#   BENCH_PAINT_RUNS: openings of each layout a program (default 20: a few ms each)
#   BENCH_CYCLES: open/switch/close cycles for the leak check (default 1000)
set -euo pipefail
source "$(dirname "$0")/common.sh"

runs="${BENCH_RUNS:-20}"
paint_runs="${BENCH_PAINT_RUNS:-20}"
cycles="${BENCH_CYCLES:-1000}"

korvasi_install
korvasi_build
korvasi_wine_prefix
work="$BUILD/bench"
mkdir -p "$work"

# The programs and pictures as built now, copied: a rebuild in the shared
# build tree while the benchmark runs must not change what it measures.
bin="$work/bin"
rm -rf "$bin" "$work/pictures"
mkdir -p "$bin" "$work/pictures"
cp "$BUILD/win32/KorvasiLayoutViewer.exe" "$BUILD/win32/bench/"*.exe "$bin/"
cp "$ROOT/resources/"*.bmp "$work/pictures/"
source_state="$(git -C "$ROOT" rev-parse --short HEAD 2>/dev/null || echo unknown)"
if [ -n "$(git -C "$ROOT" status --porcelain -- CMakeLists.txt forms tray viewers resources 2>/dev/null)" ]; then
  source_state="$source_state with uncommitted changes to the program"
fi
program_sha="$(sha256sum "$bin/KorvasiLayoutViewer.exe" | cut -c1-16)"

# A copy of the booted prefix: the benchmark's wineserver and registry stay
# apart from the tests' and the program's own runs.
rm -rf "$work/wineprefix"
cp -a "$WINEPREFIX" "$work/wineprefix"
export WINEPREFIX="$work/wineprefix"

korvasi_virtual_display
trap 'wineserver -k 2>/dev/null || true; kill $KORVASI_X_PIDS 2>/dev/null || true' EXIT
# The tray host must be up before the first start is timed.
for _ in $(seq 100); do
  xwininfo -root -tree 2>/dev/null | grep -q '"panel"' && break
  sleep 0.1
done

win() { winepath -w "$1" 2>/dev/null; }
driver="$bin/bench_driver.exe"
raw="$work/raw.jsonl"
: >"$raw"

echo "Start-up: $runs runs each, in turn..." >&2
wine "$driver" startup "$runs" \
  "program=$(win "$bin/KorvasiLayoutViewer.exe")" \
  "minimal=$(win "$bin/minimal_tray.exe")" \
  "diag-unaligned=$(win "$bin/diag_program_unaligned.exe")" \
  "diag-no-pictures=$(win "$bin/diag_program_no_pictures.exe")" >>"$raw"

echo "Viewer paint: $paint_runs runs of each layout, in turn..." >&2
wine "$driver" paint "$paint_runs" "$(win "$work/pictures")" \
  "$(win "$bin/KorvasiLayoutViewer.exe")" "$(win "$bin")" \
  "diag-unaligned=$(win "$bin/diag_program_unaligned.exe")" \
  "diag-viewer-plain=$(win "$bin/diag_viewer_plain.exe")" \
  "diag-viewer-extras=$(win "$bin/diag_viewer_extras.exe")" >>"$raw"

echo "Leaks: $cycles open/switch/close cycles, driven from outside..." >&2
wine "$driver" cycles "$cycles" "$(win "$work/pictures")" \
  "$(win "$bin/KorvasiLayoutViewer.exe")" "$(win "$bin")" >>"$raw"

echo "Leaks: $cycles cycles of the program's code in-process..." >&2
(cd "$bin" && wine bench_leak_harness.exe "$cycles") >>"$raw" || true

# Where each build's image lives in memory, read from the kernel while it runs.
image_memory() {
  local label="$1" exe="$2" pid=""
  wine "$exe" >/dev/null 2>&1 &
  for _ in $(seq 100); do
    for p in $(pgrep -f "^$exe" || true); do
      tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && pid="$p"
    done
    [ -n "$pid" ] && break
    sleep 0.1
  done
  [ -n "$pid" ] || return 0
  sleep 3
  python3 "$ROOT/bench/image_memory.py" "$label" "$pid" "$exe" >>"$raw" || true
  kill "$pid" 2>/dev/null || true
}
echo "Image memory of the program's builds..." >&2
image_memory program "$bin/KorvasiLayoutViewer.exe"
image_memory diag-unaligned "$bin/diag_program_unaligned.exe"
image_memory diag-no-pictures "$bin/diag_program_no_pictures.exe"
image_memory minimal "$bin/minimal_tray.exe"

cpu="$(awk -F': ' '/^model name/ {print $2; exit}' /proc/cpuinfo)"
memory="$(awk '/^MemTotal/ {printf "%.0f GiB", $2 / 1048576}' /proc/meminfo)"
os="$(. /etc/os-release && echo "$PRETTY_NAME")"
python3 "$ROOT/bench/report.py" "$raw" --results "$ROOT/bench/RESULTS.md" \
  --wine "$(wine --version)" --source "$source_state; KorvasiLayoutViewer.exe sha256 $program_sha…" \
  --machine "$os, $(uname -m), ${cpu:-unknown CPU} × $(nproc), $memory RAM"
echo "Raw measurements: $raw" >&2
