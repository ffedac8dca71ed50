#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Draws the preview pictures of demo/pics (run by hand with ImageMagick; the
# results are committed). Each picture is named after its catalogue key.
set -e
out="$(dirname "$0")/../../demo/pics"
mkdir -p "$out"
sky="#cfe3f5"
# Plain 24-bit bitmaps, as older paint programs write them.
dest() { if [ "$2" = bmp ]; then echo "BMP3:$out/$1.bmp"; else echo "$out/$1.$2"; fi; }
house() { # key, wall colour, roof colour, extension
  convert -size 128x128 "xc:$sky" -fill "#7a9a52" -draw "rectangle 0,100 127,127" \
    -fill "$2" -draw "rectangle 28,58 100,104" -fill "$3" -draw "polygon 20,60 64,22 108,60" \
    -fill "#3a5a8a" -draw "rectangle 38,70 54,84" -draw "rectangle 74,70 90,84" \
    -fill "#5a3a22" -draw "rectangle 58,82 70,104" "$(dest "$1" "$4")"
}
tree() { # key, crown colour, extension
  convert -size 128x128 "xc:$sky" -fill "#7a9a52" -draw "rectangle 0,104 127,127" \
    -fill "#6b4a2a" -draw "rectangle 58,60 70,108" -fill "$2" -draw "ellipse 64,48 44,26 0,360" "$(dest "$1" "$3")"
}
house ce97888c4988454d39db07a908b86dab "#e8d8b0" "#a83a2a" bmp
house ce17c30d4bdfb8faf9f93982e8871c21 "#f0f0e8" "#5a5a62" jpg
house 2703bda74152a685ef1c709fcadc0be4 "#c8a878" "#8a6a3a" jpg
tree 4a3c3de54273b5e39bce96b5a40bce8a "#4a7a2a" bmp
tree 99f9d4d1497812ca3cdd31a5fe04a6b3 "#5a8a3a" jpg
# The three building shapes and the fuel trigger.
convert -size 128x128 "xc:$sky" -fill "#b8b8c0" -draw "rectangle 34,20 94,118" \
  -fill "#3a5a8a" -draw "rectangle 42,30 56,44" -draw "rectangle 72,30 86,44" \
  -draw "rectangle 42,56 56,70" -draw "rectangle 72,56 86,70" -draw "rectangle 42,82 56,96" \
  -draw "rectangle 72,82 86,96" "$(dest rectangular bmp)"
convert -size 128x128 "xc:$sky" -fill "#c8b898" -draw "polygon 24,118 104,118 86,20 42,20" \
  -fill "#3a5a8a" -draw "rectangle 52,40 76,52" -draw "rectangle 48,70 80,82" "$(dest pyramidal bmp)"
convert -size 128x128 "xc:$sky" -fill "#a8b8c8" -draw "rectangle 30,36 98,116" \
  -fill "#c8d8e8" -draw "ellipse 64,36 34,10 0,360" -fill "#8898a8" -draw "ellipse 64,116 34,8 0,180" \
  -fill "#3a5a8a" -draw "rectangle 40,52 52,100" -draw "rectangle 76,52 88,100" "$out/multisided.jpg"
convert -size 128x128 "xc:#9a9a9a" -fill "#d8c020" -draw "polygon 16,96 40,24 112,32 88,104" \
  -fill "#202020" -draw "rectangle 54,48 74,80" -fill "#d83020" -draw "rectangle 58,40 70,48" "$(dest fueltrigger bmp)"
