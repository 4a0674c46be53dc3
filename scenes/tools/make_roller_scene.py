#!/usr/bin/env python3
"""Writes scenes/12.json, the roller ball: a track with two slalom zones and a boost strip, the
launch line, eight hoops flown through with gravity off, a landing track with the end wall and
the final cube. The ball carries a car body that noses towards the next hoops and takes each
one down behind the ball. Steering matters while the ball rolls slowly: two pits cut the
slalom, one in the middle and one on the right, so the ball must weave round them (once
boosted, the forward torque leaves the steering little say). A ball that falls, stops short of
the cube or runs too long has lost."""
from vehicle_kit import box, mesh, ref, rect, label, arrow_controls, won_panel, write_scene

TRACK = [0.32, 0.34, 0.42, 1]
RAIL = [0.95, 0.95, 0.98, 1]
LAUNCH_Z = 16
# The slalom's pits (z0, z1, x0, x1): one in the middle, to be passed on either side, then one
# on the right, to be passed on the left.
PITS = [(-3.5, 1.0, -1.8, 1.8), (3.0, 6.5, 0.9, 4)]
CAR_LAYER, POINT_LAYER = 8, 9           # the car body meets only the waypoints


def track(name, z0, z1):
    """A track piece from z0 to z1 with rails on both sides; its top is at y 0."""
    zc, length = (z0 + z1) / 2, z1 - z0
    return [box(name, (0, -0.5, zc), (8, 1, length), TRACK),
            box(name + "_rail_l", (-4.15, 0.4, zc), (0.3, 0.8, length), RAIL),
            box(name + "_rail_r", (4.15, 0.4, zc), (0.3, 0.8, length), RAIL)]


def track_with_pits(name, z0, z1, pits):
    """A track piece with rectangular pits cut into its deck; a dark floor lies far below each."""
    out = track(name, z0, z1)[1:]  # the rails
    cuts = sorted({z0, z1, *[p[0] for p in pits], *[p[1] for p in pits]})
    for k, (a, b) in enumerate(zip(cuts, cuts[1:])):
        spans = [(-4, 4)]
        for (pz0, pz1, px0, px1) in pits:
            if pz0 <= a and b <= pz1:
                spans = [(lo, hi) for (sx0, sx1) in spans
                         for (lo, hi) in ((sx0, min(sx1, px0)), (max(sx0, px1), sx1)) if hi - lo > 0.01]
        for m, (lo, hi) in enumerate(spans):
            out.append(box("%s_%d_%d" % (name, k, m), ((lo + hi) / 2, -0.5, (a + b) / 2), (hi - lo, 1, b - a), TRACK))
    for k, (pz0, pz1, px0, px1) in enumerate(pits):
        out.append(box("pit_%d_floor" % k, ((px0 + px1) / 2, -12, (pz0 + pz1) / 2), (px1 - px0, 0.2, pz1 - pz0),
                       [0.12, 0.1, 0.14, 1], collider=False))
        # The pit's mouth is drawn over the painted zones (which cross it); it stops nothing.
        out.append(box("pit_%d_mouth" % k, ((px0 + px1) / 2, 0.012, (pz0 + pz1) / 2), (px1 - px0, 0.004, pz1 - pz0),
                       [0.06, 0.05, 0.08, 1], collider=False))
        out.append(box("pit_%d_lip" % k, ((px0 + px1) / 2, -0.04, pz0 - 0.15), (px1 - px0, 0.03, 0.3),
                       [0.95, 0.8, 0.15, 1], collider=False))
    return out


def strip(name, z0, z1, color, arrows):
    """A painted zone on the track, with chevrons showing which way it pushes."""
    zc = (z0 + z1) / 2
    o = mesh(name, "box", (0, 0.005, zc), (7.9, 0.01, z1 - z0), color)
    o["children"] = [mesh("chevron_%d" % i, "box", (x / 7.9, 0.6, (z - zc) / (z1 - z0)),
                          (0.05, 0.4, 0.6 / (z1 - z0)), [1, 1, 1, 1], rot=(0, yaw, 0))
                     for i, (x, z, yaw) in enumerate(arrows)]
    return o


objects = [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2.5, -15], "rotation": [12, 0, 0],
     "components": [{"class": "Camera", "field_of_view": 60, "background": [0.98, 0.72, 0.55, 1]},
                    {"class": "rollerball_cam", "player": ref("ball"), "ball": ref("ball"),
                     "point1": ref("cam_point1"), "point2": ref("cam_point2"), "z_offset": 6,
                     "y_offset": 2.6, "move": 9, "RotationSpeed": 4, "RotationSpeed2": 3}]},
    {"name": "cam_point1", "position": [13, 9, 30]},
    {"name": "cam_point2", "position": [0, 5, 40]},
]
objects += track_with_pits("track", -12, 20, PITS)
objects += track("landing", 54, 100)
# Slalom: pushed left from z -5.97 to -0.93, right from there to 4; the boost strip from 6.
objects.append(strip("slalom_left", -5.96529, -0.93, [0.2, 0.5, 0.95, 1],
                     [(-1.2, z, a) for z in (-4.5, -2.5) for a in (40, -40)]))
