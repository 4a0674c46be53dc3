#!/usr/bin/env python3
"""Writes scenes/6.json (disc collecting) and scenes/helix.json (the helix tower game)."""
import math
import os

from scene_parts import end_panel, key_control, label, mesh, rect, write_scene

HERE = os.path.dirname(os.path.abspath(__file__))
SCENES = os.path.join(HERE, "..")

# Disc collecting ------------------------------------------------------------------------------
# The player sinks slowly once off the platform (about 0.2 units a second: its vertical
# velocity is zeroed every frame), so the platform's top lies just above the lose height of
# -10: the ball rests with its centre at -9.88, and one that rolls off the edge is below -10
# within about half a second.
TOP = -10.38
DISC_COLOURS = [(0.95, 0.3, 0.3, 1), (0.2, 0.6, 0.95, 1), (0.55, 0.85, 0.3, 1), (0.8, 0.4, 0.9, 1)]
COLUMNS = [-3, -1, 1, 3]
GOLD = [(-2, 13), (0, -1.5), (2, 13)]  # sticking discs, on the turns of the path
SNAKE_RADIUS = 0.25
# Its head level with the discs at z 5, so a push to the right meets the next column's disc.
SNAKE = [(-2, 5), (-1.95, 5.5), (-2.05, 6), (-2, 6.5), (-1.95, 7)]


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
    # The discs' colliders (0.44 across once scaled) lie more than the ball's width apart, so
    # the ball never takes two in one step: a count that jumped from 27 to 29 would never win.
    for i, x in enumerate(COLUMNS):
        objects.append({
            "name": "disc_%s" % "abcd"[i], "position": [x, TOP + 0.06, 2],
            "tag": "disc", "scale": [0.8, 0.06, 0.8], "repeat": {"count": 7, "step": [0, 0, 1.5]},
            "components": [{"class": "MeshRenderer", "mesh": "cylinder", "color": list(DISC_COLOURS[i])},
                           {"class": "BoxCollider", "size": [0.55, 2, 0.55]},
                           {"class": "disc_destroy"}]})
    for i, (x, z) in enumerate(GOLD):
        objects.append({
            "name": "gold_%d" % (i + 1), "position": [x, TOP + 0.06, z], "scale": [0.8, 0.06, 0.8],
            "components": [{"class": "MeshRenderer", "mesh": "cylinder", "color": [1, 0.82, 0.2, 1]},
                           {"class": "BoxCollider", "size": [0.9, 2, 0.9]},
                           {"class": "RigidBody", "mass": 0.2, "freeze_rotation_x": True,
                            "freeze_rotation_z": True},
                           {"class": "collect_disc_script", "t": {"object": "player/carrier"}}]})
    # A snake of balls lies between the first two columns, clear of a ball that keeps to them;
    # nudged onto a disc, a snake ball pops (ball_snake), and the disc stays for the player.
    for i, (x, z) in enumerate(SNAKE):
        objects.append({
            "name": "snake_%d" % (i + 1), "position": [x, TOP + SNAKE_RADIUS, z],
            "scale": [2 * SNAKE_RADIUS] * 3,
            "components": [{"class": "MeshRenderer", "mesh": "sphere",
                            "color": [0.35, 0.8, 0.3, 1] if i else [0.2, 0.6, 0.2, 1]},
                           {"class": "SphereCollider", "radius": 0.5},
                           {"class": "RigidBody", "mass": 0.1, "drag": 2},
                           {"class": "ball_snake"}]})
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


# Helix tower ------------------------------------------------------------------------------
# Numbered blocks come down one after another (their drag slows them to about 3 units a
# second) and freeze where they first touch. The steps wind up the tower, but two gaps run
# down it, opposite each other: spin the tower so that a gap lies under each block, and it drops
# through into the well at the foot of the tower. A block that touches a step freezes there and
# the round is lost; once all eight have dropped through it is won. Holding a spin all along
# sweeps the steps under the blocks, and standing still leaves the first one on a step.
STEP_COLOURS = [(0.98, 0.42, 0.42, 1), (1, 0.7, 0.3, 1), (0.98, 0.9, 0.35, 1), (0.45, 0.85, 0.5, 1),
                (0.35, 0.7, 0.98, 1), (0.7, 0.5, 0.95, 1)]
