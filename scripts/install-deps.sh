#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian 12 packages the build and the tests need; asks apt only for missing ones.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-websockets-dev
  libgl-dev libglu1-mesa-dev libgl1-mesa-dri
  libpugixml-dev libshp-dev libsquish-dev libgtest-dev libgdal-dev
  xvfb xauth
  wine wine64 gcc-mingw-w64-x86-64 g++-mingw-w64-x86-64
  fonts-dejavu-core clang-format
  clang-14 libclang-rt-14-dev
  qt6-svg-dev gzip dpkg-dev lintian appstream desktop-file-utils
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  libproj-dev proj-data
  gdal-bin
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
