#!/usr/bin/env bash
# Benchmark: the program beside the smallest Win32 programs that do the same
# (start-up; a layout opened, switched, and Exit; memory; objects and memory
# over many open/switch/close cycles), under Wine on a desktop of its own with
# a window manager (IceWM, its taskbar and tray), as a user's screen has one.
# Prints the results and writes them to bench/RESULTS.md. Not a test: it
# reports whether each bar is met and exits 0 either way.
#   BENCH_RUNS: start-up rounds, each starting every program once (default 100)
#   BENCH_OPEN_ROUNDS: rounds of opening every layout on an empty screen (default 60)
#   BENCH_SWITCH_ROUNDS: rounds of switching through every layout (default 60)
#   BENCH_EXIT_ROUNDS: rounds of start, open a layout, Exit (default 80)
#   BENCH_MEMORY_ROUNDS: rounds of reading memory of fresh processes (default 5)
#   BENCH_CYCLES: open/switch/close cycles for the leak check (default 1000)
# Every command adds one warm-up round, not counted, before its rounds.
set -euo pipefail
source "$(dirname "$0")/common.sh"

runs="${BENCH_RUNS:-100}"
open_rounds="${BENCH_OPEN_ROUNDS:-60}"
switch_rounds="${BENCH_SWITCH_ROUNDS:-60}"
exit_rounds="${BENCH_EXIT_ROUNDS:-80}"
memory_rounds="${BENCH_MEMORY_ROUNDS:-5}"
cycles="${BENCH_CYCLES:-1000}"

korvasi_install
korvasi_build
korvasi_wine_prefix wm
work="$BUILD/bench"
mkdir -p "$work"

# The programs as built now, copied: a rebuild in the shared build tree while
# the benchmark runs must not change what it measures.
bin="$work/bin"
rm -rf "$bin"
mkdir -p "$bin"
cp "$BUILD/win32/KorvasiLayoutViewer.exe" "$BUILD/win32/bench/"*.exe "$bin/"
source_state="$(git -C "$ROOT" rev-parse --short HEAD 2>/dev/null || echo unknown)"
if [ -n "$(git -C "$ROOT" status --porcelain -- CMakeLists.txt forms tray viewers resources bench \
  2>/dev/null)" ]; then
  source_state="$source_state with uncommitted changes"
fi

# A copy of the prefix: the benchmark's wineserver and registry stay apart
# from the tests' and the program's own runs.
rm -rf "$work/wineprefix"
cp -a "$WINEPREFIX" "$work/wineprefix"
export WINEPREFIX="$work/wineprefix"

# A display of its own, as the tests get; ready before any Wine process of
# the prefix starts, since Wine reads the work area once.
korvasi_virtual_display wm
trap 'wineserver -k 2>/dev/null || true; kill $KORVASI_X_PIDS 2>/dev/null || true' EXIT

win() { winepath -w "$1" 2>/dev/null; }
driver="$bin/bench_driver.exe"
program="menu:program=$(win "$bin/KorvasiLayoutViewer.exe")"
minimal_tray="tray:minimal-tray=$(win "$bin/minimal_tray.exe")"
minimal="minimal:minimal=$(win "$bin/minimal_tray_viewer.exe")"
diag_extras="minimal:diag-viewer-extras=$(win "$bin/diag_viewer_extras.exe")"
diag_unaligned="menu:diag-unaligned=$(win "$bin/diag_program_unaligned.exe")"
raw="$work/raw.jsonl"
: >"$raw"
load_at_start="$(cut -d' ' -f1-3 /proc/loadavg)"

python3 "$ROOT/bench/pe_sections.py" "program=$bin/KorvasiLayoutViewer.exe" \
  "minimal=$bin/minimal_tray_viewer.exe" "minimal-tray=$bin/minimal_tray.exe" \
  "diag-viewer-extras=$bin/diag_viewer_extras.exe" \
  "diag-unaligned=$bin/diag_program_unaligned.exe" >>"$raw"

run() {
  echo "$1: $2..." >&2
  local started=$SECONDS
  wine "$driver" "${@:3}" >>"$raw"
  echo "  $((SECONDS - started)) s" >&2
}
run Start-up "$runs rounds" startup "$runs" "$program" "$minimal_tray"
run Open "$open_rounds rounds of every layout" open "$open_rounds" "$program" "$minimal" "$diag_extras"
run Switch "$switch_rounds rounds through every layout" switch "$switch_rounds" "$program" "$minimal" \
  "$diag_extras"
run Exit "$exit_rounds rounds" exit "$exit_rounds" "$program" "$minimal"
run Memory "$memory_rounds rounds" memory "$memory_rounds" "$program" "$minimal" "$minimal_tray" \
  "$diag_unaligned"
run Leaks "$cycles open/switch/close cycles, driven from outside" cycles "$cycles" "$program" "$minimal"
echo "Leaks: $cycles cycles of the program's code in-process..." >&2
(cd "$bin" && wine bench_leak_harness.exe "$cycles") >>"$raw" || true

cpu="$(awk -F': ' '/^model name/ {print $2; exit}' /proc/cpuinfo)"
memory="$(awk '/^MemTotal/ {printf "%.0f GiB", $2 / 1048576}' /proc/meminfo)"
os="$(. /etc/os-release && echo "$PRETTY_NAME")"
python3 "$ROOT/bench/report.py" "$raw" --results "$ROOT/bench/RESULTS.md" \
  --wine "$(wine --version)" --source "$source_state" \
  --machine "$os, $(uname -m), ${cpu:-unknown CPU} × $(nproc), $memory RAM" \
  --load "$load_at_start at the start, $(cut -d' ' -f1-3 /proc/loadavg) at the end"
echo "Raw measurements: $raw" >&2