STEPS = 36
STEP_TURN = 20       # degrees between one step and the next
STEP_RISE = 0.2
SLOTS = (90, 270)    # where the gaps run, degrees from +x towards +z (270 faces the camera)
SLOT_HALF = 60       # no step's middle lies closer than this to a gap's
RADIUS = 1.45        # of the blocks' path round the pole
# Each block: where it comes down (degrees, as SLOTS) and its number. The first is over the
# steps: without a spin the round is lost at once.
DROPS = [(190, 2), (300, 4), (20, 8), (240, 16), (160, 32), (340, 64), (210, 128), (260, 256)]
FIRST_HEIGHT, HEIGHT_STEP = 11.0, 12.0
WELL = 2.2           # half the side of the hole under the tower
BLOCK_COLOURS = {2: (0.93, 0.89, 0.85, 1), 4: (0.93, 0.88, 0.78, 1), 8: (0.95, 0.69, 0.47, 1),
                 16: (0.96, 0.58, 0.39, 1), 32: (0.96, 0.49, 0.37, 1), 64: (0.96, 0.37, 0.23, 1),
                 128: (0.93, 0.81, 0.45, 1), 256: (0.93, 0.8, 0.38, 1)}


def step_angle(i):
    """Where step i stands, in the same degrees as SLOTS: a positive turn about y takes +x
    towards -z."""
    return (-i * STEP_TURN) % 360


def in_slot(angle):
    return any(min(abs(angle - a) % 360, 360 - abs(angle - a) % 360) < SLOT_HALF for a in SLOTS)


def low(*panels):
    """The end panels sit low, over the controls, so that the tower stays in view."""
    for p in panels:
        p["components"][0]["anchored_position"] = [0, -330]
    return panels


