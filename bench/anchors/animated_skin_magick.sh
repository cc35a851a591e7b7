#!/usr/bin/env bash
# Anchor: the same animated skin with ImageMagick. The source frames are coalesced, stretched to
# 1600x1000 and get the overlay, the portrait and the texts; the GIF keeps the source's delays and
# loop count, each frame quantised to its own palette with ImageMagick's default dithering.
# usage: animated_skin_magick.sh MATERIAL.gif PORTRAIT OVERLAY OUT.gif [REFERENCE_DIR]
# With REFERENCE_DIR, the unquantised frames are also written there as frame0001.png, ...
# The fonts come from magick/type.xml, which names face 2 (Simplified Chinese) of the collections.
set -euo pipefail
material=$1 portrait=$2 overlay=$3 out=$4 reference_dir=${5:-}
here=$(dirname "$0")
export MAGICK_CONFIGURE_PATH=$here/magick${MAGICK_CONFIGURE_PATH:+:$MAGICK_CONFIGURE_PATH}
args=()
while IFS=$'\t' read -r text colour x y size bold; do
  font=Noto-Sans-CJK-SC-Face2; [ "$bold" = True ] && font=Noto-Sans-CJK-SC-Bold-Face2
  args+=(-font "$font" -pointsize "$size" -fill "$colour" -gravity NorthWest -annotate "+$x+$y" "$text")
done < <(/usr/bin/python3 -c '
import sys; sys.path.insert(0, sys.argv[1])
from skin_rows import ROWS, colour_rgb
for t, c, x, y, s, b in ROWS:
    r, g, bl = colour_rgb(c)
    print("\t".join([t, "rgb(%d,%d,%d)" % (r, g, bl), str(x), str(y), str(s), str(b)]))' "$here")
reference=()
[ -n "$reference_dir" ] && reference=(-write "$reference_dir/frame%04d.png")
convert "$material" -coalesce -resize '1600x1000!' +repage \
  null: "$overlay" -layers composite \
  null: \( "$portrait" -resize '101x101!' -repage +381+362 \) -layers composite \
  -density 72 "${args[@]}" -scene 1 "${reference[@]}" "$out"
