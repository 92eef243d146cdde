#!/usr/bin/env bash
# Benchmark: the program beside the smallest Win32 programs that do the same
# (start-up, viewer paint, objects and memory over many open/switch/close
# cycles), under Wine on a virtual display of its own with a tray host.
# Prints the table and writes it to bench/RESULTS.md. Not a test: it reports
# whether each bar is met and exits 0 either way.
#   BENCH_RUNS (default 10) runs each for the timings, BENCH_CYCLES (1000).
set -euo pipefail
source "$(dirname "$0")/common.sh"

runs="${BENCH_RUNS:-10}"
cycles="${BENCH_CYCLES:-1000}"

korvasi_install
korvasi_build
korvasi_wine_prefix

# A copy of the booted prefix: the benchmark's wineserver and registry stay
# apart from the tests' and the program's own runs.
work="$BUILD/bench"
mkdir -p "$work"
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

bin="$BUILD/win32"
win() { winepath -w "$1" 2>/dev/null; }
driver="$bin/bench/bench_driver.exe"
raw="$work/raw.jsonl"
: >"$raw"

echo "Start-up: $runs runs each, in turn..." >&2
wine "$driver" startup "$runs" \
  "program=$(win "$bin/KorvasiLayoutViewer.exe")" \
  "minimal=$(win "$bin/bench/minimal_tray.exe")" \
  "diag-page-aligned=$(win "$bin/bench/diag_program_page_aligned.exe")" \
  "diag-no-pictures=$(win "$bin/bench/diag_program_no_pictures.exe")" >>"$raw"

echo "Viewer paint: $runs runs of each layout, in turn..." >&2
wine "$driver" paint "$runs" "$(win "$ROOT/resources")" \
  "$(win "$bin/KorvasiLayoutViewer.exe")" "$(win "$bin/bench")" >>"$raw"

echo "Leaks: $cycles open/switch/close cycles, driven from outside..." >&2
wine "$driver" cycles "$cycles" "$(win "$ROOT/resources")" \
  "$(win "$bin/KorvasiLayoutViewer.exe")" "$(win "$bin/bench")" >>"$raw"

echo "Leaks: $cycles cycles of the program's code in-process..." >&2
(cd "$bin/bench" && wine bench_leak_harness.exe "$cycles") >>"$raw" || true

cpu="$(awk -F': ' '/^model name/ {print $2; exit}' /proc/cpuinfo)"
memory="$(awk '/^MemTotal/ {printf "%.0f GiB", $2 / 1048576}' /proc/meminfo)"
os="$(. /etc/os-release && echo "$PRETTY_NAME")"
python3 "$ROOT/bench/report.py" "$raw" --results "$ROOT/bench/RESULTS.md" \
  --wine "$(wine --version)" \
  --machine "$os, $(uname -m), ${cpu:-unknown CPU} × $(nproc), $memory RAM"
echo "Raw measurements: $raw" >&2
