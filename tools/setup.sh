#!/bin/sh
# Installs the Debian packages the game builds and runs with, only those missing.
set -e
PACKAGES="build-essential cmake pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
libfontconfig-dev fonts-liberation2 libvorbis-dev libogg-dev zlib1g-dev libgtest-dev libgmock-dev
libbenchmark-dev libx11-dev xvfb xauth xdotool x11-apps openbox clang libclang-rt-14-dev"

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0

echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $missing
