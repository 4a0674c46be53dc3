#!/usr/bin/env python3
"""Draws the find-it pictures: the found tick, the inventory icons the rising markers show
(gun and torch) and the three item icons of the found bar. Writes scenes/pictures/findit_*.png."""
import math
import os

from png import write_png

HERE = os.path.dirname(os.path.abspath(__file__))
PICTURES = os.path.join(HERE, "..", "pictures")
SIZE = 96
SS = 3  # samples per pixel along each axis


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy or 1)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r0, r1):
    return lambda x, y: r0 * r0 <= (x - cx) ** 2 + (y - cy) ** 2 <= r1 * r1


def box(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def stroke(points, width):
    def inside(x, y):
        return any(seg_dist(x, y, *points[i], *points[i + 1]) <= width / 2 for i in range(len(points) - 1))
    return inside


def draw(name, layers):
    """layers: (shape, rgba) painted in order; coordinates 0..1, y down."""
    pixels = []
    for py in range(SIZE):
        for px in range(SIZE):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SS):
                for sx in range(SS):
                    x = (px + (sx + 0.5) / SS) / SIZE
                    y = (py + (sy + 0.5) / SS) / SIZE
                    col = (0, 0, 0, 0)
                    for shape, c in layers:
                        if shape(x, y):
                            col = c
                    a = col[3] / 255
                    acc[0] += col[0] * a
                    acc[1] += col[1] * a
                    acc[2] += col[2] * a
                    acc[3] += a
            n = SS * SS
            a = acc[3] / n
            if a > 0:
                pixels.append((round(acc[0] / n / a), round(acc[1] / n / a), round(acc[2] / n / a), round(a * 255)))
            else:
                pixels.append((0, 0, 0, 0))
    write_png(os.path.join(PICTURES, name), SIZE, SIZE, pixels)
    print("wrote", name)


WHITE = (255, 255, 255, 255)
DARK = (40, 36, 50, 255)


def main():
    draw("findit_tick.png", [(circle(0.5, 0.5, 0.46), (40, 170, 80, 255)),
                             (stroke([(0.27, 0.52), (0.44, 0.69), (0.74, 0.33)], 0.12), WHITE)])
    gun = [(box(0.12, 0.32, 0.82, 0.48), (90, 96, 110, 255)),  # barrel
           (box(0.72, 0.27, 0.86, 0.36), (90, 96, 110, 255)),  # sight
           (stroke([(0.3, 0.45), (0.22, 0.8)], 0.16), (150, 90, 50, 255)),  # grip
           (ring(0.42, 0.56, 0.06, 0.1), (70, 72, 84, 255)),  # trigger guard
           (box(0.08, 0.35, 0.13, 0.45), DARK)]
    draw("findit_ui_gun.png", [(circle(0.5, 0.5, 0.48), (255, 236, 170, 255))] + gun)
    torch = [(stroke([(0.3, 0.8), (0.58, 0.42)], 0.16), (200, 60, 50, 255)),
             (stroke([(0.56, 0.45), (0.66, 0.31)], 0.26), (120, 120, 130, 255)),
             (circle(0.7, 0.25, 0.1), (255, 240, 120, 255)),
             (stroke([(0.78, 0.16), (0.9, 0.05)], 0.05), (255, 220, 90, 255)),
             (stroke([(0.82, 0.27), (0.95, 0.24)], 0.05), (255, 220, 90, 255)),
             (stroke([(0.66, 0.12), (0.66, 0.0)], 0.05), (255, 220, 90, 255))]
    draw("findit_ui_torch.png", [(circle(0.5, 0.5, 0.48), (200, 230, 255, 255))] + torch)
    guitar = [(stroke([(0.5, 0.1), (0.5, 0.5)], 0.08), (120, 70, 40, 255)),
              (box(0.44, 0.04, 0.56, 0.14), (80, 45, 25, 255)),
              (circle(0.5, 0.58, 0.17), (230, 130, 50, 255)),
              (circle(0.5, 0.76, 0.21), (230, 130, 50, 255)),
              (circle(0.5, 0.66, 0.06), DARK),
              (box(0.42, 0.82, 0.58, 0.86), DARK)]
    draw("findit_guitar.png", guitar)
    draw("findit_gun.png", gun)
    angles = [i * 2 * math.pi / 5 - math.pi / 2 for i in range(5)]
    seams = [(stroke([(0.5 + 0.12 * math.cos(a), 0.5 + 0.12 * math.sin(a)),
                      (0.5 + 0.3 * math.cos(a), 0.5 + 0.3 * math.sin(a))], 0.03), DARK) for a in angles]
    patches = seams + [(circle(0.5 + 0.36 * math.cos(a), 0.5 + 0.36 * math.sin(a), 0.07), DARK) for a in angles]
    draw("findit_football.png", [(circle(0.5, 0.5, 0.44), DARK), (circle(0.5, 0.5, 0.41), WHITE),
                                 (circle(0.5, 0.5, 0.11), DARK)] + patches)
    draw("findit_hint.png", [(ring(0.5, 0.5, 0.38, 0.47), (255, 240, 90, 235)),
                             (ring(0.5, 0.5, 0.3, 0.33), (255, 255, 255, 160))])


if __name__ == "__main__":
    main()
