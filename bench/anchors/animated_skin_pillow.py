#!/usr/bin/python3
"""Anchor: the same animated skin as Marvoli makes, with Pillow. Each source frame (coalesced by
Pillow's GIF reader) is stretched to 1600x1000 and gets the overlay, the portrait and the texts;
the GIF keeps the source's delays and loop count. Frames are quantised by Pillow's own GIF writer
(median cut, no dithering): its libimagequant path returns garbage for RGB input in Pillow 9.4
and takes seconds per frame for RGBA input. Pillow's writer merges a frame identical to the one
before into it (adding the delays), so such a source gives fewer frames.
usage: animated_skin_pillow.py MATERIAL.gif PORTRAIT OVERLAY OUT.gif [REFERENCE_DIR]
With REFERENCE_DIR, the unquantised frames are also written there as frame0001.png, ..."""
import os
import sys
from PIL import Image, ImageDraw, ImageFont, ImageSequence

from skin_rows import ROWS, colour_rgb

material, portrait, overlay, out = sys.argv[1:5]
reference_dir = sys.argv[5] if len(sys.argv) > 5 else None
layer = Image.open(overlay)
layer.load()
avatar = Image.open(portrait).convert("RGB").resize((101, 101), Image.BILINEAR)
fonts = {}
for _, _, _, _, size, bold in ROWS:
    if (size, bold) not in fonts:
        path = "/usr/share/fonts/opentype/noto/NotoSansCJK-%s.ttc" % ("Bold" if bold else "Regular")
        fonts[size, bold] = ImageFont.truetype(path, size, index=2)  # face 2: Simplified Chinese


def composed_frames(source):
    """The skin frames one by one, so that the writer need not hold them all as RGB."""
    for number, frame in enumerate(ImageSequence.Iterator(source), 1):
        canvas = frame.convert("RGB").resize((1600, 1000), Image.BILINEAR)
        canvas.paste(layer, (0, 0), layer)
        canvas.paste(avatar, (381, 362))
        draw = ImageDraw.Draw(canvas)
        for text, colour, x, y, size, bold in ROWS:
            draw.text((x, y), text, fill=colour_rgb(colour), font=fonts[size, bold])
        if reference_dir:
            canvas.save(os.path.join(reference_dir, "frame%04d.png" % number), compress_level=1)
        canvas.info["duration"] = frame.info.get("duration", 0)  # the writer takes each frame's own
        yield canvas


source = Image.open(material)
extra = {"loop": source.info["loop"]} if "loop" in source.info else {}
frames = composed_frames(source)
next(frames).save(out, "GIF", save_all=True, append_images=frames, **extra)
