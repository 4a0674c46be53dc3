#!/usr/bin/env python3
"""Writes scenes/18.json, red vs white: a crowd of white figures walking in to the centre of a
square; taps splash them away with red paint (a slanted splat over each), a swipe (with its
red trail) knocks one over, and a swipe across a paint pot splashes the ground beside it.
With every figure cleared the final panel comes (Z shows it at once, a keyboard shortcut)."""
import math

from vehicle_kit import box, mesh, ref, label, won_panel, write_scene

SKIN = [0.96, 0.8, 0.66, 1]
WHITE = [0.97, 0.97, 0.97, 1]
RED = [0.9, 0.08, 0.1, 1]
CENTRE = (0, 0.5, 3)
GROUND_TOP = 0.5
IGNORE_RAYS = 2  # the engine's ray casts skip this layer
FLING = 9        # the flung paint blobs' layer, seen only by their own camera
FLING_AT = (1000, 0, 0)  # where that camera looks, far from the square


def rot(path, keys, ease="in_out_sine"):
    return {"path": path, "property": "rotation", "ease": ease,
            "keys": [[t, list(v)] for t, v in keys]}


def white_figure():
    """Parts under one pivot at the feet ("pose"), so the death clip can lay the figure down
    while its body flies; legs and arms hang from pivots of their own."""
    def limb(name, x, y, length, width, color):
        return {"name": name, "position": [x, y, 0], "children": [
            mesh("part", "box", (0, -length / 2, 0), (width, length, width + 0.02), color)]}
    return [{"name": "pose", "children": [
        mesh("body", "capsule", (0, 1.1, 0), (0.44, 0.36, 0.3), WHITE),
        mesh("head", "sphere", (0, 1.62, 0), (0.3, 0.32, 0.3), WHITE),
        mesh("visor", "box", (0, 1.64, 0.13), (0.22, 0.08, 0.06), [0.1, 0.1, 0.12, 1]),
        limb("left_leg", -0.11, 0.82, 0.82, 0.15, [0.85, 0.85, 0.88, 1]),
        limb("right_leg", 0.11, 0.82, 0.82, 0.15, [0.85, 0.85, 0.88, 1]),
        limb("left_arm", -0.28, 1.36, 0.56, 0.1, WHITE),
        limb("right_arm", 0.28, 1.36, 0.56, 0.1, WHITE)]}]


def pair(left, right, length, deg):
    return [rot(left, [(0, (deg, 0, 0)), (length / 2, (-deg, 0, 0)), (length, (deg, 0, 0))]),
            rot(right, [(0, (-deg, 0, 0)), (length / 2, (deg, 0, 0)), (length, (-deg, 0, 0))])]


controllers = {"walker": {
    "parameters": {"death": "trigger"},
    "clips": {
        "walk": {"length": 0.9, "curves": pair("pose/left_leg", "pose/right_leg", 0.9, 28)
                 + pair("pose/right_arm", "pose/left_arm", 0.9, 30)},
        "death": {"length": 0.6, "curves": [
            rot("pose", [(0, (0, 0, 0)), (0.6, (-85, 0, 0))], "in_quad"),
            rot("pose/left_arm", [(0, (0, 0, 0)), (0.4, (-150, 0, -30))]),
            rot("pose/right_arm", [(0, (0, 0, 0)), (0.4, (-150, 0, 30))])]}},
    "layers": [{"name": "Base Layer", "default": "Walk",
                "states": [{"name": "Walk", "clip": "walk", "loop": True},
                           {"name": "Death", "clip": "death", "loop": False}],
                "transitions": [{"from": "*", "to": "Death", "when": ["death"], "duration": 0.05}]}]}}

