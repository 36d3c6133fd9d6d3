#!/usr/bin/env python3
"""Writes the panel model pictures that lie behind a page window (data/Kiv*_<zoom>.bmp).

A picture is as large as the page window's client area at the model's default zoom
(screen width x zoom x grid width by screen height x zoom x grid height): a white field
with a 3-pixel black border and a 1-pixel line 8 pixels in. 1 bit per pixel, bottom-up.

    python3 tools/GenModelBmps.py data
"""
import struct
import sys

# file name: (panel width, panel height, grid width, grid height, zoom), as data/HMI/HMI.hmi
MODELS = {
    "Kiv31S_2.bmp": (128, 64, 2, 2, 2),
    "Kiv31S_4.bmp": (128, 64, 2, 2, 4),
    "Kiv31S_NX_2.bmp": (128, 64, 2, 2, 2),
    "Kiv31S_NX_4.bmp": (128, 64, 2, 2, 4),
    "Kiv17S_2.bmp": (128, 32, 3, 3, 2),
    "Kiv17S_4.bmp": (128, 32, 3, 3, 4),
    "Kiv39S_2.bmp": (160, 80, 2, 2, 2),
    "Kiv39S_4.bmp": (160, 80, 2, 2, 4),
    "Kiv76S_2.bmp": (240, 128, 1, 1, 2),
}


def black(x, y, w, h):
    edge = min(x, y, w - 1 - x, h - 1 - y)
    return edge < 3 or (edge == 8 and 8 <= x <= w - 9 and 8 <= y <= h - 9)


def picture(w, h):
    stride = (w + 31) // 32 * 4
    rows = []
    for y in reversed(range(h)):
        row = bytearray(stride)
        for x in range(w):
            if not black(x, y, w, h):
                row[x // 8] |= 0x80 >> (x % 8)
        rows.append(bytes(row))
    bits = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 1, 0, len(bits), 3780, 3780, 2, 2)
    palette = b"\x00\x00\x00\x00\xff\xff\xff\x00"
    offset = 14 + len(info) + len(palette)
    return struct.pack("<2sIHHI", b"BM", offset + len(bits), 0, 0, offset) + info + palette + bits


if __name__ == "__main__":
    folder = sys.argv[1] if len(sys.argv) > 1 else "data"
    for name, (pw, ph, gw, gh, zoom) in MODELS.items():
        with open(f"{folder}/{name}", "wb") as f:
            f.write(picture(pw * gw * zoom, ph * gh * zoom))
