#!/usr/bin/python3
"""Anchor: the same static skin as Marvoli makes, with Pillow, written as a JPEG of quality 100.
usage: static_skin_pillow.py MATERIAL PORTRAIT OVERLAY OUT.jpg"""
import sys
from PIL import Image, ImageDraw, ImageFont

from skin_rows import ROWS, colour_rgb

material, portrait, overlay, out = sys.argv[1:5]
canvas = Image.open(material).convert("RGB").resize((1600, 1000), Image.BILINEAR)
layer = Image.open(overlay)
canvas.paste(layer, (0, 0), layer)
canvas.paste(Image.open(portrait).convert("RGB").resize((101, 101), Image.BILINEAR), (381, 362))
draw = ImageDraw.Draw(canvas)
fonts = {}
for text, colour, x, y, size, bold in ROWS:
    key = (size, bold)
    if key not in fonts:
        path = "/usr/share/fonts/opentype/noto/NotoSansCJK-%s.ttc" % ("Bold" if bold else "Regular")
        fonts[key] = ImageFont.truetype(path, size, index=2)  # face 2: Simplified Chinese
    draw.text((x, y), text, fill=colour_rgb(colour), font=fonts[key])
canvas.save(out, "JPEG", quality=100)
