#!/usr/bin/python3
"""Mean PSNR (RGB, dB) of a GIF's frames, coalesced as browsers show them, against reference
frames frame0001.png, frame0002.png, ... in a folder. Prints the mean; identical frames count as
100 dB so that the mean stays finite.
usage: psnr.py OUT.gif REFERENCE_DIR"""
import os
import sys

import numpy
from PIL import Image, ImageSequence

PERFECT = 100.0


def frame_psnr(frame, reference):
    if frame.size != reference.size:
        sys.exit("psnr.py: frame size %s, reference size %s" % (frame.size, reference.size))
    difference = numpy.asarray(frame, numpy.float64) - numpy.asarray(reference, numpy.float64)
    mse = numpy.mean(difference * difference)
    return PERFECT if mse == 0 else min(PERFECT, 10 * numpy.log10(255.0 ** 2 / mse))


def mean_psnr(gif_path, reference_dir):
    values = []
    with Image.open(gif_path) as gif:
        for number, frame in enumerate(ImageSequence.Iterator(gif), 1):
            path = os.path.join(reference_dir, "frame%04d.png" % number)
            if not os.path.exists(path):
                sys.exit("psnr.py: %s has more frames than %s" % (gif_path, reference_dir))
            with Image.open(path) as reference:
                values.append(frame_psnr(frame.convert("RGB"), reference.convert("RGB")))
    if os.path.exists(os.path.join(reference_dir, "frame%04d.png" % (len(values) + 1))):
        sys.exit("psnr.py: %s has fewer frames than %s" % (gif_path, reference_dir))
    return sum(values) / len(values)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__.rsplit("\n", 1)[-1])
    print("%.2f" % mean_psnr(sys.argv[1], sys.argv[2]))
