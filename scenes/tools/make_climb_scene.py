#!/usr/bin/env python3
"""Writes scenes/1.json, the climb race: two climbers hanging by their hands from a wall."""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import humanoid_clips  # noqa: E402

# The climbers' legs pedal and their heads look about with the humanoid's walk; their arms
# stay reaching up to the hands, so no clip turns them.
CLIMBER_PARTS = {"left_leg": "left_leg", "right_leg": "right_leg", "head": "head"}
controllers = {"climber": {
    "clips": humanoid_clips.clips(["walk"], paths=CLIMBER_PARTS),
    "layers": [{"name": "Base Layer", "states": [{"name": "Climb", "clip": "walk"}]}]}}

def box(name, pos, scale, color, collider=True, trigger=False, rot=(0, 0, 0), tag=None, extra=()):
    comps = [{"class": "MeshRenderer", "mesh": "box", "color": color}]
    if collider:
        comps.append({"class": "BoxCollider", "trigger": trigger})
    comps += list(extra)
    o = {"name": name, "position": list(pos), "rotation": list(rot), "scale": list(scale), "components": comps}
    if tag:
        o["tag"] = tag
    return o

def climber(prefix, x, color, tag, speed):
    hand_y = 2.6
    hands = []
    for side, dx in (("left", -0.35), ("right", 0.35)):
        hands.append({"name": "%s_%s_hand" % (prefix, side), "position": [x + dx, hand_y, 0],
                      "scale": [0.28, 0.28, 0.28],
                      "components": [{"class": "MeshRenderer", "mesh": "sphere", "color": [0.96, 0.78, 0.62, 1]},
                                     {"class": "SphereCollider", "radius": 0.5},
                                     {"class": "RigidBody", "kinematic": True}]})
    def leg(side, dx):
        return {"name": "%s_leg" % side, "position": [dx, -0.45, 0], "children": [
            {"name": "leg", "position": [0, -0.32, 0], "scale": [0.13, 0.62, 0.13],
             "components": [{"class": "MeshRenderer", "mesh": "box", "color": [0.18, 0.2, 0.22, 1]}]},
            {"name": "shoe", "position": [0, -0.66, -0.05], "scale": [0.15, 0.08, 0.24],
             "components": [{"class": "MeshRenderer", "mesh": "box", "color": [0.45, 0.28, 0.05, 1]}]}]}
    body = {"name": "%s_body" % prefix, "tag": tag, "position": [x, hand_y - 1.05, 0],
            "components": [
                {"class": "AnimationController", "controller": "climber", "speed": speed},
                {"class": "CapsuleCollider", "radius": 0.3, "height": 1.2},
                {"class": "RigidBody", "mass": 1, "drag": 0.6, "angular_drag": 2,
                 "freeze_position_z": True, "freeze_rotation_x": True, "freeze_rotation_y": True},
                # Ten passes, as the contacts get: the climb moves within half a millimetre
                # and two hundredths of a degree of what a hundred give, at a quarter of the
                # cost of forty.
                {"class": "BallJoint", "anchor": [-0.35, 0.55, 0], "solver_iterations": 10,
                 "connected_body": {"component": "RigidBody", "object": "%s_left_hand" % prefix}},
                {"class": "BallJoint", "anchor": [0.35, 0.55, 0], "solver_iterations": 10,
                 "connected_body": {"component": "RigidBody", "object": "%s_right_hand" % prefix}}],
            "children": [
                {"name": "torso", "scale": [0.6, 0.6, 0.6],
                 "components": [{"class": "MeshRenderer", "mesh": "capsule", "color": color}]},
                {"name": "head", "position": [0, 0.85, 0], "scale": [0.42, 0.42, 0.42],
                 "components": [{"class": "MeshRenderer", "mesh": "sphere", "color": [0.96, 0.78, 0.62, 1]}]},
                {"name": "left_arm", "position": [-0.35, 0.8, -0.02], "scale": [0.1, 0.5, 0.1],
                 "components": [{"class": "MeshRenderer", "mesh": "box", "color": color}]},
                {"name": "right_arm", "position": [0.35, 0.8, -0.02], "scale": [0.1, 0.5, 0.1],
                 "components": [{"class": "MeshRenderer", "mesh": "box", "color": color}]},
                leg("left", -0.14), leg("right", 0.14)]}
    return hands + [body]

def rect(pos, size, anchor=(0.5, 0.5)):
    return {"class": "LayoutRect", "anchored_position": list(pos), "size": list(size),
            "anchor_min": list(anchor), "anchor_max": list(anchor)}

def label(name, text, size, pos=(0, 0), rsize=(300, 80), color=(1, 1, 1, 1)):
    return {"name": name, "components": [rect(pos, rsize), {"class": "TextLabel", "text": text, "size": size, "color": list(color)}]}

def binding(cls, path, op):
    return {"target": {"component": cls, "object": path}, "operation": op}

