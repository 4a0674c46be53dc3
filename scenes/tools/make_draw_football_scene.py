#!/usr/bin/env python3
"""Writes scenes/draw_football.json: a side view of a ball on a ledge high on the left and a goal
low on the right, with a drop between them. Holding the finger (or the mouse) lays dots under
it; the ball rolls on them, so a line drawn from the ledge down to the goal carries it through
the coins into the goal mouth, which starts the goal sequence and shows the won panel.

The camera is orthographic and looks straight along +z, so a dot lands exactly under the
finger; it stands above 1.8, so it never tilts and only moves for the goal sequence, which
brings it level with the ball in the goal (still above 1.8, so the sequence keeps running)."""
from scene_kit import comp, ref
from vehicle_kit import box, mesh, won_panel, write_scene
import drawfoot_kit as kit

CAM = (0, 5, -10)
ORTHO = 4  # half the visible height: the view spans y 1..9 and x about -2.25..2.25
LEDGE_TOP = 6.5
GOAL_FLOOR = 3.0
GRASS = [0.3, 0.7, 0.3, 1]
# The line the demo draws, from just off the ledge down to the goal's floor; the coins sit on
# the path of the ball's centre rolling down it (a ball radius and a dot radius above it).
LINE_FROM, LINE_TO = (-0.85, 6.45), (1.0, 3.15)
ON_LINE = kit.BALL_RADIUS + 0.07
EARTH = [0.55, 0.38, 0.22, 1]

def along(t):
    """The ball's centre rolling over the line at fraction t of its length."""
    (x0, y0), (x1, y1) = LINE_FROM, LINE_TO
    dx, dy = x1 - x0, y1 - y0
    n = (dx * dx + dy * dy) ** 0.5
    return (x0 + dx * t - dy / n * ON_LINE, y0 + dy * t + dx / n * ON_LINE, 0)


def to_screen(x, y):
    """Pixels on the 720 x 1280 reference screen of a point of the plane z = 0."""
    half_w = ORTHO * 720 / 1280
    return ((x - CAM[0] + half_w) / (2 * half_w) * 720, (y - CAM[1] + ORTHO) / (2 * ORTHO) * 1280)


def write_demo(start=1.0, seconds=1.0, end=12):
    """The demo: the line drawn in one stroke, a pointer move each frame."""
    frames = int(seconds * 60)
    lines = ["# Draw football: one stroke from just off the ledge down to the goal's floor while",
             "# the footballer nudges the ball to the edge; the ball rolls down the dots through",
             "# both coins into the goal mouth. Written by scenes/tools/make_draw_football_scene.py."]
    for i in range(frames + 1):
        t = i / frames
        x = LINE_FROM[0] + (LINE_TO[0] - LINE_FROM[0]) * t
        y = LINE_FROM[1] + (LINE_TO[1] - LINE_FROM[1]) * t
        sx, sy = to_screen(x, y)
        event = "pointer_down" if i == 0 else "pointer_move"
        lines.append("%.4f %s %.1f %.1f" % (start + i / 60, event, sx, sy))
    lines.append("%.4f pointer_up %.1f %.1f" % (start + (frames + 1) / 60, sx, sy))
    lines.append("%g quit" % end)
    import os
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "..", "demos", "draw_football.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")


BACKDROP = 12  # the layer only the backdrop camera draws
CROWD = [[0.9, 0.2, 0.2, 1], [0.2, 0.4, 0.9, 1], [0.6, 0.3, 0.75, 1], [0.95, 0.95, 0.95, 1], [0.3, 0.75, 0.35, 1]]


def backdrop(o):
    o["layer"] = BACKDROP
    for c in o.get("children", []):
        backdrop(c)
    return o


def stand():
    """The crowd's stand far behind the pitch: tiers of fans in team colours."""
    kids = [mesh("tiers", "box", (0, 0, 0.6), (16, 4.6, 1), [0.45, 0.47, 0.55, 1]),
            mesh("roof", "box", (0, 2.7, 0.2), (16.6, 0.35, 2.2), [0.85, 0.3, 0.2, 1])]
    for row in range(4):
        for i in range(22):
            kids.append(mesh("fan_%d_%d" % (row, i), "sphere", (-7.35 + 0.7 * i + 0.35 * (row % 2), -1.6 + 1.05 * row, 0),
                             (0.42, 0.5, 0.3), CROWD[(i * 3 + row) % len(CROWD)]))
    return {"name": "stand", "position": [0, 5.2, 16], "children": kids}


