#!/usr/bin/env python3
"""Writes scenes/hold_to_run.json, the hold-to-run course: six course points towards a
watcher who looks round once PLAY is pressed, a progress bar, a warning sign that pops up and
shrinks away at the third point, and the last panel at the sixth."""
from vehicle_kit import box, mesh, ref, rect, label, won_panel, write_scene
from scene_kit import key_pad

SKIN = [0.96, 0.78, 0.62, 1]
RUNNER = [0.1, 0.7, 0.55, 1]
WATCHER = [0.55, 0.2, 0.7, 1]
# The course weaves a little: the camera is 2 behind the runner, so a wide weave would take the
# runner out of the picture.
POINTS = [(0.3, 5), (-0.3, 10), (0.25, 15), (-0.25, 20), (0.15, 25), (0, 30)]
# The camera keeps its height and pitch (it follows along z only): low and nearly level, so the
# watcher far down the course stands in view above the runner from the start.
CAM_Y, CAM_PITCH, CAM_FOV = 2.9, 18, 78
WATCHER_Z = 36


def rot(path, keys):
    return {"path": path, "property": "rotation", "ease": "in_out_sine",
            "keys": [[t, list(v)] for t, v in keys]}


def person(shirt, name):
    """A figure whose origin is at its feet, facing +z; legs and arms hang from pivots."""
    def limb(pname, x, y, length, width, color):
        return {"name": pname, "position": [x, y, 0], "children": [
            mesh("part", "box", (0, -length / 2, 0), (width, length, width + 0.02), color)]}
    return [
        mesh("body", "capsule", (0, 1.15, 0), (0.46, 0.38, 0.3), shirt),
        mesh("head", "sphere", (0, 1.68, 0), (0.32, 0.34, 0.32), SKIN),
        mesh("hair", "sphere", (0, 1.75, -0.03), (0.34, 0.22, 0.34), [0.25, 0.15, 0.05, 1]),
        mesh("eye_l", "sphere", (-0.07, 1.7, 0.15), (0.05, 0.05, 0.03), [0.05, 0.05, 0.05, 1]),
        mesh("eye_r", "sphere", (0.07, 1.7, 0.15), (0.05, 0.05, 0.03), [0.05, 0.05, 0.05, 1]),
        limb("left_leg", -0.12, 0.85, 0.85, 0.16, [0.15, 0.15, 0.25, 1]),
        limb("right_leg", 0.12, 0.85, 0.85, 0.16, [0.15, 0.15, 0.25, 1]),
        limb("left_arm", -0.3, 1.42, 0.6, 0.11, shirt),
        limb("right_arm", 0.3, 1.42, 0.6, 0.11, shirt),
    ]


def swing(length, legs, arms):
    def pair(left, right, deg):
        return [rot(left, [(0, (deg, 0, 0)), (length / 2, (-deg, 0, 0)), (length, (deg, 0, 0))]),
                rot(right, [(0, (-deg, 0, 0)), (length / 2, (deg, 0, 0)), (length, (-deg, 0, 0))])]
    return pair("left_leg", "right_leg", legs) + pair("right_arm", "left_arm", arms)


controllers = {"runner": {
    "parameters": {"run": "bool"},
    "clips": {"stand": {"length": 1, "curves": swing(1, 0, 3)},
              "run": {"length": 0.5, "curves": swing(0.5, 40, 45)}},
    "layers": [{"name": "Base Layer", "default": "Stand",
                "states": [{"name": "Stand", "clip": "stand", "loop": True},
                           {"name": "Run", "clip": "run", "loop": True}],
                "transitions": [{"from": "Stand", "to": "Run", "when": ["run"], "duration": 0.1},
                                {"from": "Run", "to": "Stand", "when": ["!run"], "duration": 0.05}]}]}}