def helix_scene():
    steps = []
    for i in range(STEPS):
        if in_slot(step_angle(i)):
            continue
        steps.append({
            "name": "turn_%d" % (i + 1), "position": [0, 0.35 + i * STEP_RISE, 0],
            "rotation": [0, i * STEP_TURN, 0],
            "children": [mesh("step", (1.35, 0, 0), (1.5, 0.22, 1.05), STEP_COLOURS[i % 6],
                              collider={"class": "BoxCollider"})]})
    blocks = []
    for i, (angle, number) in enumerate(DROPS):
        a = math.radians(angle)
        pos = (round(RADIUS * math.cos(a), 3), FIRST_HEIGHT + HEIGHT_STEP * i,
               round(RADIUS * math.sin(a), 3))
        blocks.append(mesh("block_%d" % (i + 1), pos, (0.62, 0.62, 0.62), BLOCK_COLOURS[number],
                           collider={"class": "BoxCollider"},
                           extra=[{"class": "RigidBody", "mass": 1, "drag": 3},
                                  {"class": "helix_block_cube"}],
                           children=[{"name": "number", "position": [0, 0, -0.51],
                                      "components": [{"class": "TextLabel", "text": str(number), "size": 50,
                                                      "color": [0.35, 0.3, 0.27, 1]}]}]))
    tower = {
        "name": "helix", "position": [0, 0, 0],
        "components": [{"class": "RigidBody", "mass": 50, "use_gravity": False, "angular_drag": 0,
                        "freeze_position_x": True, "freeze_position_y": True, "freeze_position_z": True,
                        "freeze_rotation_x": True, "freeze_rotation_z": True},
                       {"class": "helix2048_main", "speed": 6000}],
        "children": [mesh("pole", (0, 3.8, 0), (1.1, 3.9, 1.1), (0.96, 0.96, 0.98, 1), shape="cylinder",
                          collider={"class": "CapsuleCollider", "radius": 0.5, "height": 2}),
                     mesh("cap", (0, 7.8, 0), (1.3, 0.15, 1.3), (0.3, 0.3, 0.4, 1), shape="cylinder")]
        + steps + blocks}
    flyer = {"name": "flyer", "position": [-8, 10.2, 3], "rotation": [0, 90, 0],
             "components": [{"class": "move_helix_cool", "s": 1.1}],
             "children": [mesh("body", (0, 0, 0), (0.5, 0.8, 0.5), (0.95, 0.45, 0.2, 1), shape="capsule",
                               rot=(90, 0, 0)),
                          mesh("wings", (0, 0.1, 0), (2.4, 0.08, 0.5), (0.98, 0.85, 0.3, 1)),
                          mesh("tail", (0, 0.35, -0.7), (0.08, 0.5, 0.35), (0.98, 0.85, 0.3, 1)),
                          mesh("eye", (0, 0.12, 0.78), (0.22, 0.22, 0.22), (0.1, 0.1, 0.15, 1), shape="sphere")]}
    objects = [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 7, -13.5], "rotation": [8, 0, 0],
         "components": [{"class": "Camera", "field_of_view": 62, "background": [0.55, 0.8, 0.97, 1]}]},
        # The ground round the well; a block that drops through comes to rest far below.
        mesh("ground", (0, -0.25, 8.6), (30, 0.5, 12.8), (0.45, 0.72, 0.42, 1), collider={"class": "BoxCollider"}),
        mesh("ground_near", (0, -0.25, -8.6), (30, 0.5, 12.8), (0.45, 0.72, 0.42, 1), collider={"class": "BoxCollider"}),
        mesh("ground_left", (-8.6, -0.25, 0), (12.8, 0.5, 2 * WELL), (0.45, 0.72, 0.42, 1), collider={"class": "BoxCollider"}),
        mesh("ground_right", (8.6, -0.25, 0), (12.8, 0.5, 2 * WELL), (0.45, 0.72, 0.42, 1), collider={"class": "BoxCollider"}),
        mesh("well", (0, 0.01, 0), (2 * WELL, 0.02, 2 * WELL), (0.12, 0.1, 0.16, 1)),
        mesh("rim_far", (0, 0.05, WELL + 0.1), (2 * WELL + 0.4, 0.1, 0.2), (0.55, 0.55, 0.62, 1)),
        mesh("rim_near", (0, 0.05, -WELL - 0.1), (2 * WELL + 0.4, 0.1, 0.2), (0.55, 0.55, 0.62, 1)),
        mesh("rim_left", (-WELL - 0.1, 0.05, 0), (0.2, 0.1, 2 * WELL), (0.55, 0.55, 0.62, 1)),
        mesh("rim_right", (WELL + 0.1, 0.05, 0), (0.2, 0.1, 2 * WELL), (0.55, 0.55, 0.62, 1)),
        mesh("well_floor", (0, -8, 0), (2 * WELL, 0.5, 2 * WELL), (0.1, 0.1, 0.1, 1), collider={"class": "BoxCollider"}),
        tower, flyer,
        {"name": "round", "components": [
            {"class": "helix_round", "floor": -1, "won": {"object": "Canvas/won"},
             "lost": {"object": "Canvas/lost"},
             "blocks": [{"component": "RigidBody", "object": "helix/block_%d" % (i + 1)}
                        for i in range(len(DROPS))]}]}]
    for i, (x, y, z, w) in enumerate([(-5, 13, 6, 3), (4.5, 14.5, 8, 4), (7, 10.5, 10, 2.5)]):
        objects.append(mesh("cloud_%d" % (i + 1), (x, y, z), (w, w * 0.35, 1), (1, 1, 1, 1), shape="sphere"))
    objects.append({"name": "Canvas", "components": [{"class": "Canvas"}], "children": [
        label("title", "Helix drop", 44, (0, 580), (640, 70), (0.1, 0.2, 0.4, 1)),
        label("hint", "Spin a gap under each falling block", 28, (0, 525),
              (680, 50), (0.15, 0.3, 0.5, 1)),
        key_control("left", (-200, 130), (220, 150), "LEFT", "Left", "ui_arrow_left"),
        key_control("right", (200, 130), (220, 150), "RIGHT", "Right", "ui_arrow_right"),
        *low(end_panel("won", "ALL THROUGH!", (1, 0.85, 0.25, 1), (0.1, 0.14, 0.3, 0.94),
                       "helix_stack_next_level", "helix_stack_restart_script",
                       extra_text="Eight blocks down the well"),
             end_panel("lost", "STUCK!", (1, 0.4, 0.35, 1), (0.16, 0.08, 0.12, 0.94),
                       "helix_stack_next_level", "helix_stack_restart_script",
                       extra_text="A block froze on a step"))]})
    write_scene(os.path.join(SCENES, "helix.json"), objects)


if __name__ == "__main__":
    disc_scene()
    helix_scene()
