#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Draws the pictures of the showcase scenes "panels" and "character_view", and the start
# screen button every scene carries, into scenes/pictures/. Standard library only; run from
# anywhere:
#     python3 ui/tools/make_pictures.py
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scenes", "tools"))
from png import write_png  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scenes", "pictures")
SAMPLES = 3  # per axis, for smooth edges


def render(name, size, shade):
    """shade(u, v) -> (r, g, b, a) floats 0..1 or None, u and v in -1..1, v up."""
    w = h = size
    pixels = []
    for y in range(h):
        for x in range(w):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    u = ((x + (sx + 0.5) / SAMPLES) / w) * 2 - 1
                    v = 1 - ((y + (sy + 0.5) / SAMPLES) / h) * 2
                    c = shade(u, v)
                    if c is None:
                        continue
                    # Premultiplied accumulation keeps edges from darkening.
                    acc[0] += c[0] * c[3]
                    acc[1] += c[1] * c[3]
                    acc[2] += c[2] * c[3]
                    acc[3] += c[3]
            n = SAMPLES * SAMPLES
            a = acc[3] / n
            rgb = [acc[i] / acc[3] if acc[3] > 0 else 0 for i in range(3)]
            pixels.append(tuple(int(round(max(0, min(1, c)) * 255)) for c in rgb + [a]))
    write_png(os.path.join(OUT, name + ".png"), w, h, pixels)


def rays(u, v):
    # A sunburst of 12 soft rays fading to the rim.
    r = math.hypot(u, v)
    if r > 1:
        return None
    wedge = (math.atan2(v, u) / (2 * math.pi) * 12) % 1
    fade = 1 - r
    if wedge < 0.5:
        return (1.0, 0.86, 0.35, 0.55 * fade + 0.1)
    return (1.0, 0.6, 0.2, 0.25 * fade)


def star(points, inner, colour, glow):
    def shade(u, v):
        r = math.hypot(u, v)
        a = math.atan2(v, u) - math.pi / 2
        seg = (a / (2 * math.pi) * points) % 1
        # Distance of the star's edge along this direction, from the tip (1) to the notch.
        edge = inner + (0.92 - inner) * abs(1 - 2 * seg) ** 1.6
        if r <= edge:
            k = 0.75 + 0.25 * (1 - r / edge)
            return (colour[0] * k + 0.25 * (1 - k), colour[1] * k, colour[2] * k, 1.0)
        if r <= 1:
            return (glow[0], glow[1], glow[2], 0.45 * (1 - r) ** 1.5)
        return None

    return shade


def warning(u, v):
    # A rounded yellow triangle with a black rim and an exclamation mark.
    def inside(u, v, grow):
        # Triangle with its tip at the top, sides at 60 degrees.
        return v >= -0.78 - grow and v <= 0.9 + grow - math.sqrt(3) * abs(u) * 0.98

    if not inside(u, v, 0.0):
        return None
    if not inside(u, v, -0.12):
        return (0.08, 0.08, 0.08, 1.0)
    bar = abs(u) < 0.075 and -0.18 < v < 0.42
    dot = math.hypot(u, v + 0.43) < 0.1
    if bar or dot:
        return (0.08, 0.08, 0.08, 1.0)
    return (1.0, 0.8, 0.1, 1.0)


def stripes(u, v):
    # Diagonal stripes in two blues, for a panel's theme background.
    band = ((u + v) * 4) % 1
    if band < 0.5:
        return (0.22, 0.36, 0.78, 1.0)
    return (0.28, 0.45, 0.88, 1.0)


def arrow(direction):
    def shade(u, v):
        x = u * direction
        head = x > -0.05 and abs(v) < 0.8 * (0.85 - x) / 0.9 and x < 0.85
        shaft = -0.8 < x <= 0.0 and abs(v) < 0.25
        if head or shaft:
            return (1.0, 1.0, 1.0, 1.0)
        return None

    return shade


def home(u, v):
    # A white house: a roof over a square body with a door cut out, for the button back to
    # the start screen.
    roof = -0.02 <= v <= 0.8 - 0.95 * abs(u) and abs(u) <= 0.86
    body = -0.75 <= v < 0.05 and abs(u) <= 0.56
    door = abs(u) <= 0.16 and v < -0.28
    chimney = 0.34 <= u <= 0.52 and 0.2 <= v <= 0.68
    if (roof or body or chimney) and not door:
        return (1.0, 1.0, 1.0, 1.0)
    return None


def main():
    os.makedirs(OUT, exist_ok=True)
    render("ui_rays", 256, rays)
    render("ui_star_1", 96, star(5, 0.42, (1.0, 0.85, 0.2), (1.0, 0.9, 0.4)))
    render("ui_star_2", 96, star(5, 0.42, (1.0, 0.45, 0.2), (1.0, 0.6, 0.3)))
    render("ui_star_3", 96, star(5, 0.42, (0.95, 0.95, 1.0), (0.7, 0.8, 1.0)))
    render("ui_warning", 128, warning)
    render("ui_stripes", 64, stripes)
    render("ui_arrow_left", 64, arrow(-1))
    render("ui_arrow_right", 64, arrow(1))
    render("ui_home", 64, home)


if __name__ == "__main__":
    main()
