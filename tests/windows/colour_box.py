#!/usr/bin/env python3
"""Prints the bounding box "x y width height" of the pixels of one colour in a
screenshot, or nothing when none has it.

    colour_box.py SCREEN.png R,G,B
"""
import sys

from picture import pixels


def main(argv):
    path, colour = argv[1], bytes(int(v) for v in argv[2].split(","))
    width, height, data = pixels(path)
    rows = [y for y in range(height) if colour in _row_pixels(data, y, width)]
    if not rows:
        return 0
    xs = [x for y in (rows[0], rows[-1]) for x in range(width) if data[(y * width + x) * 3:(y * width + x) * 3 + 3] == colour]
    print(min(xs), rows[0], max(xs) - min(xs) + 1, rows[-1] - rows[0] + 1)
    return 0


def _row_pixels(data, y, width):
    row = data[y * width * 3:(y + 1) * width * 3]
    return {row[i:i + 3] for i in range(0, len(row), 3)}


if __name__ == "__main__":
    sys.exit(main(sys.argv))