templates = {
    "splash": {"name": "splash", "components": [
        {"class": "MeshRenderer", "mesh": "cylinder", "color": RED},
        {"class": "redvswhite_splash", "t": 20}], "scale": [1.5, 0.02, 1.5],
        "children": [mesh("drop_%d" % i, "cylinder", (math.cos(a) * 0.75, 0, math.sin(a) * 0.75),
                          (0.3, 1, 0.3), RED) for i, a in enumerate([0.3, 1.6, 2.9, 4.4, 5.5])]},
    # Over a tapped figure: a burst of drops and a splat held at its slant, gone after 1 s.
    "burst": {"name": "burst", "components": [
        {"class": "ParticleEffect", "count": 30, "lifetime": 0.6, "speed": 3.5, "size": 0.18,
         "color": RED, "end_color": [0.9, 0.1, 0.1, 0], "spread": 180, "gravity": 1},
        {"class": "splsh"}], "children": [
        mesh("splat", "cylinder", (0, 0.4, 0), (1.1, 0.02, 0.7), RED)]},
}

objects = [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 13, -5], "rotation": [56, 0, 0],
     "components": [{"class": "Camera", "field_of_view": 60, "background": [0.75, 0.85, 0.95, 1],
                     "culling_mask": -1 & ~(1 << FLING)}]},
    box("ground", (0, 0, 4), (26, 1, 30), [0.35, 0.6, 0.35, 1], tag="ground"),
    mesh("square", "box", (0, GROUND_TOP + 0.005, 3), (7, 0.01, 7), [0.6, 0.75, 0.55, 1]),
    {"name": "crowd_centre", "position": list(CENTRE)},
    # The markers: figures north of box1 fly away, south of box2 towards the camera, and
    # those between fly to the side they stand on.
    {"name": "box1", "position": [0, GROUND_TOP, CENTRE[2] + 1.5], "children": [
        mesh("post", "cylinder", (0, 0.4, 0), (0.12, 0.4, 0.12), [0.95, 0.85, 0.2, 1])]},
    {"name": "box2", "position": [0, GROUND_TOP, CENTRE[2] - 1.5], "children": [
        mesh("post", "cylinder", (0, 0.4, 0), (0.12, 0.4, 0.12), [0.95, 0.85, 0.2, 1])]},
    # The trail is the "Player" the paint pots answer to; its collider is on the layer rays
    # pass through, so the swipe's own cast never meets it. It has no body: it jumps from
    # one press to the next without sweeping through the pots on its way.
    {"name": "trail", "tag": "Player", "active": False, "position": [0, -0.5, 0], "components": [
        {"class": "TrailRenderer", "lifetime": 0.35, "start_width": 0.35, "end_width": 0.02,
         "start_color": RED, "end_color": [0.9, 0.1, 0.1, 0]},
        {"class": "SphereCollider", "radius": 0.3, "trigger": True, "layer": IGNORE_RAYS}]},
    {"name": "pointer", "components": [
        {"class": "redvswhite_destroy", "splash": {"template": "splash"}, "s": {"template": "burst"},
         "box1": ref("box1"), "box2": ref("box2"), "final_panel": ref("Canvas/won_panel"),
         "trail_object": ref("trail")}]},
]

ENEMIES = 14
for i in range(ENEMIES):
    a = math.radians(-150 + 300 * i / (ENEMIES - 1))
    r = 7 + (i % 3) * 1.0
    x, z = CENTRE[0] + r * math.sin(a), CENTRE[2] + r * math.cos(a)
    objects.append({
        "name": "enemy_%d" % (i + 1), "tag": "enemy", "position": [round(x, 3), GROUND_TOP, round(z, 3)],
        "components": [
            {"class": "CapsuleCollider", "radius": 0.3, "height": 1.8, "center": [0, 0.9, 0]},
            {"class": "RigidBody", "mass": 1, "freeze_rotation_x": True, "freeze_rotation_y": True,
             "freeze_rotation_z": True},
            {"class": "AnimationController", "controller": "walker"},
            {"class": "redvswhite_enemy", "crowd_centre": ref("crowd_centre"),
             "move": 0.6 + 0.05 * (i % 4), "RotationSpeed": 5}],
        "children": white_figure()})

