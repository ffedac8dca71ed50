#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and starts the editor on the demo app folder.
set -euo pipefail
source "$(dirname "$0")/build.sh"
exec "$build/app/halvoret-xml" --app-folder "$build/app" "$@"
