#!/usr/bin/env bash
# Builds everything and runs every test: the art tool's checks on the host,
# then the unit and end-to-end tests of the Windows program under Wine.
set -euo pipefail
source "$(dirname "$0")/common.sh"

korvasi_install
korvasi_build_art
ctest --test-dir "$BUILD/art" --output-on-failure

korvasi_build
korvasi_wine_prefix
# The unit tests make windows: they get a display of their own.
korvasi_virtual_display
trap 'wineserver -k 2>/dev/null || true; kill $KORVASI_X_PIDS 2>/dev/null || true' EXIT
ctest --preset win32 -j4