objects.append(strip("slalom_right", -0.93, 4, [0.98, 0.55, 0.15, 1],
                     [(1.2, z, a) for z in (0.5, 2.5) for a in (-40, 40)]))
objects.append(strip("boost", 6, LAUNCH_Z, [0.95, 0.2, 0.25, 1],
                     [(0, z, a) for z in (7.5, 10, 12.5, 15) for a in (35, -35)]))
objects.append({"name": "force1_end", "position": [0, 0, LAUNCH_Z], "children": [
    mesh("arch_l", "box", (-4.2, 2, 0), (0.4, 4, 0.4), [1, 0.85, 0.2, 1]),
    mesh("arch_r", "box", (4.2, 2, 0), (0.4, 4, 0.4), [1, 0.85, 0.2, 1]),
    mesh("arch_top", "box", (0, 4.2, 0), (8.8, 0.4, 0.4), [1, 0.85, 0.2, 1])]})

# Waypoints: point[0] catches the launched ball across the whole track; 1 to 8 are hoops.
hoops = [(0, 2.5, 23), (2.5, 4.5, 29), (3, 7, 35), (0, 8, 40), (-2.5, 7, 44), (-2.5, 5.5, 48),
         (0, 4.5, 52), (0.5, 3, 56)]
objects.append({"name": "point_0", "tag": "point", "layer": POINT_LAYER, "position": [0, 2, LAUNCH_Z + 2.5],
                "components": [{"class": "BoxCollider", "size": [8, 4, 1], "trigger": True}]})
for i, p in enumerate(hoops, start=1):
    objects.append({"name": "point_%d" % i, "tag": "point", "layer": POINT_LAYER, "position": list(p),
                    "components": [{"class": "SphereCollider", "radius": 0.7, "trigger": True}],
                    "children": [mesh("hoop", "cylinder", (0, 0, 0), (2.4, 0.04, 2.4),
                                      [0.3, 0.95, 1, 0.35], rot=(90, 0, 0)),
                                 mesh("rim_t", "box", (0, 1.2, 0), (2.4, 0.12, 0.12), [0.2, 0.9, 1, 1]),
                                 mesh("rim_b", "box", (0, -1.2, 0), (2.4, 0.12, 0.12), [0.2, 0.9, 1, 1]),
                                 mesh("rim_l", "box", (-1.2, 0, 0), (0.12, 2.4, 0.12), [0.2, 0.9, 1, 1]),
                                 mesh("rim_r", "box", (1.2, 0, 0), (0.12, 2.4, 0.12), [0.2, 0.9, 1, 1])]})

# Two gates on the landing track count the tenth and eleventh waypoints: the final push and
# the catch-up camera's restart stop at the second, so the camera can catch up.
for i, z in ((9, 64), (10, 74)):
    objects.append({"name": "point_%d" % i, "tag": "point", "layer": POINT_LAYER, "position": [0, 1.5, z],
                    "components": [{"class": "BoxCollider", "size": [8, 3, 0.6], "trigger": True}],
                    "children": [mesh("gate_l", "box", (-4.2, 0.5, 0), (0.3, 4, 0.3), [0.2, 0.9, 1, 1]),
                                 mesh("gate_r", "box", (4.2, 0.5, 0), (0.3, 4, 0.3), [0.2, 0.9, 1, 1]),
                                 mesh("gate_top", "box", (0, 2.5, 0), (8.7, 0.3, 0.3), [0.2, 0.9, 1, 1])]})

ball = {"name": "ball", "tag": "Player", "position": [0, 0.5, -9],
        "components": [
            {"class": "MeshRenderer", "mesh": "sphere", "color": [0.95, 0.95, 1, 1]},
            {"class": "SphereCollider", "radius": 0.5, "friction": 0.8},
            {"class": "RigidBody", "mass": 1, "drag": 0.6, "continuous": True},
            {"class": "rollerball_move", "speed": 3, "push_force_z": 1.2, "push_force_y": 0,
             "fire": ref("fire"), "force1_end": ref("force1_end"), "holder": ref("holder"),
             "end_wall": ref("end_wall"), "move": 9,
             "point": [ref("point_%d" % i) for i in range(9)]}],
        "children": [mesh("band", "sphere", (0, 0, 0), (1.01, 0.25, 1.01), [0.9, 0.2, 0.3, 1]),
                     mesh("band2", "sphere", (0, 0, 0), (0.25, 1.01, 1.01), [0.2, 0.4, 0.95, 1])]}
