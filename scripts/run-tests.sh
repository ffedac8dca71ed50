#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and runs every test inside one X server.
set -euo pipefail
source "$(dirname "$0")/build.sh"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb
cd "$build"
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure --timeout 600 -j "$(nproc)"
# The fuzz targets, a few seconds each from a fixed seed, where clang can build them (the
# install script installs it; a long run is scripts/fuzz.sh of its own).
if command -v clang++-14 >/dev/null || command -v clang++ >/dev/null; then
  HX_FUZZ_BUILD_DIR="${HX_FUZZ_BUILD_DIR:-$build-fuzz}" bash "$here/scripts/fuzz.sh" "${HX_FUZZ_SECONDS:-smoke}"
fi
