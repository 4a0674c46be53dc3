#!/usr/bin/env python3
"""Writes scenes/path_football.json and its demo: a pitch running along +z to a goal, the ball
(the walker, on a navigation agent) at the near end and the footballer beside it. The camera
starts low, tilts up and then follows the ball from behind and above. Holding the finger (or
the mouse) draws a path on the grass with a pen at its end; letting go hands it to the ball,
which walks it. Five tries, shown by five balls at the top; a path that ends in the goal mouth
(z above 2.28, x within 0.5) starts the goal sequence, and the ball entering the goal shows the
won panel. A press after the fifth try shows the out-of-tries panel."""
import math
import os

from scene_kit import comp, ref, rect
from vehicle_kit import box, mesh, write_scene, won_panel
import drawfoot_kit as kit

IGNORE_RAYS = 2  # the engine's "ignore ray casts" layer: the drawing's ray goes through these
BALL_START = (0, kit.BALL_RADIUS, -3)
CAM_START = (0, 1.0, -5.5)
FOV = 60
GRASS = [0.3, 0.68, 0.3, 1]
STRIPE = [0.34, 0.74, 0.34, 1]
# The demo's path: from the ball through both coins into the goal mouth.
PATH = [(0, -2.9), (-0.35, -2.0), (-0.6, -1.2), (-0.3, -0.2), (0.35, 0.6), (0.45, 1.4),
        (0.15, 2.1), (0.05, 2.55)]
COINS = [(-0.6, -1.2), (0.38, 0.8)]
DRAW_AT = 2.0  # the camera follows the ball by then


# The camera's pose while the demo draws (DRAW_AT and half a second on), as dumps of runs at
# those moments show: 2 above and 2.8 behind the ball, which rises with its base offset since
# the camera began to follow, looking down at it.
CAMERA_AT_DRAW = ((0, 2.304, -5.8), 35.45)


def to_screen(w):
    """Pixels on the 720 x 1280 reference screen of a world point seen by the settled camera."""
    (px, py, pz), pitch = CAMERA_AT_DRAW
    t = math.radians(pitch)
    d = (w[0] - px, w[1] - py, w[2] - pz)
    right = d[0]
    up = d[1] * math.cos(t) + d[2] * math.sin(t)
    fwd = -d[1] * math.sin(t) + d[2] * math.cos(t)
    half_h = math.tan(math.radians(FOV / 2))
    half_w = half_h * 720 / 1280
    return ((right / (fwd * half_w) + 1) / 2 * 720, (up / (fwd * half_h) + 1) / 2 * 1280)


def write_demo(end=12):
    lines = ["# Path football: once the camera follows the ball, one stroke from the ball through",
             "# both coins into the goal mouth; the ball walks it and scores.",
             "# Written by scenes/tools/make_path_football_scene.py."]
    t = DRAW_AT
    steps = 4  # frames between two corners of the path
    for i, (x, z) in enumerate(PATH):
        if i == 0:
            lines.append("%.4f pointer_down %.1f %.1f" % ((t,) + to_screen((x, 0, z))))
            continue
        x0, z0 = PATH[i - 1]
        for k in range(1, steps + 1):
            f = k / steps
            t += 1 / 60
            sx, sy = to_screen((x0 + (x - x0) * f, 0, z0 + (z - z0) * f))
            lines.append("%.4f pointer_move %.1f %.1f" % (t, sx, sy))
    lines.append("%.4f pointer_up %.1f %.1f" % (t + 1 / 60, sx, sy))
    lines.append("%g quit" % end)
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "..", "demos", "path_football.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")


def on_layer(o, layer):
    o["layer"] = layer
    return o


walker = kit.ball(BALL_START, extra=[
    comp("NavigationAgent", speed=3, acceleration=60, radius=0.1, height=0.4,
         base_offset=kit.BALL_RADIUS, update_rotation=False),
    comp("pathmover")])
walker["components"] = [c for c in walker["components"] if c["class"] != "RigidBody"]
walker["components"].insert(2, comp("RigidBody", kinematic=True))
on_layer(walker, IGNORE_RAYS)

# Below the hint (which pulses at 990 to 1070 up the screen), clear of it.
icons = [{"name": "try_%d" % i, "components": [rect((-120 + 60 * i, -340), (48, 48), (0.5, 1)),
                                               comp("Image", sprite="circle", color=[1, 1, 1, 1])]}
         for i in range(5)]

objects = [
    {"name": "Main Camera", "tag": "MainCamera", "position": list(CAM_START), "rotation": [52, 0, 0],
     "components": [comp("Camera", field_of_view=FOV, background=[0.5, 0.75, 0.95, 1]),
                    comp("draw_camm", player_ball=ref("ball"), r_speed=22, m_speed=0.05, z_off=1,
                         RotationSpeed=6)]},
    # The drawing comes before the walker, which looks it up when it is created.
    {"name": "path", "components": [
        comp("LineRenderer", width=0.1, color=[1, 1, 1, 0.95]),
        comp("pathcreator", r=ref("Canvas/lost"), p=ref("pen"),
             b1=[ref("Canvas/tries/try_%d" % i) for i in range(5)])]},
    {"name": "pen", "position": [0, 0.25, -3], "components": [comp("pen_pos")], "children": [
        mesh("shaft", "cylinder", (0, 0.1, 0), (0.05, 0.18, 0.05), [1, 0.75, 0.15, 1], rot=(0, 0, 20)),
        mesh("tip", "sphere", (0.05, -0.08, 0), (0.05, 0.05, 0.05), [0.2, 0.2, 0.2, 1])]},
    box("pitch", (0, -0.5, 0), (5, 1, 9), GRASS, tag="ground",
        comps=[comp("WalkableSurface")]),
    mesh("halfway", "box", (0, 0.005, -0.687), (5, 0.01, 0.05), [1, 1, 1, 0.9]),
    mesh("box_line", "box", (0, 0.005, 1.6), (2.4, 0.01, 0.05), [1, 1, 1, 0.9]),
    mesh("stand", "box", (0, 0.6, 5.2), (7, 1.4, 1), [0.35, 0.38, 0.5, 1]),
    kit.footballer((1.2, kit.BALL_RADIUS, -3.8)),
    walker,
]
for i in range(4):
    objects.append(mesh("stripe_%d" % i, "box", (0, 0.003, -3.5 + 2 * i), (5, 0.01, 1), STRIPE))
for i, (x, z) in enumerate(COINS):
    c = kit.coin("coin_%d" % (i + 1), (x, 0.3, z))
    c["rotation"] = [90, 0, 0]
    objects.append(on_layer(c, IGNORE_RAYS))
goal = kit.goal((0, 0, 2.5), width=1.3, height=0.9, depth=0.6, facing_x=False,
                drawing=ref("path", "pathcreator"), lost=ref("Canvas/lost"))
for o in goal:
    if o["name"] == "goal_mouth":
        on_layer(o, IGNORE_RAYS)
objects += goal
lost = won_panel("lost", "OUT OF TRIES", y=250)
objects.append(kit.canvas("Draw a path to the goal!", "Hold and draw from the ball",
                          extra=[{"name": "tries", "components": [rect((0, 0), (720, 1280))],
                                  "children": icons}, lost]))

write_scene("path_football", {"templates": kit.templates(), "objects": objects})
write_demo()