objects = [
    # The backdrop, on a perspective camera of its own drawn first: when the ball crosses the
    # drop (the field trigger), this camera drifts in towards the crowd.
    backdrop({"name": "backdrop_camera", "position": [0, 5, -6],
              "components": [comp("Camera", field_of_view=60, depth=-1, culling_mask=1 << BACKDROP,
                                  background=[0.55, 0.8, 0.98, 1]),
                             comp("cam_draw_football")]}),
    backdrop(mesh("hill_far", "sphere", (-2, -3, 24), (34, 16, 1), [0.45, 0.75, 0.45, 1])),
    backdrop(mesh("hill_near", "sphere", (9, -4, 21), (22, 12, 1), [0.4, 0.68, 0.4, 1])),
    backdrop(stand()),
    backdrop(mesh("cloud_1", "sphere", (-5, 13.5, 26), (5, 1.6, 0.3), [1, 1, 1, 1])),
    backdrop(mesh("cloud_2", "sphere", (5, 12, 26), (4, 1.3, 0.3), [1, 1, 1, 1])),
    # Over the drop between ledge and goal: the ball rolling through starts the drift.
    {"name": "field", "position": [0.6, 5, 0], "components": [
        comp("BoxCollider", trigger=True, size=[1.6, 5, 1.2]), comp("move_field")]},
    {"name": "Main Camera", "tag": "MainCamera", "position": list(CAM),
     "components": [comp("Camera", orthographic=True, orthographic_size=ORTHO, clear_color=False,
                         culling_mask=-1 & ~(1 << BACKDROP), background=[0.55, 0.8, 0.98, 1]),
                    comp("draw_camm", player_ball=ref("ball"), r_speed=20, m_speed=0.04, z_off=1,
                         RotationSpeed=2)]},
    # The ledge the ball starts on, sloping gently down to the right.
    box("ledge", (-1.65, LEDGE_TOP - 0.25, 0), (1.5, 0.5, 1.2), GRASS, tag="ground"),
    box("ledge_rock", (-1.75, LEDGE_TOP - 1.4, 0.05), (1.2, 1.9, 1), EARTH, collider=False),
    # The goal's floor on the right and the pitch beneath.
    box("goal_floor", (2.7, GOAL_FLOOR - 0.25, 0), (3.8, 0.5, 1.2), GRASS, tag="ground"),
    box("goal_rock", (2.7, GOAL_FLOOR - 1.3, 0.05), (3.7, 1.6, 1), EARTH, collider=False),
    box("stop_wall", (2.35, GOAL_FLOOR + 0.45, 0), (0.1, 0.9, 1.2), [0.15, 0.2, 0.25, 1]),
    mesh("pit", "box", (1, 1.1, 0.3), (9, 0.6, 1), [0.2, 0.45, 0.75, 1]),
    {"name": "pen", "components": [comp("draw_player", ball={"template": "dot"})]},
    kit.ball((-1.45, LEDGE_TOP + kit.BALL_RADIUS, 0), freeze_z=True),
    kit.footballer((-2.25, LEDGE_TOP + kit.BALL_RADIUS, 0), push=True),
    kit.coin("coin_1", along(0.32)),
    kit.coin("coin_2", along(0.65)),
]
objects += kit.goal((1.9, GOAL_FLOOR, 0), height=0.9, depth=0.7, lost=ref("Canvas/lost"))
# Below the view: a ball (or anything tagged "Player") falling in has missed the goal.
objects.append({"name": "out", "position": [0, -1, 0], "components": [
    comp("BoxCollider", trigger=True, size=[40, 1, 10]),
    comp("draw_out", won=ref("Canvas/won"), lost=ref("Canvas/lost"))]})
objects.append(kit.canvas("Draw a line for the ball!", "Hold and draw from the ball to the goal",
                          extra=[won_panel("lost", "BALL LOST", y=250)]))

write_scene("draw_football", {"templates": kit.templates(), "objects": objects})
write_demo()