objects += [
    ball,
    {"name": "holder", "position": [0, 0.6, -9],
     "components": [{"class": "MeshRenderer", "mesh": "cylinder", "color": [1, 0.8, 0.2, 0.9]},
                    {"class": "rollerball_holder", "ball": ref("ball")}],
     "scale": [1.5, 0.06, 1.5]},
    {"name": "fire", "active": False, "position": [0, 0.5, -9],
     "components": [{"class": "ParticleEffect", "count": 6, "lifetime": 0.5, "speed": 1.5, "size": 0.5,
                     "end_size": 0.1, "color": [1, 0.8, 0.2, 1], "end_color": [1, 0.15, 0.05, 0],
                     "spread": 60, "loop": True, "interval": 0.03, "play_on_start": True},
                    {"class": "roller_fire", "ball": ref("ball")}]},
    # A guard in a lane of its own beside the start, slid by the same steering.
    box("guard_lane", (-6, -0.5, -8), (3, 1, 6), [0.25, 0.27, 0.33, 1]),
    box("guard", (-6, 0.45, -8), (1.2, 0.9, 0.6), [0.95, 0.85, 0.2, 1],
        comps=[{"class": "RigidBody", "mass": 1, "freeze_rotation_x": True, "freeze_rotation_y": True,
                "freeze_rotation_z": True, "freeze_position_z": True},
               {"class": "roller_wall", "speed": 240}],
        children=[mesh("stripe", "box", (0, 0, -0.51), (0.3, 1, 0.02), [0.1, 0.1, 0.1, 1])]),
    box("end_wall", (0, 2, 99), (8, 4, 1), [0.9, 0.25, 0.3, 1], active=False),
    box("final_cube", (2.4, 1.5, 86), (3, 3, 3), [1, 0.82, 0.2, 1],
        comps=[{"class": "roller_final_cube", "splash": ref("splash"), "awesome": ref("Canvas/won_awesome")}],
        children=[mesh("star", "box", (0, 0, -0.51), (0.5, 0.5, 0.02), [1, 1, 1, 1], rot=(0, 0, 45))]),
    {"name": "splash", "active": False, "position": [2.4, 2, 84],
     "components": [{"class": "ParticleEffect", "count": 60, "lifetime": 1.2, "speed": 6, "size": 0.35,
                     "end_size": 0.1, "color": [0.3, 0.8, 1, 1], "end_color": [1, 1, 1, 0], "spread": 180,
                     "gravity": -4, "play_on_start": True}]},
    {"name": "Canvas", "components": [{"class": "Canvas"}], "children": [
        label("title", "Roll, boost and fly!", 38, (0, 580), (680, 70), (0.25, 0.1, 0.05, 1)),
        *arrow_controls(),
        won_panel("won_awesome", "AWESOME!", y=380),
        won_panel("lost", "Missed!", y=380)]},
    # The car body rides on the ball; its collider, a little smaller than the ball and at its
    # centre, meets only the waypoints, each just after the ball has.
    {"name": "car_body", "layer": CAR_LAYER, "position": [0, 0.5, -9],
     "components": [{"class": "SphereCollider", "radius": 0.48},
                    {"class": "RigidBody", "kinematic": True},
                    {"class": "rollerball_car", "ball": ref("ball"), "RotationSpeed": 3,
                     "points": [ref("point_%d" % i) for i in range(5)]}],
     "children": [mesh("shell", "box", (0, 0.62, -0.05), (0.9, 0.22, 1.3), [0.2, 0.75, 0.45, 1]),
                  mesh("roof", "box", (0, 0.8, -0.15), (0.6, 0.18, 0.6), [0.8, 0.95, 1, 1]),
                  mesh("nose", "box", (0, 0.6, 0.62), (0.5, 0.12, 0.1), [1, 0.85, 0.2, 1])]},
    # Fallen into the pit, stopped short of the cube or still rolling after 40 s: lost.
    {"name": "watch", "components": [
        {"class": "course_watch", "target": ref("ball"), "lost": ref("Canvas/lost"),
         "ends": [ref("Canvas/won_awesome")], "min": [-6, -3, -20], "max": [6, 40, 110],
         "still_time": 2.5, "time_limit": 40}]},
]

write_scene("12", {"physics": {"ignore_layers": [[CAR_LAYER, 0], [CAR_LAYER, CAR_LAYER]]},
                   "objects": objects})
