#!/usr/bin/env python3
"""Shrinks a PNG to a thumbnail by averaging boxes of pixels (standard library only).
    thumbnail.py IN.png OUT.png [WIDTH HEIGHT]   (144 x 256 by default)"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png import read_png, write_png  # noqa: E402


def box_downscale(w, h, pixels, tw, th):
    """Each output pixel is the mean of the source pixels its box covers (at least one)."""
    if tw > w or th > h:
        raise ValueError(f"cannot enlarge {w}x{h} to {tw}x{th}")
    xs = [(x * w // tw, max(x * w // tw + 1, (x + 1) * w // tw)) for x in range(tw)]
    out = []
    for ty in range(th):
        y0, y1 = ty * h // th, max(ty * h // th + 1, (ty + 1) * h // th)
        for x0, x1 in xs:
            s = [0, 0, 0, 0]
            for y in range(y0, y1):
                row = y * w
                for p in pixels[row + x0:row + x1]:
                    s[0] += p[0]
                    s[1] += p[1]
                    s[2] += p[2]
                    s[3] += p[3]
            n = (y1 - y0) * (x1 - x0)
            out.append(tuple((c + n // 2) // n for c in s))
    return out


def main(argv):
    if len(argv) not in (3, 5):
        print(__doc__, file=sys.stderr)
        return 2
    tw, th = (int(argv[3]), int(argv[4])) if len(argv) == 5 else (144, 256)
    w, h, pixels = read_png(argv[1])
    os.makedirs(os.path.dirname(os.path.abspath(argv[2])), exist_ok=True)
    write_png(argv[2], tw, th, box_downscale(w, h, pixels, tw, th))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
