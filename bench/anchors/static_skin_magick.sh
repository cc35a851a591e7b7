#!/usr/bin/env bash
# Anchor: the same static skin with ImageMagick, written as a JPEG of quality 100.
# usage: static_skin_magick.sh MATERIAL PORTRAIT OVERLAY OUT.jpg
# The fonts come from magick/type.xml, which names face 2 (Simplified Chinese) of the collections.
set -euo pipefail
material=$1 portrait=$2 overlay=$3 out=$4
source "$(dirname "$0")/magick/text_args.sh"
convert "$material" -resize '1600x1000!' "$overlay" -composite \
  \( "$portrait" -resize '101x101!' \) -geometry +381+362 -composite \
  -density 72 "${text_args[@]}" -quality 100 "$out"
