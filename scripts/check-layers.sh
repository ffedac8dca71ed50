#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The layers, as the includes show them. Core code (every folder of src/ but
# its widgets/ subfolders and the program's own main/) never includes a window
# header nor a Qt Widgets header; a window includes the windows of its own
# folder and the shared ones of common/widgets only, and the main window in
# app/widgets is the one that includes them all.
# Arguments: the Qt Widgets include folders (QtWidgets, QtOpenGLWidgets).
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here/src" || exit 2

# Every header name a Qt Widgets module offers, one a line.
widget_headers=$(for dir in "$@"; do
    case "$(basename "$dir")" in QtWidgets | QtOpenGLWidgets) ls "$dir" ;; esac
done | sort -u)
if [ -z "$widget_headers" ]; then
    echo "check-layers: no Qt Widgets include folder given" >&2
    exit 2
fi

failures=0
fail() {
    echo "$1: $2" >&2
    failures=$((failures + 1))
}

# Lines `file:include` for every #include of the files given.
includes() {
    grep -HoE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"][^>"]+[>"]' "$@" 2>/dev/null |
        sed -E 's/:[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^>"]+)[>"]$/:\1/'
}

core_files=$(find . -path '*/widgets/*' -prune -o -path ./app/main -prune -o \
    \( -name '*.h' -o -name '*.cpp' \) -print | sed 's|^\./||' | sort)
while IFS=: read -r file header; do
    [ -n "$file" ] || continue
    case "$header" in
    */widgets/* | widgets/*) fail "$file" "core code includes the window header $header" ;;
    QtWidgets/* | QtOpenGLWidgets/*) fail "$file" "core code includes the Qt Widgets header $header" ;;
    *)
        if grep -qxF "$header" <<<"$widget_headers"; then
            fail "$file" "core code includes the Qt Widgets header $header"
        fi
        ;;
    esac
done < <(includes $core_files)

window_files=$(find . -path '*/widgets/*' \( -name '*.h' -o -name '*.cpp' \) | sed 's|^\./||' | sort)
while IFS=: read -r file header; do
    [ -n "$file" ] || continue
    area=${file%%/*}
    case "$header" in
    */widgets/*)
        target=${header%%/*}
        if [ "$area" != app ] && [ "$target" != "$area" ] && [ "$target" != common ]; then
            fail "$file" "a window of $area includes the window header $header of $target"
        fi
        ;;
    esac
done < <(includes $window_files)

if [ "$failures" -gt 0 ]; then
    echo "check-layers: $failures include(s) cross the layers" >&2
    exit 1
fi
echo "check-layers: every include keeps to its layer"
