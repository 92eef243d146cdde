#!/usr/bin/env bash
# Installs what building, running and testing need, on Debian or Ubuntu.
# Does nothing when everything is already there.
set -euo pipefail

packages=(
  cmake make g++ pkg-config python3
  g++-mingw-w64-i686 googletest
  wine wine32:i386
  xvfb trayer icewm xdotool x11-utils imagemagick
  fonts-noto-core fonts-dejavu-core libpango1.0-dev libcairo2-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if ! command -v apt-get >/dev/null; then
  echo "missing packages: ${missing[*]}; install them by hand" >&2
  exit 1
fi
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
