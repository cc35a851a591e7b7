#!/usr/bin/python3
"""Quality of a GIF's frames, coalesced as browsers show them, against reference frames
frame0001.png, frame0002.png, ... in a folder. Prints three figures: the mean PSNR (RGB, dB;
identical frames count as 100 dB so that the mean stays finite); the share of still pixels (equal
in two consecutive reference frames) whose colour in the GIF changes between the two, in percent;
and how often a chosen text colour of the benchmark skins (skin_rows.py) arrives exact, every pixel
of that colour in the reference having it in the GIF, as "exact/colours x frames".
usage: psnr.py OUT.gif REFERENCE_DIR"""
import os
import sys

import numpy
from PIL import Image, ImageSequence

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "anchors"))
from skin_rows import ROWS, colour_rgb  # noqa: E402

PERFECT = 100.0
TEXT_COLOURS = sorted({colour_rgb(row[1]) for row in ROWS})


def frame_psnr(frame, reference):
    difference = frame.astype(numpy.float64) - reference.astype(numpy.float64)
    mse = numpy.mean(difference * difference)
    return PERFECT if mse == 0 else min(PERFECT, 10 * numpy.log10(255.0 ** 2 / mse))


def quality(gif_path, reference_dir):
    values = []
    still = changed = exact = 0
    last_frame = last_reference = None
    with Image.open(gif_path) as gif:
        for number, image in enumerate(ImageSequence.Iterator(gif), 1):
            path = os.path.join(reference_dir, "frame%04d.png" % number)
            if not os.path.exists(path):
                sys.exit("psnr.py: %s has more frames than %s" % (gif_path, reference_dir))
            with Image.open(path) as reference_image:
                reference = numpy.asarray(reference_image.convert("RGB"))
            frame = numpy.asarray(image.convert("RGB"))
            if frame.shape != reference.shape:
                sys.exit("psnr.py: frame size %s, reference size %s" % (frame.shape, reference.shape))
            values.append(frame_psnr(frame, reference))
            for colour in TEXT_COLOURS:
                where = numpy.all(reference == colour, axis=2)
                exact += bool(numpy.all(frame[where] == colour))
            if last_reference is not None:
                unmoved = numpy.all(reference == last_reference, axis=2)
                still += int(unmoved.sum())
                changed += int(numpy.any(frame != last_frame, axis=2)[unmoved].sum())
            last_frame, last_reference = frame, reference
    if os.path.exists(os.path.join(reference_dir, "frame%04d.png" % (len(values) + 1))):
        sys.exit("psnr.py: %s has fewer frames than %s" % (gif_path, reference_dir))
    return (sum(values) / len(values), 100.0 * changed / still if still else 0.0,
            "%d/%d" % (exact, len(TEXT_COLOURS) * len(values)))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__.rsplit("\n", 1)[-1])
    print("%.2f %.3f %s" % quality(sys.argv[1], sys.argv[2]))
