#!/usr/bin/env python3
"""Writes scenes/6.json (disc collecting) and scenes/helix.json (the helix tower showcase)."""
import math
import os

from scene_parts import end_panel, key_control, label, mesh, rect, write_scene

HERE = os.path.dirname(os.path.abspath(__file__))
SCENES = os.path.join(HERE, "..")

# Disc collecting ------------------------------------------------------------------------------
# The platform floats high above the void, its top at y = -9, so that a fall off its edge
# reaches the lose height of -10 within seconds (the player sinks slowly: its vertical velocity
# is zeroed every frame).
TOP = -9.0
DISC_COLOURS = [(0.95, 0.3, 0.3, 1), (0.2, 0.6, 0.95, 1), (0.55, 0.85, 0.3, 1), (0.8, 0.4, 0.9, 1)]
COLUMNS = [-3, -1, 1, 3]
GOLD = [(-2, 13), (0, -1.5), (2, 13)]  # sticking discs, on the turns of the path


def disc_scene():
    objects = [
        {"name": "Main Camera", "tag": "MainCamera", "position": [-3, TOP + 10.5, -3.65],
         "rotation": [66, 0, 0],
         "components": [{"class": "Camera", "field_of_view": 70, "background": [0.1, 0.12, 0.25, 1]},
                        {"class": "disc_io_camera", "player": {"object": "player"}}]},
        mesh("platform", (0, TOP - 0.5, 10), (10, 1, 28), (0.2, 0.62, 0.6, 1),
             collider={"class": "BoxCollider"},
             children=[mesh("top", (0, 0.501, 0), (0.94, 0.001, 0.97), (0.3, 0.75, 0.7, 1),
                            shape="box")]),
    ]
    # Rails along the sides and stripes across: decoration only.
    for side, x in (("left", -5.1), ("right", 5.1)):
        objects.append(mesh("rail_" + side, (x, TOP + 0.1, 10), (0.2, 0.2, 28), (0.95, 0.95, 0.9, 1)))
    for i in range(8):
        objects.append(mesh("stripe_%d" % (i + 1), (0, TOP + 0.002, -2.5 + i * 3.5), (9.4, 0.004, 0.12),
                            (0.45, 0.85, 0.8, 1)))
    for i, x in enumerate(COLUMNS):
        objects.append({
            "name": "disc_%s" % "abcd"[i], "position": [x, TOP + 0.06, 2],
            "scale": [0.8, 0.06, 0.8], "repeat": {"count": 7, "step": [0, 0, 1.5]},
            "components": [{"class": "MeshRenderer", "mesh": "cylinder", "color": list(DISC_COLOURS[i])},
                           {"class": "BoxCollider", "size": [0.9, 2, 0.9]},
                           {"class": "disc_destroy"}]})
    for i, (x, z) in enumerate(GOLD):
        objects.append({
            "name": "gold_%d" % (i + 1), "position": [x, TOP + 0.06, z], "scale": [0.8, 0.06, 0.8],
            "components": [{"class": "MeshRenderer", "mesh": "cylinder", "color": [1, 0.82, 0.2, 1]},
                           {"class": "BoxCollider", "size": [0.9, 2, 0.9]},
                           {"class": "RigidBody", "mass": 0.2, "freeze_rotation_x": True,
                            "freeze_rotation_z": True},
                           {"class": "collect_disc_script", "t": {"object": "player/carrier"}}]})
    objects.append({
        "name": "player", "tag": "Player", "position": [-3, TOP + 0.5, -1.5],
        "components": [{"class": "MeshRenderer", "mesh": "sphere", "color": [1, 0.55, 0.15, 1]},
                       {"class": "SphereCollider", "radius": 0.5, "friction": 0},
                       {"class": "RigidBody", "freeze_rotation_x": True, "freeze_rotation_y": True,
                        "freeze_rotation_z": True},
                       {"class": "disc_move"}],
        "children": [
            mesh("band", (0, 0, 0), (1.02, 0.18, 1.02), (1, 0.95, 0.85, 1), shape="cylinder"),
            # The carrier: sticking discs ride at (0, 5, 0) in its scaled axes, 1.5 above it.
            mesh("carrier", (0, 0.45, 0), (0.3, 0.3, 0.3), (0.95, 0.95, 0.95, 1), shape="sphere")]})
    objects.append({"name": "game", "components": [
        {"class": "disc_count_script", "n": {"object": "Canvas/won"}, "p": {"object": "player"},
         "r": {"object": "Canvas/lost"}}]})
    objects.append({"name": "Canvas", "components": [{"class": "Canvas"}], "children": [
        label("title", "Collect all 28 discs!", 40, (0, 580), (640, 70), (1, 1, 1, 1)),
        label("hint", "Arrows or WASD steer; don't fall off", 26, (0, 530), (640, 50), (0.75, 0.85, 1, 1)),
        key_control("left", (-220, 150), (180, 130), "LEFT", "Left", "ui_arrow_left"),
        key_control("right", (220, 150), (180, 130), "RIGHT", "Right", "ui_arrow_right"),
        key_control("up", (0, 240), (170, 120), "UP", "Up"),
        key_control("down", (0, 80), (170, 120), "DOWN", "Down"),
        end_panel("won", "28 DISCS!", (1, 0.85, 0.25, 1), (0.1, 0.14, 0.3, 0.94),
                  "helix_stack_next_level", "helix_stack_restart_script", extra_text="You got them all"),
        end_panel("lost", "YOU FELL!", (1, 0.4, 0.35, 1), (0.16, 0.08, 0.12, 0.94),
                  "helix_stack_next_level", "helix_stack_restart_script", extra_text="Try again")]})
    write_scene(os.path.join(SCENES, "6.json"), objects)


if __name__ == "__main__":
    disc_scene()