# Paint pots at the square's corners: a swipe across one splashes the ground beside it.
for i, (x, z) in enumerate([(-3.0, 0.2), (3.0, 0.2), (-3.0, 5.8), (3.0, 5.8)]):
    objects.append({
        "name": "paint_pot_%d" % (i + 1), "position": [x, GROUND_TOP + 0.05, z], "components": [
            {"class": "BoxCollider", "trigger": True, "size": [1.2, 1.2, 1.2],
             "layer": IGNORE_RAYS},
            # A body held in place, so that the bodiless trail's visits are noticed.
            {"class": "RigidBody", "use_gravity": False, "freeze_position_x": True,
             "freeze_position_y": True, "freeze_position_z": True, "freeze_rotation_x": True,
             "freeze_rotation_y": True, "freeze_rotation_z": True},
            {"class": "splash_detect", "splash": {"template": "splash"}}],
        "children": [mesh("pot", "cylinder", (0, 0.25, 0), (0.5, 0.25, 0.5), [0.85, 0.85, 0.9, 1]),
                     mesh("paint", "cylinder", (0, 0.51, 0), (0.44, 0.01, 0.44), RED)]})

# Red blobs drifting over the square.
for i, (x, y, z) in enumerate([(-6, 6, 9), (5, 7, 12), (-2, 8, 16)]):
    objects.append({"name": "blob_%d" % (i + 1), "position": [x, y, z], "scale": [0.7, 0.5, 0.6],
                    "components": [{"class": "MeshRenderer", "mesh": "sphere", "color": RED},
                                   {"class": "color_splash", "x_speed": 0.25 * (1 if i % 2 else -1),
                                    "y_speed": 0.05, "rot_speed": 40}]})

# Two paint blobs flung across the screen as the round opens, one each way, on 2D bodies under
# a camera of their own drawn over the square (one unit a screen pixel, so their 220 units a
# second cross it in about three seconds). They land in a tray below the screen's edge and stay,
# each pressed against its wall: their colliders are on layers that pass through each other,
# or the two would meet in the middle and push there for ever.
FX, FY, FZ = FLING_AT
objects.append({"name": "fling_camera", "position": [FX, FY, FZ - 100], "components": [
    {"class": "Camera", "orthographic": True, "orthographic_size": 640, "depth": 1,
     "clear_color": False, "culling_mask": 1 << FLING, "near_clip": 1, "far_clip": 300}]})
BLOB_LAYERS = (10, 11)
for name, cls, x, colour, layer in (("fling_right", "splash_colour", -380, RED, BLOB_LAYERS[0]),
                                    ("fling_left", "splash_colour2", 380, [0.75, 0.05, 0.08, 1],
                                     BLOB_LAYERS[1])):
    objects.append({"name": name, "layer": FLING, "position": [FX + x, FY + 180, FZ],
                    "scale": [64, 44, 44], "components": [
                        {"class": "MeshRenderer", "mesh": "sphere", "color": colour},
                        {"class": "CircleCollider2D", "radius": 0.5, "layer": layer},
                        {"class": "RigidBody2D", "velocity": [0, 520], "gravity_scale": 42},
                        {"class": cls}]})
# The tray: a floor under the screen's bottom edge and a wall past each side.
for name, x, y, w, h in (("tray_floor", 0, -780, 1400, 40), ("tray_right", 640, -700, 40, 200),
                         ("tray_left", -640, -700, 40, 200)):
    objects.append({"name": name, "position": [FX + x, FY + y, FZ], "components": [
        {"class": "BoxCollider2D", "size": [w, h]}]})

objects.append({"name": "Canvas", "components": [{"class": "Canvas"}], "children": [
    label("title", "Tap to splash - swipe to knock one down", 30, (0, 590), (700, 60), (0.5, 0.05, 0.05, 1)),
    label("hint", "clear every figure", 26, (0, 540), (400, 50), (0.3, 0.3, 0.3, 1)),
    won_panel("won_panel", "Painted red!"),
]})
# The round ends when its goal is met: no figure left.
objects.append({"name": "goal", "components": [
    {"class": "show_when_none", "tag": "enemy", "target": ref("Canvas/won_panel"), "delay": 1.5}]})

write_scene("18", {"physics": {"ignore_layers_2d": [list(BLOB_LAYERS)]}, "templates": templates,
                   "controllers": controllers, "objects": objects})
