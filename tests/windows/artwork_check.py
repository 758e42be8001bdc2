#!/usr/bin/env python3
"""Compares what the screen shows of the launcher with its artwork: inside the
mask the background bitmap, outside it the desktop; the caption buttons' boxes
must show their icons, so they are counted apart.

    artwork_check.py SCREEN.png ORIGIN_X ORIGIN_Y ROOT_RGB RES_DIR BOX...

BOX is "x,y,w,h" in window pixels; "skip:x,y,w,h" is a box not looked at
(the login view's, whatever its engine shows); "scale:n" says the artwork is
drawn at a whole factor n (each of its pixels n x n screen pixels, the boxes
given at factor 1). Prints the mismatches and
exits 1 when any pixel outside the boxes differs, or when a box shows only the
background.
ImageMagick's convert reads the pictures.
"""
import sys

from picture import pixels




def main(argv):
    screen_path, ox, oy, root, res = argv[1], int(argv[2]), int(argv[3]), argv[4], argv[5]
    args = [b for b in argv[6:] if not b.startswith("scale:")]
    n = next((int(b[6:]) for b in argv[6:] if b.startswith("scale:")), 1)
    boxes = [tuple(int(v) * n for v in b.split(",")) for b in args if not b.startswith("skip:")]
    skipped = [tuple(int(v) * n for v in b[5:].split(",")) for b in args if b.startswith("skip:")]
    root_rgb = tuple(int(v) for v in root.split(","))
    sw, sh, screen = pixels(screen_path)
    aw, ah, art = pixels(f"{res}/129.bmp")
    mw, mh, mask = pixels(f"{res}/184.bmp")
    assert (aw, ah) == (mw, mh), "the mask lines up with the background"

    def at(data, width, x, y):
        i = (y * width + x) * 3
        return tuple(data[i:i + 3])

    def in_box(x, y, among):
        return any(bx <= x < bx + bw and by <= y < by + bh for bx, by, bw, bh in among)

    wrong = []
    box_differs = [0] * len(boxes)
    for y in range(ah * n):
        for x in range(aw * n):
            sx, sy = ox + x, oy + y
            if not (0 <= sx < sw and 0 <= sy < sh):
                wrong.append((x, y, "off the screen"))
                continue
            seen = at(screen, sw, sx, sy)
            inside = at(mask, mw, x // n, y // n) != (0, 0, 0)
            if in_box(x, y, skipped):
                continue
            if in_box(x, y, boxes):
                for i, (bx, by, bw, bh) in enumerate(boxes):
                    if bx <= x < bx + bw and by <= y < by + bh and seen != at(art, aw, x // n, y // n):
                        box_differs[i] += 1
                continue
            want = at(art, aw, x // n, y // n) if inside else root_rgb
            if seen != want:
                wrong.append((x, y, f"{seen} instead of {want} ({'artwork' if inside else 'desktop'})"))
    for x, y, what in wrong[:20]:
        print(f"  window pixel {x},{y}: {what}")
    print(f"{len(wrong)} of {aw * ah * n * n} pixels differ from the artwork and the desktop behind it")
    failed = bool(wrong)
    for (bx, by, bw, bh), differs in zip(boxes, box_differs):
        share = differs / (bw * bh)
        print(f"box {bx},{by} {bw}x{bh}: {share:.0%} of it shows something over the background")
        failed = failed or share < 0.2
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
