#!/usr/bin/env python3
"""Writes scenes/ants.json, the ant crowd: 300 ants in three bands of rows walk to a crowd
centre on a sugar cube, legs rocking; red splash marks pulse on the ground."""
from vehicle_kit import box, mesh, ref, rect, label, button, write_scene

BODY = [0.18, 0.07, 0.05, 1]
LEG = [0.1, 0.05, 0.03, 1]
ROWS, PER_ROW, GAP = 15, 20, 1.1
CENTRE = (0, 0, 0)


def ant(move):
    """An ant facing +z with three leg pairs, each one bar across the body on its own pivot."""
    legs = []
    for i, z in enumerate((0.12, 0, -0.12)):
        start, end = (-25, 25) if i % 2 == 0 else (25, -25)
        legs.append({"name": "legs_%d" % (i + 1), "position": [0, 0.1, z],
                     "components": [{"class": "ant_leg_lerp", "lerp_speed": 14, "start_x": start, "end_x": end}],
                     "children": [mesh("bar", "box", (0, -0.04, 0), (0.55, 0.025, 0.025), LEG)]})
    return {"name": "ant", "repeat": {"count": PER_ROW, "step": [GAP, 0, 0]},
            "components": [{"class": "ant_move", "crowd_centre": ref("crowd_centre"), "move": move,
                            "RotationSpeed": 4}],
            "children": [mesh("abdomen", "sphere", (0, 0.13, -0.22), (0.22, 0.18, 0.3), BODY),
                         mesh("thorax", "sphere", (0, 0.13, 0.02), (0.15, 0.13, 0.18), BODY),
                         mesh("head", "sphere", (0, 0.15, 0.2), (0.15, 0.13, 0.14), BODY),
                         mesh("antenna", "box", (0, 0.22, 0.3), (0.22, 0.015, 0.015), LEG, rot=(0, 0, 0))]
            + legs}


objects = [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 19, -13], "rotation": [55, 0, 0],
     "components": [{"class": "Camera", "field_of_view": 60, "background": [0.8, 0.9, 1, 1]}]},
    box("ground", (0, -0.5, 0), (60, 1, 60), [0.62, 0.5, 0.3, 1]),
    {"name": "crowd_centre", "position": list(CENTRE), "children": [
        mesh("sugar", "box", (0, 0.3, 0), (0.7, 0.6, 0.7), [1, 1, 1, 1], rot=(0, 30, 0))]},
]
# Three bands of five rows, walking faster the farther they start.
width = (PER_ROW - 1) * GAP
for band, move in enumerate((0.5, 0.7, 0.9)):
    for row in range(5):
        r = band * 5 + row
        z = -(ROWS - 1) * GAP / 2 + r * GAP
        z_off = z if abs(z) > 2 else z + (3 if z >= 0 else -3)
        objects.append({"name": "row_%d" % (r + 1), "position": [-width / 2, 0, round(z_off * 1.4, 3)],
                        "children": [ant(move)]})
# Splash marks pulsing on the ground.
for i, (x, z, rate) in enumerate([(-8, 6, 2), (7, -5, 2), (-5, -9, 3), (9, 8, 3), (2, 12, 2.5)]):
    objects.append({"name": "splash_%d" % (i + 1), "position": [x, 0.02, z], "scale": [2.2, 0.02, 2.2],
                    "components": [{"class": "MeshRenderer", "mesh": "cylinder", "color": [0.85, 0.15, 0.1, 1]},
                                   {"class": "ant_splash_lerp", "lerp_speed": rate}]})

objects.append({"name": "Canvas", "components": [{"class": "Canvas"}], "children": [
    label("title", "Ants: every one heads for the sugar", 32, (0, 590), (680, 60), (0.25, 0.12, 0.05, 1)),
    # A showcase with no end: its level buttons stay on screen.
    {"name": "panel", "components": [rect((0, -560), (560, 120)), {"class": "Image", "color": [0.1, 0.14, 0.26, 0.8]}],
     "children": [
         button("next", (-130, 0), (220, 90), (0.2, 0.75, 0.35, 1), "NEXT", "helix_stack_next_level",
                "Canvas/panel/next", "yoyo"),
         button("restart", (130, 0), (220, 90), (0.9, 0.45, 0.2, 1), "AGAIN", "restart_quake_level",
                "Canvas/panel/restart", "selectscene")]},
]})

write_scene("ants", {"objects": objects})
