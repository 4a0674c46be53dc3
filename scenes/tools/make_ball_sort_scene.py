#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes scenes/3.json, the ball sort: a pole carrying a chute turns over four coloured
containers; the balls wait in a tube above it and drop onto the chute one at a time.

    python3 scenes/tools/make_ball_sort_scene.py
"""
import math

from cups_common import box, key_control, label, panel, rect, write_demo, write_scene

R = 3.95          # containers' distance from the pole
BALL = 0.6       # ball diameter
COLOURS = {
    "blue": (0.22, 0.47, 0.96, 1),
    "green": (0.25, 0.8, 0.36, 1),
    "red": (0.93, 0.26, 0.26, 1),
    "yellow": (0.98, 0.84, 0.2, 1),
}
# The containers' directions round the pole (y angle: 0 is +z, away from the camera).
ANGLES = {"blue": 0, "red": 90, "green": 180, "yellow": 270}
CHECK = {c: c + "_check" for c in COLOURS}
FIRST = 1.0      # seconds to the first drop
INTERVAL = 3.2   # seconds between drops
ORDER = ["blue", "red", "green", "yellow", "red", "blue", "yellow", "green"]


def container(colour):
    th = ANGLES[colour]
    rad = math.radians(th)
    c = COLOURS[colour]
    dark = [v * 0.7 for v in c[:3]] + [1]
    walls = []
    for i, (dx, dz, sx, sz) in enumerate(((0, -0.95, 2.05, 0.15), (0, 0.95, 2.05, 0.15),
                                          (-0.95, 0, 0.15, 2.05), (0.95, 0, 0.15, 2.05))):
        walls.append(box("wall_%d" % (i + 1), (dx, 0.5, dz), (sx, 0.8, sz), dark, tag="wall"))
    return {"name": "container_" + colour, "position": [R * math.sin(rad), 0, R * math.cos(rad)],
            "rotation": [0, th, 0],
            "components": [{"class": "BoxCollider", "size": [2, 0.2, 2]},
                           {"class": CHECK[colour], "yo": {"object": "Canvas/lost_colour"}}],
            "children": [box("floor", (0, 0, 0), (2, 0.2, 2), c, collider=False)] + walls + [
                box("gate", (0, 0.55, 0), (1.7, 0.3, 1.7), None, trigger=True, tag="trig"),
                box("stripe", (0, 0.92, -0.95), (2.05, 0.06, 0.17), (1, 1, 1, 1), collider=False)]}


def coin(name, pos):
    return {"name": name, "position": list(pos),
            "components": [{"class": "SphereCollider", "radius": 0.35, "trigger": True},
                           {"class": "coin_coll", "c": {"template": "coin_fx"}},
                           {"class": "Rotator", "speed": 200}],
            "children": [{"name": "face", "rotation": [90, 0, 0], "scale": [0.42, 0.04, 0.42],
                          "components": [{"class": "MeshRenderer", "mesh": "cylinder",
                                          "color": [1, 0.8, 0.15, 1]}]}]}


def ball(i, colour):
    return {"name": "ball_%d" % (i + 1), "tag": colour + "_balls",
            "position": [0, 6.2 + 0.68 * i, 0], "scale": [BALL, BALL, BALL],
            "components": [{"class": "MeshRenderer", "mesh": "sphere", "color": list(COLOURS[colour])},
                           {"class": "SphereCollider", "radius": 0.5, "friction": 0.4, "bounciness": 0.1},
                           {"class": "RigidBody", "mass": 0.2, "kinematic": True, "angular_drag": 0.3},
                           {"class": "ball_detect", "q": {"template": "bonus"}, "r": {"object": "Canvas/lost"},
                            "points": {"template": "points"}, "d": 1}]}


# The chute: a trough from over the pole's axis down to above the containers' near walls.
SLOPE = 30
chute = {"name": "chute", "position": [0, 3.7, 1.05], "rotation": [SLOPE, 0, 0], "children": [
    box("bed", (0, 0, 0), (0.9, 0.1, 2.9), (0.95, 0.95, 0.98, 1)),
    box("side_l", (-0.48, 0.22, 0), (0.08, 0.45, 2.9), (0.55, 0.6, 0.75, 1)),
    box("side_r", (0.48, 0.22, 0), (0.08, 0.45, 2.9), (0.55, 0.6, 0.75, 1)),
    box("back", (0, 0.22, -1.45), (0.9, 0.45, 0.08), (0.55, 0.6, 0.75, 1)),
    coin("coin_1", (0, 0.35, 0.1)), coin("coin_2", (0, 0.35, 0.9))]}

pole = {"name": "pole", "position": [0, 0, 0],
        "components": [{"class": "RigidBody", "kinematic": True},
                       {"class": "main_pole_rotate", "speed": 10},
                       {"class": "main_pole_touch"}],
        "children": [box("shaft", (0, 2.1, 0), (0.5, 2.1, 0.5), (0.85, 0.85, 0.9, 1), collider=False, mesh="cylinder"),
                     box("cap", (0, 4.25, 0), (0.9, 0.08, 0.9), (0.4, 0.45, 0.6, 1), collider=False, mesh="cylinder"),
                     chute]}

templates = {
    "points": {"name": "points", "components": [
        {"class": "TextLabel", "text": "+1", "size": 80, "color": [1, 1, 1, 1]},
        {"class": "text_spicy"}]},
    "bonus": {"name": "bonus", "components": [
        {"class": "ParticleEffect", "count": 26, "lifetime": 0.8, "speed": 3.5, "size": 0.22,
         "color": [1, 0.9, 0.3, 1], "end_color": [1, 0.5, 0.1, 0], "gravity": 0.1},
        {"class": "play_panel_des", "des_time": 1}],
        "children": [{"name": "text", "position": [0, 1.1, 0], "components": [
            {"class": "TextLabel", "text": "PERFECT!", "size": 70, "color": [1, 0.85, 0.2, 1]},
            {"class": "text_perfect", "speed": 0.6}]}]},
    "coin_fx": {"name": "coin_fx", "components": [
        {"class": "ParticleEffect", "count": 14, "lifetime": 0.5, "speed": 2.5, "size": 0.16,
         "color": [1, 0.85, 0.2, 1], "end_color": [1, 1, 0.6, 0]},
        {"class": "play_panel_des", "des_time": 0.6}]},
}

objects = [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 15.5, -10.8], "rotation": [53, 0, 0],
     "components": [{"class": "Camera", "field_of_view": 60, "background": [0.1, 0.12, 0.22, 1]}]},
    {"name": "light_table", "position": [0, -0.25, 0],
     "children": [box("base_%s" % c, (R * math.sin(math.radians(a)), 0, R * math.cos(math.radians(a))),
                      (2.6, 0.3, 2.6), (0.2, 0.23, 0.35, 1), collider=False, rot=(0, a, 0))
                  for c, a in ANGLES.items()]
                 + [box("hub", (0, 0, 0), (2.2, 0.3, 2.2), (0.2, 0.23, 0.35, 1), collider=False, mesh="cylinder")]},
    pole,
    {"name": "tube", "position": [0, 8.6, 0], "scale": [0.85, 3.1, 0.85],
     "components": [{"class": "MeshRenderer", "mesh": "cylinder", "color": [0.7, 0.85, 1, 0.22]}]},
    {"name": "drop_point", "position": [0, 5.0, 0]},
    {"name": "feeder", "components": [{"class": "ball_sort_feeder", "drop_point": {"object": "drop_point"},
                                       "balls": [{"object": "ball_%d" % (i + 1)} for i in range(len(ORDER))],
                                       "first": FIRST, "interval": INTERVAL}]},
    {"name": "counter", "components": [{"class": "detector1", "n": {"object": "Canvas/won"}}]},
]
objects += [container(c) for c in COLOURS]
objects += [ball(i, c) for i, c in enumerate(ORDER)]
for colour, th in ANGLES.items():
    rad = math.radians(th)
    objects.append(coin("coin_" + colour, (2.75 * math.sin(rad), 2.35, 2.75 * math.cos(rad))))

canvas = "Canvas"
objects.append({"name": canvas, "components": [{"class": "Canvas"}], "children": [
    label("title", "Turn the pole: each ball to its colour", 30, (0, 470), (680, 50), (0.85, 0.9, 1, 1)),
    {"name": "coins", "components": [rect((-130, -60), (220, 70), (1, 1)),
                                     {"class": "Image", "sprite": "rounded", "border": 24,
                                      "color": [0, 0, 0, 0.35]}],
     "children": [{"name": "icon", "components": [rect((-70, 0), (46, 46)),
                                                  {"class": "Image", "sprite": "circle", "color": [1, 0.8, 0.15, 1]}]},
                  {"name": "value", "components": [rect((25, 0), (140, 60)),
                                                   {"class": "TextLabel", "text": "2020", "size": 38,
                                                    "color": [1, 0.9, 0.5, 1]},
                                                   {"class": "coin_text"}]}]},
    key_control("turn_left", "Left", (-200, 110), (260, 170), "< TURN"),
    key_control("turn_right", "Right", (200, 110), (260, 170), "TURN >"),
    panel("won", canvas, "SORTED!", (1, 0.85, 0.25, 0.96), (0.3, 0.18, 0, 1)),
    panel("lost", canvas, "BALL LOST", (0.12, 0.14, 0.25, 1), (1, 1, 1, 1), next_button=False,
          sub="it fell off the table"),
    panel("lost_colour", canvas, "WRONG COLOUR", (0.55, 0.1, 0.12, 1), (1, 1, 1, 1), next_button=False,
          sub="a ball sits in the wrong cup"),
]})

write_scene("3", {"templates": templates, "objects": objects})

# Demos. The pole turns by 10 degrees a frame times the "Horizontal" axis, which moves 0.05 a
# frame towards the held key's side and back: holding a key for n frames turns the pole by
# about n * n / 2 degrees. Each turn is made in the quiet time before the next drop.
FPS = 60
CONTROL_X = {"Right": 360 + 200, "Left": 360 - 200}
CONTROL_Y = 110


def turned(n, sign):
    v, total, f = 0.0, 0.0, 0
    while True:
        target = sign if f < n else 0
        v = target if abs(target - v) <= 0.05 else v + 0.05 * (1 if target > v else -1)
        total += 10 * v
        f += 1
        if f >= n and v == 0:
            return total, f


def demo(order, skip=(), touch_from=99):
    lines, angle, target = [], 0.0, 0.0
    for k, colour in enumerate(order):
        if k == 0 or k in skip:
            continue
        delta = (ANGLES[colour] - target + 180) % 360 - 180
        target += delta
        want = target - angle
        sign = 1 if want > 0 else -1
        n = min(range(1, 40), key=lambda n: abs(turned(n, sign)[0] - want))
        angle += turned(n, sign)[0]
        drop = FIRST + k * INTERVAL
        f0 = round((drop - 1.2) * FPS)
        key = "Right" if sign > 0 else "Left"
        t0, t1 = (f0 - 0.5) / FPS, (f0 + n - 0.5) / FPS
        if k >= touch_from:
            lines.append("%.4f touch_down 0 %d %d   # ball %d (%s): hold %s on screen"
                         % (t0, CONTROL_X[key], CONTROL_Y, k + 1, colour, key))
            lines.append("%.4f touch_up 0 %d %d" % (t1, CONTROL_X[key], CONTROL_Y))
        else:
            lines.append("%.4f key_down %s   # ball %d (%s): turn to %g" % (t0, key, k + 1, colour, target % 360))
            lines.append("%.4f key_up %s" % (t1, key))
    return lines


END = FIRST + (len(ORDER) - 1) * INTERVAL + 3
write_demo("3", demo(ORDER, touch_from=1) + ["%.1f quit" % END],
           ["Ball sort by touch: the pole is turned under each ball in turn with the on-screen TURN",
            "controls so that it drops into its colour. Ends on the won panel with the pole spinning.",
            "Made by scenes/tools/make_ball_sort_scene.py."])
write_demo("3_keys", demo(ORDER) + ["%.1f quit" % END],
           ["Ball sort from the keyboard: the pole is turned under each ball in turn with the arrow",
            "keys. Made by scenes/tools/make_ball_sort_scene.py."])
write_demo("3_last_wrong", demo(ORDER, skip=(7,), touch_from=1) + ["%.1f quit" % END],
           ["Ball sort, lost: the last ball (green) is left to drop into the yellow container; it is",
            "counted at the gate, comes to rest in the wrong container and the lost panel shows, with",
            "no won panel before it. Made by scenes/tools/make_ball_sort_scene.py."])
write_demo("3_wrong_colour", demo(ORDER, skip=(1,)) + ["%.1f quit" % END],
           ["Ball sort, lost: the second ball (red) is left to drop into the blue container; when the",
            "eighth ball is counted the colour test finds it and the game freezes on the lost panel.",
            "Made by scenes/tools/make_ball_sort_scene.py."])
write_demo("3_fall", ["0.4917 key_down Right   # 9 frames: about 40 degrees, between two containers",
                      "0.6417 key_up Right", "5 quit"],
           ["Ball sort, lost: the pole is turned to face the gap between the blue and the red container,",
            "so the first ball falls off the table and its lost panel shows. Made by",
            "scenes/tools/make_ball_sort_scene.py."])
