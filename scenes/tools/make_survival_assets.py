#!/usr/bin/env python3
"""Draws the survival scene's inventory icons (axe, gem, first-aid kit, food) and the bar
symbols (heart, drumstick). Writes scenes/pictures/survival_*.png."""
from make_findit_assets import box, circle, draw, stroke

WOOD = (150, 95, 50, 255)
STEEL = (175, 185, 200, 255)
EDGE = (235, 240, 250, 255)
WHITE = (255, 255, 255, 255)


def main():
    draw("survival_axe.png", [(stroke([(0.25, 0.88), (0.62, 0.2)], 0.1), WOOD),
                              (stroke([(0.5, 0.18), (0.78, 0.32)], 0.2), STEEL),
                              (stroke([(0.79, 0.22), (0.74, 0.44)], 0.06), EDGE)])
    gem = lambda x, y: abs(x - 0.5) * 1.25 + abs(y - 0.55) <= 0.36 and y >= 0.3
    top = lambda x, y: 0.3 <= y <= 0.42 and abs(x - 0.5) <= 0.3 - (0.42 - y)
    draw("survival_gem.png", [(gem, (60, 200, 230, 255)), (top, (150, 240, 255, 255)),
                              (stroke([(0.38, 0.36), (0.5, 0.85)], 0.03), (40, 150, 190, 255)),
                              (stroke([(0.62, 0.36), (0.5, 0.85)], 0.03), (40, 150, 190, 255))])
    draw("survival_firstaid.png", [(box(0.12, 0.24, 0.88, 0.86), WHITE),
                                   (box(0.38, 0.12, 0.62, 0.26), (200, 200, 205, 255)),
                                   (box(0.43, 0.33, 0.57, 0.77), (220, 40, 45, 255)),
                                   (box(0.28, 0.48, 0.72, 0.62), (220, 40, 45, 255))])
    draw("survival_food.png", [(stroke([(0.3, 0.72), (0.16, 0.86)], 0.1), (245, 235, 215, 255)),
                               (circle(0.13, 0.84, 0.07), (245, 235, 215, 255)),
                               (circle(0.2, 0.92, 0.06), (245, 235, 215, 255)),
                               (circle(0.56, 0.44, 0.3), (185, 95, 40, 255)),
                               (circle(0.62, 0.38, 0.14), (215, 130, 60, 255))])
    heart = lambda x, y: ((x - 0.33) ** 2 + (y - 0.38) ** 2 <= 0.04 or
                          (x - 0.67) ** 2 + (y - 0.38) ** 2 <= 0.04 or
                          (y >= 0.4 and abs(x - 0.5) <= (0.9 - y) * 0.9))
    draw("survival_heart.png", [(heart, (230, 50, 60, 255))])
    draw("survival_drumstick.png", [(stroke([(0.3, 0.72), (0.16, 0.86)], 0.1), (245, 235, 215, 255)),
                                    (circle(0.56, 0.44, 0.3), (235, 150, 40, 255))])
    draw("survival_flame.png", [(circle(0.5, 0.62, 0.3), (255, 140, 30, 255)),
                                (lambda x, y: y >= 0.1 and abs(x - 0.5) <= (y - 0.1) * 0.6 and y < 0.62,
                                 (255, 140, 30, 255)),
                                (circle(0.5, 0.7, 0.16), (255, 230, 90, 255))])


if __name__ == "__main__":
    main()