def hold_control(name, pos, text, press, release):
    return {"name": name, "components": [
        rect(pos, (250, 190), (0.5, 0)),
        {"class": "Image", "color": [1, 1, 1, 0.28]},
        {"class": "HoldButton", "on_press": [binding("climb_control", "player", press)],
         "on_release": [binding("climb_control", "player", release)]}],
        "children": [label("label", text, 40, rsize=(240, 80))]}

def button(name, pos, size, color, text, cls, path, op, text_size=34):
    return {"name": name, "components": [
        rect(pos, size), {"class": "Image", "color": list(color)}, {"class": cls},
        {"class": "Button", "on_click": [binding(cls, path, op)]}],
        "children": [label("label", text, text_size, rsize=(size[0] - 10, size[1] - 10))]}

objects = [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 3.6, -9.5], "rotation": [4, 0, 0],
     "components": [{"class": "Camera", "field_of_view": 60, "background": [0.55, 0.78, 0.95, 1]},
                    {"class": "climb_cam", "speed": 0.06, "h": 0.6,
                     "cube": {"object": "p_left_hand"}}]},
    box("wall", (0, 10, 0.9), (9, 30, 0.5), [0.62, 0.5, 0.42, 1]),
    box("ground", (0, -0.5, -1), (20, 1, 8), [0.35, 0.62, 0.3, 1]),
]
# Holds on the wall: decoration only.
holds = []
colors = [[0.9, 0.3, 0.3, 1], [0.3, 0.5, 0.9, 1], [0.95, 0.8, 0.2, 1], [0.4, 0.8, 0.4, 1]]
for i in range(28):
    hx = -3.6 + (i * 2.7) % 7.2
    hy = 1.0 + i * 0.6
    holds.append(box("hold_%d" % (i + 1), (hx, hy, 0.62), (0.25, 0.18, 0.1), colors[i % 4], collider=False))
objects += holds
objects += climber("p", -1.6, [0.2, 0.45, 0.95, 1], "ball", 0.8)
objects += climber("ai", 1.6, [0.92, 0.3, 0.3, 1], "rival", 0.65)
objects += [
    {"name": "finish", "position": [0, 8.2, 0],
     "components": [{"class": "BoxCollider", "size": [9, 0.5, 3], "trigger": True},
                    {"class": "climb_finishline", "won_panel1": {"object": "Canvas/won1"},
                     "won_panel2": {"object": "Canvas/won2"}}],
     "children": [{"name": "stripe", "position": [0, 0, 0.55], "scale": [9, 0.2, 0.1],
                   "components": [{"class": "MeshRenderer", "mesh": "box", "color": [1, 1, 1, 1]}]},
                  {"name": "flag_l", "position": [-4.3, 0.6, 0.5], "scale": [0.6, 0.4, 0.05],
                   "components": [{"class": "MeshRenderer", "mesh": "box", "color": [0.1, 0.1, 0.1, 1]}]},
                  {"name": "flag_r", "position": [4.3, 0.6, 0.5], "scale": [0.6, 0.4, 0.05],
                   "components": [{"class": "MeshRenderer", "mesh": "box", "color": [0.1, 0.1, 0.1, 1]}]}]},
    {"name": "player", "components": [{"class": "climb_control", "speed": 1.6,
                                       "left_cube": {"object": "p_left_hand"},
                                       "right_cube": {"object": "p_right_hand"}}]},
    {"name": "rival", "components": [{"class": "climb_ai", "speed": 1.1, "h": 0.5,
                                      "left_ai_cube": {"object": "ai_left_hand"},
                                      "right_ai_cube": {"object": "ai_right_hand"}}]},
    {"name": "Canvas", "components": [{"class": "Canvas"}], "children": [
        label("title", "Climb to the line!", 40, (0, 560), (600, 70), (0.1, 0.15, 0.3, 1)),
        hold_control("left_control", (-200, 130), "LEFT (Z)", "leftpress", "leftpressup"),
        hold_control("right_control", (200, 130), "RIGHT (X)", "rightpress", "rightpressup"),
        {"name": "won1", "active": False, "components": [rect((0, 380), (560, 150)),
                                                         {"class": "Image", "color": [1, 0.85, 0.25, 0.95]}],
         "children": [label("label", "YOU WIN!", 72, rsize=(540, 140), color=(0.35, 0.2, 0, 1))]},
        {"name": "won2", "active": False, "components": [rect((0, 60), (520, 260)),
                                                         {"class": "Image", "color": [0.1, 0.14, 0.26, 0.92]}],
         "children": [
             label("label", "Score 10", 40, (0, 80), (500, 70)),
             button("next", (-120, -40), (200, 90), (0.2, 0.75, 0.35, 1), "NEXT",
                    "next_tap_jump_level", "Canvas/won2/next", "yoyo"),
             button("restart", (120, -40), (200, 90), (0.9, 0.45, 0.2, 1), "AGAIN",
                    "climb_restart", "Canvas/won2/restart", "click_restart")]}]},
]
here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(here, "..", "1.json"), "w") as f:
    json.dump({"controllers": controllers, "objects": objects}, f, indent=1)
    f.write("\n")
