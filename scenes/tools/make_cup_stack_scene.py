#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes scenes/16.json, the staged cup stacking: a pyramid of 28 cups built row by row. Each
row's cups wait on a tray above their places; holding the row's key slides the tray out to the
left, so the cups drop one by one onto the row below and are caught by its slots.

    python3 scenes/tools/make_cup_stack_scene.py

Heights: rows are H apart; a cup's collider is shorter than the cup (COLL_H), so a waiting cup
clears the tray above it, and the tray clears the caught cups under it. A falling cup is caught
(made kinematic) by the first slot trigger it enters; every cup falls the same height from rest,
so SINK, how far past the slot's top a cup gets in the step it is caught, is the same for all
of them and the slots are raised by it.
"""
from cups_common import box, cup_look as plain_cup, key_control, label, panel, rect, write_scene

H = 1.0        # row spacing and cup height
COLL_H = 0.8   # collider height, from the cup's bottom
COLL_W = 0.56  # collider width
S = 0.82       # spacing of the cups in a row
TRAY_T = 0.06  # tray thickness
TRAY_Y = 0.84  # tray bottom above its row's floor (clears the caught cups' colliders)
SINK = 0.252  # measured: how far below a slot's top a falling cup is caught
ROWS = [7, 6, 5, 4, 3, 2, 1]
KEYS = ["R", "Q", "W", "E", "A", "D", "S"]
STAGES = ["move_cup_towards", "move_cup_towards_red1", "move_cup_towards_red2", "move_cup_towards_blue2",
          "move_cup_towards_yellow1", "move_cup_towards_yellow2", "move_cup_towards_yellow3"]
COLOURS = [(0.93, 0.25, 0.27, 1), (0.97, 0.42, 0.36, 1), (0.85, 0.18, 0.35, 1), (0.25, 0.5, 0.95, 1),
           (0.99, 0.82, 0.2, 1), (0.98, 0.7, 0.15, 1), (1, 0.9, 0.45, 1)]
MOVE = 3.0     # tray speed, units per second


def xs(r):
    n = ROWS[r]
    return [(i - (n - 1) / 2) * S for i in range(n)]


def cup_look(colour):
    return plain_cup(colour, H, upside_down=True)


def row_y(r):
    return r * H  # a row's floor (the cups' bottoms)


objects = [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 3.9, -14], "rotation": [4, 0, 0],
     "components": [{"class": "Camera", "field_of_view": 60, "background": [0.96, 0.9, 0.8, 1]},
                    {"class": "cam_sort", "p": {"object": "table"}}]},
    box("table", (0, -0.3, 0), (9, 0.6, 3), (0.55, 0.36, 0.22, 1), collider=False),
    box("wall", (0, 3, 2.5), (30, 24, 0.2), (0.9, 0.82, 0.7, 1), collider=False),
]

# The rows: slot triggers under each cup place, in a row object the caught cups join.
for r, n in enumerate(ROWS):
    slots = [box("slot_%d" % (i + 1), (x, row_y(r) + SINK - 0.1, 0), (0.16, 0.2, 0.5), None, trigger=True,
                 tag="cup_bottom_touch") for i, x in enumerate(xs(r))]
    objects.append({"name": "row_%d" % (r + 1), "children": slots})

# The trays (the stage sliders), their target points and their cups.
for r, n in enumerate(ROWS):
    length = (n - 1) * S + 1.2
    tray_y = row_y(r) + TRAY_Y + TRAY_T / 2
    points = []
    for j, x in enumerate(reversed(xs(r))):
        # The tray's right end just past the cup's collider: that cup drops, the next stays.
        points.append({"name": "point_%d" % (j + 1), "position": [x - COLL_W / 2 - 0.06 - length / 2, tray_y, 0]})
    objects.append({"name": "points_%d" % (r + 1), "children": points})
    stage = {"class": STAGES[r], "move": MOVE,
             "cup_pointz": [{"object": "points_%d/point_%d" % (r + 1, j + 1)} for j in range(n)]}
    if r == 0:
        stage["per_t"] = {"object": "Canvas/row_done"}
    c = COLOURS[r]
    objects.append({"name": "tray_%d" % (r + 1), "position": [0, tray_y, 0], "components": [stage],
                    "children": [{"name": "plank", "scale": [length, TRAY_T, 0.9], "components": [
                                     {"class": "MeshRenderer", "mesh": "box", "color": [0.35 + v * 0.5 for v in c[:3]] + [1]},
                                     {"class": "BoxCollider", "friction": 0}]},
                                 box("handle", (-length / 2 - 0.12, 0, 0), (0.24, 0.2, 0.5), (0.25, 0.25, 0.3, 1),
                                     collider=False),
                                 {"name": "key", "position": [-length / 2 - 0.12, 0.25, -0.3], "components": [
                                     {"class": "TextLabel", "text": KEYS[r], "size": 34, "color": [0.15, 0.15, 0.2, 1]}]}]})
    for i, x in enumerate(xs(r)):
        bottom = tray_y + TRAY_T / 2
        objects.append({"name": "cup_%d_%d" % (r + 1, i + 1), "position": [x, bottom + H / 2, 0],
                        "components": [{"class": "BoxCollider", "size": [COLL_W, COLL_H, 0.6],
                                        "center": [0, -H / 2 + COLL_H / 2, 0], "friction": 0.5},
                                       {"class": "RigidBody", "mass": 0.3, "freeze_rotation_x": True,
                                        "freeze_rotation_y": True, "freeze_rotation_z": True,
                                        "freeze_position_z": True},
                                       {"class": "cup_bottom_touch"}],
                        "children": cup_look(c)})

# The hand marker and its seven places, left of each row (the last above the top cup).
marks = []
for r in range(1, 7):
    marks.append({"name": "mark_%d" % (r + 1), "position": [xs(r)[0] - 1.1, row_y(r), -0.8]})
marks.append({"name": "top", "position": [0, row_y(7) + 0.3, -0.8]})
objects.append({"name": "marks", "children": marks})
skin = [0.98, 0.8, 0.65, 1]
objects.append({"name": "hand", "position": [xs(0)[0] - 1.1, row_y(0) + 1, -0.8],
                "components": [{"class": "hand_movement", "move": 4,
                                "r1": {"object": "marks/mark_2"}, "r2": {"object": "marks/mark_3"},
                                "b2": {"object": "marks/mark_4"}, "y1": {"object": "marks/mark_5"},
                                "y2": {"object": "marks/mark_6"}, "y3": {"object": "marks/mark_7"},
                                "last_pos": {"object": "marks/top"},
                                "splash": {"object": "splash"}, "awesome_next": {"object": "Canvas/won"}}],
                "children": [
                    {"name": "palm", "scale": [0.42, 0.34, 0.2],
                     "components": [{"class": "MeshRenderer", "mesh": "sphere", "color": skin}]},
                    {"name": "finger", "position": [0.32, -0.08, 0], "rotation": [0, 0, 90], "scale": [0.11, 0.2, 0.11],
                     "components": [{"class": "MeshRenderer", "mesh": "capsule", "color": skin}]},
                    {"name": "thumb", "position": [0.06, 0.17, 0], "rotation": [0, 0, 40], "scale": [0.09, 0.12, 0.09],
                     "components": [{"class": "MeshRenderer", "mesh": "capsule", "color": skin}]},
                    {"name": "cuff", "position": [-0.26, 0, 0], "rotation": [0, 0, 90], "scale": [0.3, 0.08, 0.3],
                     "components": [{"class": "MeshRenderer", "mesh": "cylinder", "color": [0.2, 0.45, 0.85, 1]}]}]})
objects.append({"name": "splash", "active": False, "position": [0, row_y(7) + 0.5, -0.5],
                "components": [{"class": "ParticleEffect", "count": 60, "lifetime": 1.6, "speed": 6, "size": 0.25,
                                "color": [1, 0.85, 0.2, 1], "end_color": [0.95, 0.3, 0.4, 0], "gravity": 0.04,
                                "loop": True, "interval": 0.8}]})

# The one-stage variant: a blue cup on the right slides onto its red spot while Z is held.
objects.append({"name": "spot", "position": [3.55, 0.03, -0.6], "scale": [0.8, 0.03, 0.8],
                "components": [{"class": "MeshRenderer", "mesh": "cylinder", "color": [0.85, 0.2, 0.2, 1]}]})
objects.append({"name": "blue_cup", "position": [4.3, 0.33, -0.6], "scale": [0.6, 0.6, 0.6],
                "components": [{"class": "move_blue_on_red", "move": 1,
                                "pointzzzz": {"object": "spot"}, "restart_panel": {"object": "Canvas/restart_panel"}}],
                "children": cup_look(COLOURS[3])})

canvas = "Canvas"
controls = []
for r, key in enumerate(KEYS):
    c = COLOURS[r]
    controls.append(key_control("key_%s" % key, key, (-300 + r * 100, 100), (92, 150),
                                key, color=[c[0], c[1], c[2], 0.85], text_size=44))
# The blue cup's Z, over S; and P, which asks to start over, so a finger that has taken a row
# too early (its cups spent, the pyramid short of 28) has a way on.
c = COLOURS[3]
controls.append(key_control("key_Z", "Z", (300, 250), (92, 100), "Z", color=[c[0], c[1], c[2], 0.85],
                            text_size=44))
controls.append(key_control("start_over", "P", (-110, -250), (190, 70), "START OVER", anchor=(1, 1),
                            color=(0.25, 0.2, 0.15, 0.75), text_size=28))
objects.append({"name": canvas, "components": [{"class": "Canvas"}], "children": [
    label("title", "Hold each row's key to drop its cups", 32, (0, 560), (680, 60), (0.3, 0.2, 0.1, 1)),
    label("hint", "rows, bottom to top: R Q W E A D S", 26, (0, 515), (680, 50), (0.45, 0.35, 0.25, 1)),
    {"name": "row_done", "active": False, "components": [rect((0, 300), (440, 90)),
                                                         {"class": "Image", "sprite": "rounded", "border": 24,
                                                          "color": [0.2, 0.7, 0.35, 0.9]},
                                                         {"class": "play_panel_des", "des_time": 1.2}],
     "children": [label("label", "First row done!", 40, rsize=(420, 80))]},
    *controls,
    panel("won", canvas, "AWESOME!", (1, 0.86, 0.3, 0.96), (0.35, 0.2, 0, 1), sub="28 cups stacked", pos=(0, -250)),
    panel("restart_panel", canvas, "START OVER?", (0.15, 0.15, 0.22, 0.95), (1, 1, 1, 1), next_button=False,
          pos=(0, -250)),
]})


def fix_next(o):
    """The won panel's next button goes on past "16" with the long chain's button."""
    for c in o.get("components", []):
        if c["class"] == "next_tap_jump_level":
            c["class"] = "helix_stack_next_level"
        if c["class"] == "Button":
            for b in c["on_click"]:
                if b["target"]["component"] == "next_tap_jump_level":
                    b["target"]["component"] = "helix_stack_next_level"
    for ch in o.get("children", []):
        fix_next(ch)


fix_next(objects[-1])
# P is the game's own key here: it shows the restart panel.
write_scene("16", {"objects": objects, "pause_key": "game"})
