#!/usr/bin/env bash
# Anchor: the same static skin with ImageMagick, written as a JPEG of quality 100.
# usage: static_skin_magick.sh MATERIAL PORTRAIT OVERLAY OUT.jpg
# The fonts come from magick/type.xml, which names face 2 (Simplified Chinese) of the collections.
set -euo pipefail
material=$1 portrait=$2 overlay=$3 out=$4
export MAGICK_CONFIGURE_PATH=$(dirname "$0")/magick${MAGICK_CONFIGURE_PATH:+:$MAGICK_CONFIGURE_PATH}
args=()
while IFS=$'\t' read -r text colour x y size bold; do
  font=Noto-Sans-CJK-SC-Face2; [ "$bold" = True ] && font=Noto-Sans-CJK-SC-Bold-Face2
  args+=(-font "$font" -pointsize "$size" -fill "$colour" -gravity NorthWest -annotate "+$x+$y" "$text")
done < <(/usr/bin/python3 -c '
import sys; sys.path.insert(0, sys.argv[1])
from skin_rows import ROWS, colour_rgb
for t, c, x, y, s, b in ROWS:
    r, g, bl = colour_rgb(c)
    print("\t".join([t, "rgb(%d,%d,%d)" % (r, g, bl), str(x), str(y), str(s), str(b)]))' "$(dirname "$0")")
convert "$material" -resize '1600x1000!' "$overlay" -composite \
  \( "$portrait" -resize '101x101!' \) -geometry +381+362 -composite \
  -density 72 "${args[@]}" -quality 100 "$out"
