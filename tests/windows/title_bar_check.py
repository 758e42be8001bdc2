#!/usr/bin/env python3
"""Compares the game window's title bar on the screen with what the window
paints there: a black one-pixel outline around the strip bitmap's rows,
repeated across the width (res/164.bmp), the banner (icon 179) at the left,
and the buttons' icons at their places from the right edge; the rest of the
bar, where no button stands, must be the strip exactly.

    title_bar_check.py SCREEN.png WINDOW_X WINDOW_Y WINDOW_WIDTH RES_DIR [SCALE]

At a SCALE of n (the monitor's whole factor) every pixel of the artwork and
of the outline is n x n screen pixels.

ImageMagick's convert reads the pictures.
"""
import sys

from picture import pixels

TITLE_HEIGHT = 27
BANNER = (0, 0, 178, 27)
# From the right edge: offset, y, width, height (to-tray, minimise, maximise, close, tools).
BUTTONS = [(112, 0, 28, 22), (84, 0, 28, 22), (56, 0, 28, 22), (28, 0, 28, 22), (168, 4, 38, 18)]




def main(argv):
    screen_path, wx, wy, width, res = argv[1], int(argv[2]), int(argv[3]), int(argv[4]), argv[5]
    n = int(argv[6]) if len(argv) > 6 else 1
    sw, _, screen = pixels(screen_path)
    tw, th, strip = pixels(f"{res}/164.bmp")

    def seen(x, y):
        i = ((wy + y) * sw + wx + x) * 3
        return tuple(screen[i:i + 3])

    def strip_at(x, y):
        i = (((y // n) % th) * tw + (x // n) % tw) * 3
        return tuple(strip[i:i + 3])

    boxes = [tuple(v * n for v in BANNER)] + [(width - right * n, y * n, w * n, h * n) for right, y, w, h in BUTTONS]
    height = TITLE_HEIGHT * n

    def in_box(x, y):
        return any(bx <= x < bx + bw and by <= y < by + bh for bx, by, bw, bh in boxes)

    wrong = []
    for y in range(height):
        for x in range(width):
            if in_box(x, y):
                continue
            edge = x < n or x >= width - n or y < n or y >= height - n
            want = (0, 0, 0) if edge else strip_at(x, y)
            if seen(x, y) != want:
                wrong.append((x, y, seen(x, y), want))
    for x, y, got, want in wrong[:20]:
        print(f"  title-bar pixel {x},{y}: {got} instead of {want}")
    print(f"{len(wrong)} pixels of the bar outside its buttons differ from the strip and its outline")
    failed = bool(wrong)
    for bx, by, bw, bh in boxes:
        differs = sum(1 for y in range(by, by + bh) for x in range(bx, bx + bw)
                      if n <= y < height - n and seen(x, y) != strip_at(x, y))
        share = differs / (bw * bh)
        print(f"box {bx},{by} {bw}x{bh}: {share:.0%} of it shows something over the strip")
        failed = failed or share < 0.1
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