objects = [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, CAM_Y, -2], "rotation": [CAM_PITCH, 0, 0],
     "components": [{"class": "Camera", "field_of_view": CAM_FOV, "background": [0.98, 0.85, 0.6, 1]},
                    {"class": "inf_cam", "player": ref("runner")}]},
    box("ground", (0, -0.5, 20), (14, 1, 60), [0.85, 0.72, 0.5, 1]),
    mesh("track", "box", (0, 0.01, 18), (3.2, 0.02, 40), [0.75, 0.3, 0.25, 1]),
    mesh("finish_line", "box", (0, 0.03, POINTS[-1][1]), (3.2, 0.02, 0.4), [1, 1, 1, 1]),
    {"name": "runner", "position": [0, 0, 0], "components": [
        {"class": "CapsuleCollider", "radius": 0.3, "height": 1.8, "center": [0, 0.9, 0]},
        {"class": "RigidBody", "kinematic": True},
        {"class": "AnimationController", "controller": "runner"},
        {"class": "inf_move", "duel_point": [ref("point_%d" % i) for i in range(6)], "move": 3,
         "RotationSpeed": 6, "w": ref("Canvas/halfway"), "last_panel": ref("Canvas/won_panel")}],
     "children": person(RUNNER, "runner")},
    {"name": "watcher", "position": [0, 0, WATCHER_Z], "rotation": [0, 180, 0], "scale": [2.4, 2.4, 2.4],
     "components": [{"class": "inf_enemy", "player_ball": [ref("look_%d" % i) for i in range(4)],
                     "back_point": ref("back_point"), "RotationSpeed": 2}],
     "children": person(WATCHER, "watcher")},
    {"name": "back_point", "position": [0, 0, WATCHER_Z + 10]},
]
# Lookout points round the watcher: towards the runner's side, both flanks, then the far side.
for i, (x, z) in enumerate([(-6, WATCHER_Z - 6), (6, WATCHER_Z - 4), (-7, WATCHER_Z + 2), (0, WATCHER_Z - 10)]):
    objects.append({"name": "look_%d" % i, "position": [x, 0, z]})
for i, (x, z) in enumerate(POINTS):
    objects.append({"name": "point_%d" % i, "position": [x, 0, z]})
    objects.append({"name": "trig_%d" % i, "tag": "duel_trig", "position": [x, 1, z],
                    "components": [{"class": "BoxCollider", "size": [1.2, 2, 0.6], "trigger": True}],
                    "children": [mesh("cone_l", "cylinder", (-0.9, -0.7, 0), (0.25, 0.3, 0.25), [1, 0.5, 0.1, 1]),
                                 mesh("cone_r", "cylinder", (0.9, -0.7, 0), (0.25, 0.3, 0.25), [1, 0.5, 0.1, 1])]})
# Palm-less posts along the sides, for a sense of speed.
for i, z in enumerate(range(0, 44, 4)):
    for side in (-1, 1):
        objects.append(mesh("post_%s_%d" % ("l" if side < 0 else "r", i), "box", (side * 2.2, 0.5, z),
                            (0.2, 1, 0.2), [0.95, 0.95, 0.95, 1] if i % 2 else [0.2, 0.2, 0.2, 1]))

RUN = (630, 160)  # at the right edge, clear of the runner in the middle
objects.append({"name": "Canvas", "components": [{"class": "Canvas"}], "children": [
    label("title", "Hold RUN - let go and drop flat!", 32, (0, 590), (680, 60), (0.3, 0.1, 0.05, 1)),
    {"name": "bar_back", "components": [rect((0, 530), (440, 40)), {"class": "Image", "color": [0.2, 0.1, 0.05, 0.6]}]},
    {"name": "progress", "components": [rect((0, 530), (430, 30)),
                                        {"class": "Image", "color": [0.2, 0.8, 0.3, 1]},
                                        {"class": "inf_fill", "player": ref("runner"), "enemy": ref("watcher")}]},
    # The warning sign: its scale starts at a tenth of this and pops up to about 0.085 x 0.08.
    {"name": "warning", "scale": [0.3, 0.3, 1], "components": [
        rect((220, 380), (2400, 2400)), {"class": "Image", "color": [1, 0.8, 0.05, 1], "sprite": "triangle"},
        {"class": "warning_symbol", "x_speed": 0.05, "y_speed": 0.05}],
        "children": [label("mark", "!", 1500, (0, -250), (1200, 1800), (0.1, 0.05, 0, 1))]},
    {"name": "halfway", "active": False, "children": [
        # At the left, clear of the warning sign (up until the third point), the watcher
        # down the course and the runner in the middle.
        label("label", "HALF WAY - KEEP GOING!", 34, (-215, -100), (270, 110), (0.9, 0.2, 0.1, 1))]},
    key_pad("run", RUN[0], RUN[1], (160, 240), "Q", text="RUN", color=(1, 1, 1, 0.6)),
    {"name": "play", "components": [rect((0, -100), (320, 130)),
                                    {"class": "Image", "color": [0.2, 0.7, 0.3, 1], "sprite": "rounded"},
                                    {"class": "play_button_duel"},
                                    {"class": "Button", "on_click": [{"target": ref("Canvas/play", "play_button_duel"),
                                                                      "operation": "Click_play_duel"}]}],
     "children": [label("label", "PLAY", 56, rsize=(300, 110))]},
    won_panel("won_panel", "You made it!", next_cls="next_tap_jump_level"),
]})

write_scene("hold_to_run", {"controllers": controllers, "objects": objects})
