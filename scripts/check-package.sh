#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from a finished build folder and checks it as a
# user's system would meet it: its files, lintian, the desktop and AppStream
# files, the manual pages, and a first start of the unpacked editor with a
# fresh HOME that fills its per-user app folder with the demo.
set -euo pipefail
build=$(cd "${1:?usage: check-package.sh BUILD-FOLDER}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/halvoret-xml_*.deb)
echo "package: $(basename "$deb")"

dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/files"
missing=0
for f in /usr/bin/halvoret-xml /usr/bin/halvoret-simstub /usr/bin/halvoret-xml-cli \
         /usr/share/applications/nl.halvoret.HalvoretXML.desktop \
         /usr/share/metainfo/nl.halvoret.HalvoretXML.metainfo.xml \
         /usr/share/icons/hicolor/scalable/apps/halvoret-xml.svg \
         /usr/share/icons/hicolor/48x48/apps/halvoret-xml.png \
         /usr/share/icons/hicolor/256x256/apps/halvoret-xml.png \
         /usr/share/man/man1/halvoret-xml.1.gz /usr/share/man/man1/halvoret-simstub.1.gz \
         /usr/share/doc/halvoret-xml/copyright /usr/share/doc/halvoret-xml/changelog.gz \
         /usr/share/halvoret-xml/generic.xml /usr/share/halvoret-xml/config.xml.in \
         /usr/share/halvoret-xml/demo/demo-scenery.xml.in /usr/share/halvoret-xml/demo/demo_hangar.mdl; do
  grep -qxF "$f" "$work/files" || { echo "missing from the package: $f"; missing=1; }
done
# Every executable gets its manual page.
for exe in $(grep '^/usr/bin/.' "$work/files"); do
  grep -qxF "/usr/share/man/man1/$(basename "$exe").1.gz" "$work/files" || {
    echo "no manual page for $exe"; missing=1; }
done
[ $missing -eq 0 ]

if ! lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian" 2>&1; then
  cat "$work/lintian"; echo "lintian found errors"; exit 1
fi
grep -v 'root privileges' "$work/lintian" || true

mkdir "$work/root"
dpkg-deb -x "$deb" "$work/root"
desktop-file-validate "$work/root/usr/share/applications/nl.halvoret.HalvoretXML.desktop"
appstreamcli validate --no-net "$work/root/usr/share/metainfo/nl.halvoret.HalvoretXML.metainfo.xml"
for page in "$work"/root/usr/share/man/man1/*.1.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null || true)
  [ -z "$warnings" ] || { echo "$(basename "$page"): $warnings"; exit 1; }
done

# A first start as the desktop entry starts it, with a fresh HOME.
export HOME="$work/home"
mkdir -p "$HOME"
exe=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$work/root/usr/share/applications/nl.halvoret.HalvoretXML.desktop")
"$work/root/usr/bin/$exe" --version | grep -q "$(dpkg-deb -f "$deb" Version)"
"$work/root/usr/bin/$exe" &
pid=$!
own="$HOME/.local/share/halvoret-xml"
for _ in $(seq 1 100); do
  [ -f "$own/config.xml" ] && break
  sleep 0.1
done
sleep 1
kill -0 $pid 2>/dev/null || { echo "the installed editor ended on its first start"; exit 1; }
kill $pid; wait $pid 2>/dev/null || true
grep -q "<FsPath>$work/root/usr/share/halvoret-xml/demo-sim</FsPath>" "$own/config.xml" || {
  echo "config.xml does not name the installed demo simulator:"; cat "$own/config.xml"; exit 1; }
grep -q "$own/demo/demo_hangar.mdl" "$own/demo/demo-scenery.xml" || {
  echo "the demo file does not name its model in the user's folder"; exit 1; }
echo "package checked"
