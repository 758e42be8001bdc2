#!/usr/bin/env python3
"""Compares one window captured at scale 1 with the same window at scale n.

Usage: scaled_compare.py ONE.ppm SCALED.ppm N ROOT_RGB VX VY VW VH

Outside the rectangle VX VY VW VH (a web view, which the engine draws at its
own scale) every pixel must come back as n x n device pixels of exactly its
colour. Everywhere, the desktop (ROOT_RGB, outside the window's shape) must
show at the same places. Prints what differs; exits 1 if anything does.
"""
import sys


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = []
    i = 0
    while len(fields) < 4:
        while data[i:i + 1].isspace():
            i += 1
        if data[i:i + 1] == b"#":
            i = data.index(b"\n", i)
            continue
        j = i
        while not data[j:j + 1].isspace():
            j += 1
        fields.append(data[i:j])
        i = j
    if fields[0] != b"P6" or fields[3] != b"255":
        raise SystemExit(path + ": not an 8-bit P6 image")
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[i + 1:]


def main(argv):
    one, scaled, n = argv[1], argv[2], int(argv[3])
    root = bytes(int(c) for c in argv[4].split(","))
    vx, vy, vw, vh = (int(v) for v in argv[5:9])
    w1, h1, p1 = read_ppm(one)
    w2, h2, p2 = read_ppm(scaled)
    if (w2, h2) != (w1 * n, h1 * n):
        print("sizes %dx%d and %dx%d are not 1:%d" % (w1, h1, w2, h2, n))
        return 1
    colour_faults = shape_faults = 0
    first = []
    for y in range(h1):
        for x in range(w1):
            c1 = p1[3 * (y * w1 + x):3 * (y * w1 + x) + 3]
            in_view = vx <= x < vx + vw and vy <= y < vy + vh
            for dy in range(n):
                row = (y * n + dy) * w2
                for dx in range(n):
                    at = 3 * (row + x * n + dx)
                    c2 = p2[at:at + 3]
                    if (c1 == root) != (c2 == root):
                        shape_faults += 1
                    elif not in_view and c1 != c2:
                        colour_faults += 1
                    else:
                        continue
                    if len(first) < 5:
                        first.append("(%d,%d) %s vs (%d,%d) %s" % (x, y, tuple(c1), x * n + dx, y * n + dy, tuple(c2)))
    if shape_faults or colour_faults:
        print("%d device pixels off the shape, %d of another colour; first: %s" %
              (shape_faults, colour_faults, "; ".join(first)))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
