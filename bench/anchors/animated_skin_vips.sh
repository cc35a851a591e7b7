#!/usr/bin/env bash
# Anchor: the same animated skin with the libvips command line. libvips holds an animation as one
# tall image of its frames (coalesced by its GIF loader); thumbnail stretches each frame to
# 1600x1000, the overlay with the portrait and the coloured texts on it is repeated once per frame
# and laid over them, and gifsave quantises with libimagequant and dithering, keeping the
# source's delays and loop count. Every step is a process of its own with its result in a
# temporary file, as the command line works.
# usage: animated_skin_vips.sh MATERIAL.gif PORTRAIT OVERLAY OUT.gif [REFERENCE_DIR]
# With REFERENCE_DIR, the unquantised frames are also written there as frame0001.png, ...
# VIPS_GIF_EFFORT sets gifsave's effort (libimagequant speed = 11 - effort); libvips's default is 7.
set -euo pipefail
material=$1 portrait=$2 overlay=$3 out=$4 reference_dir=${5:-}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

layers=("$overlay") xs=() ys=()
vips thumbnail "$portrait" "$tmp/avatar.v" 101 --height 101 --size force
layers+=("$tmp/avatar.v") xs+=(381) ys+=(362)
n=0
while IFS=$'\t' read -r markup font x y; do
  n=$((n + 1))
  vips text "$tmp/text$n.v" "$markup" --font "$font" --dpi 72 --rgba
  # text is cut to its ink; its offsets say where the ink starts in the line box.
  layers+=("$tmp/text$n.v")
  xs+=($((x + $(vipsheader -f xoffset "$tmp/text$n.v"))))
  ys+=($((y + $(vipsheader -f yoffset "$tmp/text$n.v"))))
done < <(/usr/bin/python3 -c '
import html, sys; sys.path.insert(0, sys.argv[1])
from skin_rows import ROWS, colour_rgb
for t, c, x, y, s, b in ROWS:
    markup = "<span foreground=\"#%02x%02x%02x\">%s</span>" % (colour_rgb(c) + (html.escape(t),))
    print("\t".join([markup, "Noto Sans CJK SC %s%d" % ("Bold " if b else "", s), str(x), str(y)]))' "$(dirname "$0")")
modes=$(printf '2 %.0s' "${xs[@]}")  # 2: over
vips composite "${layers[*]}" "$tmp/layer.v" "$modes" --x "${xs[*]}" --y "${ys[*]}"

vips thumbnail "$material[n=-1]" "$tmp/frames.v" 1600 --height 1000 --size force
pages=$(vipsheader -f n-pages "$tmp/frames.v")
vips replicate "$tmp/layer.v" "$tmp/layers.v" 1 "$pages"
vips composite2 "$tmp/frames.v" "$tmp/layers.v" "$tmp/skin.v" over
vips gifsave "$tmp/skin.v" "$out" ${VIPS_GIF_EFFORT:+--effort "$VIPS_GIF_EFFORT"}
if [ -n "$reference_dir" ]; then
  for ((page = 0; page < pages; page++)); do
    vips crop "$tmp/skin.v" "$(printf '%s/frame%04d.png[compression=1]' "$reference_dir" $((page + 1)))" \
      0 $((page * 1000)) 1600 1000
  done
fi
