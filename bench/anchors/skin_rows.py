"""The thirteen profile texts of the benchmark skins: text, colour 0x00BBGGRR, x, y, px, bold."""
ROWS = [
    ("星光下的旅人", 0x000000FF, 510, 382, 13, True),
    ("老同学", 0x00008000, 570, 409, 13, True),
    ("愿你走出半生，归来仍是少年。", 0x00800000, 570, 439, 13, True),
    ("123456789", 0x00000000, 1020, 545, 11, True),
    ("男", 0x00000000, 565, 552, 13, False),
    ("O型", 0x00000000, 565, 577, 13, False),
    ("中国", 0x00000000, 570, 599, 13, False),
    ("24", 0x00000000, 712, 552, 13, False),
    ("龙", 0x00000000, 712, 576, 13, False),
    ("浙江", 0x00000000, 712, 599, 13, False),
    ("5月20日", 0x00000000, 847, 552, 13, False),
    ("双子座", 0x00000000, 847, 577, 13, False),
    ("杭州", 0x00000000, 847, 599, 13, False),
]


def colour_rgb(value):
    return (value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF)
