#!/usr/bin/env python3
"""Writes scenes/stumpy.json: a tall shaft between two walls, with floors that each have one
gap, low pegs and floating bumpers that turn the ball back, and enemies that patrol between the
walls. The ball runs sideways on its own and rises while the hold control (or Space) is held;
the finish line at the top of the shaft, under its roof, shows the won panel."""
from scene_kit import named_scene_panel
from vehicle_kit import box, mesh, ref, label, hold_pad, write_scene

WALL = [0.45, 0.3, 0.7, 1]
FLOOR = [0.2, 0.65, 0.65, 1]
PEG = [1, 0.8, 0.25, 1]
HALF = 5.0       # inner faces of the shaft walls at x = ±HALF
LEVEL = 8.0      # height between floors
LEVELS = 7
GAP = 2.6
HOLD = (360, 150)  # centre of the hold control on the reference screen


def face(color):
    return [mesh("eye_l", "sphere", (-0.18, 0.12, -0.42), (0.22, 0.22, 0.12), [1, 1, 1, 1]),
            mesh("eye_r", "sphere", (0.18, 0.12, -0.42), (0.22, 0.22, 0.12), [1, 1, 1, 1]),
            mesh("pupil_l", "sphere", (-0.18, 0.12, -0.49), (0.1, 0.1, 0.05), [0.05, 0.05, 0.05, 1]),
            mesh("pupil_r", "sphere", (0.18, 0.12, -0.49), (0.1, 0.1, 0.05), [0.05, 0.05, 0.05, 1])]


top = LEVEL * LEVELS + 8
objects = [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1.59, -17], "rotation": [0, 0, 0],
     "components": [{"class": "Camera", "field_of_view": 60, "background": [0.1, 0.12, 0.25, 1]},
                    {"class": "camera_stumpy", "player": ref("ball")}]},
    box("ground", (0, -0.5, 0), (2 * HALF, 1, 3), FLOOR, tag="ground"),
    box("wall_left", (-HALF - 0.25, top / 2, 0), (0.5, top + 1, 3), WALL, tag="wall"),
    box("wall_right", (HALF + 0.25, top / 2, 0), (0.5, top + 1, 3), WALL, tag="wall"),
    mesh("backdrop", "box", (0, top / 2, 1.8), (2 * HALF + 1, top + 1, 0.2), [0.16, 0.18, 0.34, 1]),
]
# Stripes on the backdrop so the climb shows.
for i in range(int(top // 4)):
    objects.append(mesh("stripe_%d" % i, "box", (0, i * 4 + 2, 1.65), (2 * HALF, 0.15, 0.05),
                        [0.22, 0.25, 0.45, 1]))
for level in range(1, LEVELS + 1):
    y = level * LEVEL
    gx = 3.2 if level % 2 else -3.2
    left_w = (gx - GAP / 2) + HALF
    right_w = HALF - (gx + GAP / 2)
    objects.append(box("floor_%d_l" % level, (-HALF + left_w / 2, y - 0.2, 0), (left_w, 0.4, 3), FLOOR, tag="ground"))
    objects.append(box("floor_%d_r" % level, (HALF - right_w / 2, y - 0.2, 0), (right_w, 0.4, 3), FLOOR, tag="ground"))
    # A low peg on the floor below this gap's side, which the ball turns back at unless lifted.
    objects.append(box("peg_%d" % level, (-gx * 0.4, y - LEVEL + 0.5, 0), (0.5, 1, 1.2), PEG, tag="wall"))
# The roof keeps the ball in the shaft; the finish line just under it ends the climb.
objects.append(box("roof", (0, top + 0.25, 0), (2 * HALF + 1, 0.5, 3), WALL))
objects.append(box("finish", (0, top - 1.5, 0), (2 * HALF, 0.3, 3), [1, 0.85, 0.3, 0.8],
                   trigger=True, comps=[{"class": "stumpy_goal", "panel": ref("Canvas/won")}]))
# Floating bumpers half-way between some floors.
for i, (x, y) in enumerate([(-1.5, 12.5), (2, 27), (-2.2, 44), (1.2, 52)]):
    objects.append(box("bumper_%d" % (i + 1), (x, y, 0), (0.6, 1.6, 1.2), [1, 0.45, 0.2, 1], tag="wall"))
# Enemies patrolling between the walls.
for i, (x, y, speed) in enumerate([(0, 4.5, 2), (-2, 20.5, 3), (1, 36.5, -2.5), (3, 60.5, 2)]):
    objects.append({"name": "enemy_%d" % (i + 1), "tag": "enemy", "position": [x, y, 0],
                    "components": [
                        {"class": "SphereCollider", "radius": 0.5},
                        {"class": "RigidBody", "mass": 1, "use_gravity": False, "freeze_position_y": True,
                         "freeze_position_z": True, "freeze_rotation_x": True, "freeze_rotation_y": True,
                         "freeze_rotation_z": True},
                        {"class": "MeshRenderer", "mesh": "sphere", "color": [0.9, 0.15, 0.25, 1]},
                        {"class": "stumpy_enemy", "speed": speed}],
                    "children": face([0.9, 0.15, 0.25, 1]) + [
                        mesh("spike_%d" % k, "box", (dx, dy, 0), (0.18, 0.18, 0.18), [0.35, 0.05, 0.1, 1],
                             rot=(0, 0, 45))
                        for k, (dx, dy) in enumerate([(0, 0.55), (0.55, 0), (-0.55, 0), (0, -0.55)])]})

objects.append({"name": "ball", "tag": "Player", "position": [-3, 0.5, 0],
                "components": [
                    {"class": "SphereCollider", "radius": 0.5, "friction": 0.1},
                    {"class": "RigidBody", "mass": 1, "drag": 4, "freeze_position_z": True,
                     "freeze_rotation_x": True, "freeze_rotation_y": True, "freeze_rotation_z": True},
                    {"class": "MeshRenderer", "mesh": "sphere", "color": [1, 0.6, 0.15, 1]},
                    {"class": "stumpy_ball", "speed": 6}],
                "children": face([1, 0.6, 0.15, 1])})
objects.append({"name": "ball_spawner", "components": [{"class": "ball_spawn_stumpy",
                                                        "ballzz": {"template": "spare_ball"}}]})
objects.append({"name": "Canvas", "components": [{"class": "Canvas"}], "children": [
    label("title", "Hold to rise!", 44, (0, 580), (680, 70), (1, 0.85, 0.3, 1)),
    hold_pad("hold_control", HOLD[0], HOLD[1], (260, 180), "Jump", text="HOLD"),
    named_scene_panel("won", "Canvas/won", "TOP REACHED!", (0.1, 0.2, 0.5, 1), (1, 0.9, 0.5, 0.95),
                      "helix_stack_next_level")]})

templates = {"spare_ball": {"name": "spare_ball", "components": [
    {"class": "MeshRenderer", "mesh": "sphere", "color": [1, 0.6, 0.15, 1]}]}}
write_scene("stumpy", {"templates": templates, "objects": objects})
