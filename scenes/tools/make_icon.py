#!/usr/bin/env python3
"""Draws the game's icon (app/data/onescreen.png, 256x256): a phone-shaped screen holding a
planet in its ring, in the colours of the start screen."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import png  # noqa: E402

N = 256


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(len(a)))


def pixel(x, y):
    cx, cy = x + 0.5 - N / 2, y + 0.5 - N / 2
    # Rounded phone body.
    hw, hh, r = 78, 118, 26
    qx, qy = max(abs(cx) - (hw - r), 0), max(abs(cy) - (hh - r), 0)
    body = math.hypot(qx, qy) - r
    if body > 1:
        return (0, 0, 0, 0)
    edge = min(1.0, max(0.0, 1 - body))
    screen = abs(cx) < hw - 10 and abs(cy) < hh - 18
    if not screen:
        return (36, 40, 56, int(255 * edge))
    # Sky gradient on the screen.
    sky = mix((40, 70, 150), (120, 190, 255), (cy + hh) / (2 * hh))
    d = math.hypot(cx, cy + 8)
    ring = abs(d - 52)
    if d < 34:  # planet with a lit side
        t = max(0.0, min(1.0, (cx + cy) / 60 + 0.5))
        return mix((60, 170, 90), (20, 90, 60), t) + (255,)
    if ring < 5:
        return (250, 200, 60, 255)
    if abs(cx - 40) < 7 and abs(cy + 60) < 7:  # an incoming enemy
        return (230, 70, 70, 255)
    return sky + (255,)


def main():
    pixels = [pixel(x, N - 1 - y) for y in range(N) for x in range(N)]
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "app", "data",
                       "onescreen.png")
    png.write_png(out, N, N, pixels)


if __name__ == "__main__":
    main()
