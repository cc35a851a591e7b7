#!/usr/bin/env bash
# Anchor: the same animated skin with ImageMagick. The source frames are coalesced, stretched to
# 1600x1000 and get the overlay, the portrait and the texts; the GIF keeps the source's delays and
# loop count, each frame quantised to its own palette with ImageMagick's default dithering.
# usage: animated_skin_magick.sh MATERIAL.gif PORTRAIT OVERLAY OUT.gif [REFERENCE_DIR]
# With REFERENCE_DIR, the unquantised frames are also written there as frame0001.png, ...
# The fonts come from magick/type.xml, which names face 2 (Simplified Chinese) of the collections.
set -euo pipefail
material=$1 portrait=$2 overlay=$3 out=$4 reference_dir=${5:-}
source "$(dirname "$0")/magick/text_args.sh"
reference=()
[ -n "$reference_dir" ] && reference=(-write "$reference_dir/frame%04d.png")
convert "$material" -coalesce -resize '1600x1000!' +repage \
  null: "$overlay" -layers composite \
  null: \( "$portrait" -resize '101x101!' -repage +381+362 \) -layers composite \
  -density 72 "${text_args[@]}" -scene 1 "${reference[@]}" "$out"
