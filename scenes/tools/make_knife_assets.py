#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Draws the knife run's pictures: the smile, the crack, the wow burst, the wooden target's
face, the paper target and the coin. Writes scenes/pictures/knife_*.png; standard library only, and a fixed
seed makes every run give the same files.

    python3 scenes/tools/make_knife_assets.py
"""

import math
import os
import random

import png

HERE = os.path.dirname(os.path.abspath(__file__))
PICTURES = os.path.join(os.path.dirname(HERE), "pictures")


def write(name, size, pixel):
    """pixel(u, v) -> (r, g, b, a) floats in 0..1, u and v in -1..1 with v up."""
    pixels = []
    for y in range(size):
        for x in range(size):
            u = (x + 0.5) / size * 2 - 1
            v = 1 - (y + 0.5) / size * 2
            pixels.append(tuple(int(round(max(0.0, min(1.0, c)) * 255)) for c in pixel(u, v)))
    png.write_png(os.path.join(PICTURES, name + ".png"), size, size, pixels)


def edge(d, width=0.02):
    """Coverage of a shape whose signed distance is d (negative inside)."""
    return max(0.0, min(1.0, 0.5 - d / width))


def over(top, bottom):
    a = top[3] + bottom[3] * (1 - top[3])
    if a <= 0:
        return (0, 0, 0, 0)
    return tuple((top[i] * top[3] + bottom[i] * bottom[3] * (1 - top[3])) / a for i in range(3)) + (a,)


def smile(u, v):
    r = math.hypot(u, v)
    face = (1.0, 0.82, 0.15, edge(r - 0.92))
    rim = (0.85, 0.5, 0.05, edge(abs(r - 0.9) - 0.035))
    c = over(rim, face)
    for ex in (-0.32, 0.32):
        eye = edge(math.hypot((u - ex) / 0.7, v - 0.28) - 0.13)
        c = over((0.25, 0.13, 0.05, eye), c)
    # The grin: a thick arc under the eyes, open mouth below.
    mouth_r = math.hypot(u, v + 0.05)
    grin = edge(abs(mouth_r - 0.52) - 0.06) if v < -0.05 else 0
    c = over((0.45, 0.12, 0.05, grin), c)
    return c


def target(u, v):
    """The wooden target's face: tree rings, painted bands and a red bullseye."""
    r = math.hypot(u, v)
    wobble = 0.015 * math.sin(7 * math.atan2(v, u))
    ring = 0.5 + 0.5 * math.sin((r + wobble) * 60)
    wood = (0.78 - 0.1 * ring, 0.55 - 0.08 * ring, 0.32 - 0.05 * ring, edge(r - 0.97))
    c = over((0.35, 0.2, 0.1, edge(abs(r - 0.95) - 0.04)), wood)
    for radius, colour in ((0.72, (0.95, 0.95, 0.9)), (0.5, (0.2, 0.45, 0.85)), (0.3, (0.95, 0.95, 0.9))):
        c = over(colour + (0.85 * edge(abs(r - radius) - 0.035),), c)
    c = over((0.9, 0.15, 0.12, edge(r - 0.16)), c)
    return c


def paper(u, v):
    """A paper target sheet: off-white with black rings and a red centre."""
    inside = edge(max(abs(u), abs(v)) - 0.96, 0.01)
    c = (0.97, 0.96, 0.9, inside)
    r = math.hypot(u, v)
    for radius in (0.85, 0.65, 0.45):
        c = over((0.1, 0.1, 0.1, 0.9 * edge(abs(r - radius) - 0.025)), c)
    c = over((0.88, 0.12, 0.1, edge(r - 0.25)), c)
    c = over((0.1, 0.1, 0.1, 0.7 * edge(min(abs(u), abs(v)) - 0.008) * edge(r - 0.95)), c)
    return c


def coin(u, v):
    r = math.hypot(u, v)
    c = (0.95, 0.72, 0.1, edge(r - 0.95))
    c = over((1.0, 0.88, 0.35, edge(r - 0.72)), c)
    c = over((0.75, 0.5, 0.05, edge(abs(r - 0.72) - 0.04)), c)
    # A raised "$"-like bar and a highlight.
    c = over((0.8, 0.52, 0.05, edge(max(abs(u) - 0.09, abs(v) - 0.42))), c)
    c = over((1, 1, 0.9, 0.6 * edge(math.hypot(u + 0.35, v - 0.4) - 0.12)), c)
    return c


def burst(u, v):
    """A sixteen-point starburst for the "wow" picture."""
    r = math.hypot(u, v)
    a = math.atan2(v, u)
    edge_r = 0.78 + 0.18 * math.cos(16 * a)
    c = (1.0, 0.55, 0.1, edge(r - edge_r))
    c = over((1.0, 0.88, 0.2, edge(r - (edge_r - 0.09))), c)
    c = over((1, 1, 0.8, 0.5 * edge(r - 0.45, 0.4)), c)
    return c


def make_crack():
    rng = random.Random(20)
    segments = []
    for arm in range(9):
        angle = arm / 9 * 2 * math.pi + rng.uniform(-0.2, 0.2)
        x, y, width = 0.0, 0.0, 0.06
        length = rng.uniform(0.55, 0.95)
        steps = 6
        for _ in range(steps):
            angle += rng.uniform(-0.45, 0.45)
            nx = x + math.cos(angle) * length / steps
            ny = y + math.sin(angle) * length / steps
            segments.append((x, y, nx, ny, width))
            if rng.random() < 0.3:
                ba = angle + rng.choice((-1, 1)) * rng.uniform(0.5, 1.0)
                segments.append((nx, ny, nx + math.cos(ba) * 0.15, ny + math.sin(ba) * 0.15, width * 0.6))
            x, y, width = nx, ny, width * 0.78

    def seg_dist(px, py, s):
        x0, y0, x1, y1, w = s
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((px - x0) * dx + (py - y0) * dy) / (dx * dx + dy * dy)))
        return math.hypot(px - x0 - t * dx, py - y0 - t * dy) - w / 2

    def pixel(u, v):
        d = min(seg_dist(u, v, s) for s in segments)
        d = min(d, math.hypot(u, v) - 0.1)
        return (0.12, 0.07, 0.03, edge(d, 0.015))

    return pixel


def main():
    os.makedirs(PICTURES, exist_ok=True)
    write("knife_smile", 128, smile)
    write("knife_target", 192, target)
    write("knife_paper", 128, paper)
    write("knife_coin", 96, coin)
    write("knife_crack", 160, make_crack())
    write("knife_wow", 160, burst)


if __name__ == "__main__":
    main()
