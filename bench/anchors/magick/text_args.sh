# Sourced by the ImageMagick anchors: sets MAGICK_CONFIGURE_PATH to this folder (type.xml names
# face 2, Simplified Chinese, of the font collections) and fills the array text_args with the
# -annotate arguments that draw the thirteen profile texts of skin_rows.py.
anchors=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export MAGICK_CONFIGURE_PATH=$anchors/magick${MAGICK_CONFIGURE_PATH:+:$MAGICK_CONFIGURE_PATH}
text_args=()
while IFS=$'\t' read -r text colour x y size bold; do
  font=Noto-Sans-CJK-SC-Face2; [ "$bold" = True ] && font=Noto-Sans-CJK-SC-Bold-Face2
  text_args+=(-font "$font" -pointsize "$size" -fill "$colour" -gravity NorthWest -annotate "+$x+$y" "$text")
done < <(/usr/bin/python3 -c '
import sys; sys.path.insert(0, sys.argv[1])
from skin_rows import ROWS, colour_rgb
for t, c, x, y, s, b in ROWS:
    r, g, bl = colour_rgb(c)
    print("\t".join([t, "rgb(%d,%d,%d)" % (r, g, bl), str(x), str(y), str(s), str(b)]))' "$anchors")
