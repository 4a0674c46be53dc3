#!/usr/bin/env python3
"""Writes the three rolly scenes: "rolly_bumper" (the bumper car), "rolly_chariot" (the chariot)
and "rolly_push" (the push car). The player's vehicle catches the small car driving ahead on a
long road, carries it to the barrier and (bumper car and chariot) throws it over on to the
landing field, where it touches the catch board that shows the won panel; the push car carries
it up to the gate, whose arch shows the won panel. The small car drives off to one side (the
bumper car and the chariot must steer to it) or below the push car's flight (which must dive),
so a vehicle left alone misses it; a vehicle that stops for good without a win, leaves the
road or runs too long meets the lost panel."""
from vehicle_kit import (box, mesh, ref, rect, label, arrow_controls, won_panel, write_scene, hold_pad,
                       LEFT_ARROW, RIGHT_ARROW)

ROAD = [0.3, 0.31, 0.35, 1]
GRASS = [0.45, 0.7, 0.35, 1]
START_Z, ROLLY_Z, BARRIER_Z = -120, -104, 10
ROLLY_X = 3.2        # the small car's lane, right of the vehicle's start (bumper, chariot)
PUSH_Y = 4.5         # the push car flies this high: above the small car until it dives
GATE_Z = -50         # the push car's gate
ROLLY_LAYER, BANNER_LAYER = 9, 10  # the push car's gate banner meets only the small car
PAINT = [[0.95, 0.3, 0.6, 1], [0.3, 0.8, 0.95, 1], [1, 0.8, 0.2, 1]]


def car_body(color, length=3.0, width=2.0, height=1.2, kind="bumper"):
    """Visual parts of a vehicle whose object origin is at its roof."""
    parts = [mesh("body", "box", (0, -height / 2, 0), (width, height * 0.75, length), color),
             mesh("cabin", "box", (0, -0.15, -0.2), (width * 0.8, 0.3, length * 0.5), [0.75, 0.9, 1, 1])]
    for i, (x, z) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)]):
        parts.append(mesh("wheel_%d" % i, "cylinder", (x * width * 0.5, -height + 0.3, z * length * 0.32),
                          (0.25, 0.6, 0.6), [0.1, 0.1, 0.1, 1], rot=(0, 0, 90)))
    if kind == "bumper":
        parts.append(mesh("bumper_ring", "cylinder", (0, -height + 0.35, 0), (width * 1.25, 0.2, length * 1.1),
                          [0.95, 0.85, 0.2, 1]))
    if kind == "chariot":
        parts.append(mesh("shield", "box", (0, -0.3, length / 2), (width, 0.9, 0.15), [0.85, 0.65, 0.2, 1]))
        for x in (-1.2, 1.2):
            parts.append(mesh("spoke_%d" % (x > 0), "cylinder", (x, -height + 0.45, 0), (0.2, 0.9, 0.9),
                              [0.85, 0.65, 0.2, 1], rot=(0, 0, 90)))
    return parts


def small_car(push):
    """The small car, with its origin at its wheels; the push car's is on a layer of its own,
    the only one that meets the gate's banner."""
    return {"name": "rolly", "tag": "rolly_car", "position": [0 if push else ROLLY_X, 0, ROLLY_Z],
            "layer": ROLLY_LAYER if push else 0,
            "components": [
                {"class": "BoxCollider", "center": [0, 0.4, 0], "size": [1.1, 0.8, 1.7]},
                {"class": "RigidBody", "mass": 1, "freeze_rotation_x": True, "freeze_rotation_y": True,
                 "freeze_rotation_z": True, "continuous": True},
                {"class": "rolly_car", "s": ref("Canvas/won")}],
            "children": [mesh("body", "box", (0, 0.4, 0), (1.1, 0.5, 1.7), [0.95, 0.25, 0.2, 1]),
                         mesh("top", "box", (0, 0.75, -0.1), (0.8, 0.3, 0.8), [0.8, 0.92, 1, 1])] +
                        [mesh("wheel_%d" % i, "cylinder", (x * 0.55, 0.18, z * 0.55), (0.15, 0.36, 0.36),
                              [0.1, 0.1, 0.1, 1], rot=(0, 0, 90))
                         for i, (x, z) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)])]}


def traffic_car(name, pos, yaw, color, speed, tag="other_cars", active=True):
    o = {"name": name, "tag": tag, "position": list(pos), "rotation": [0, yaw, 0],
         "components": [{"class": "BoxCollider", "center": [0, 0.5, 0], "size": [1.8, 1, 3]},
                        {"class": "RigidBody", "mass": 1.5}],
         "children": [mesh("body", "box", (0, 0.5, 0), (1.8, 0.8, 3), color),
                      mesh("cabin", "box", (0, 1.05, -0.2), (1.5, 0.4, 1.6), [0.8, 0.9, 1, 1])]}
    if speed:
        o["components"].append({"class": "roller_car2", "speed": speed, "rot_speed": 0})
    if not active:
        o["active"] = False
    return o


templates = {
    "bam": {"name": "bam", "components": [
        {"class": "TextLabel", "text": "BAM!", "size": 0.9, "color": [1, 0.3, 0.1, 1]},
        {"class": "text_perfect", "speed": 1}]},
    "paint": {"name": "paint", "components": [
        {"class": "ParticleEffect", "count": 30, "lifetime": 0.8, "speed": 4, "size": 0.35, "end_size": 0.1,
         "color": [0.95, 0.3, 0.6, 1], "end_color": [0.3, 0.8, 0.95, 0], "spread": 180, "gravity": -6}]},
    "skid": {"name": "skid", "rotation": [90, 0, 0], "scale": [0.35, 1.2, 1], "components": [
        {"class": "MeshRenderer", "mesh": "quad", "color": [0.08, 0.08, 0.08, 1]},
        {"class": "play_panel_des", "des_time": 1.2}]},
}


def scene(variant):
    kind = {"rolly_bumper": "bumper", "rolly_chariot": "chariot", "rolly_push": "push"}[variant]
    # The push car climbs once it leans back with the small car: its barrier is a tall gate,
    # nearer the catch.
    barrier_z, barrier_h = (GATE_Z, 12) if kind == "push" else (BARRIER_Z, 1)
    vehicle_cls = {"bumper": "b_d_car", "chariot": "chariot_player", "push": "push_car"}[kind]
    color = {"bumper": [0.2, 0.5, 0.95, 1], "chariot": [0.55, 0.3, 0.8, 1], "push": [0.2, 0.75, 0.4, 1]}[kind]
    end_z = BARRIER_Z + 120
    objects = [
        box("road", (0, -0.5, (START_Z - 10 + BARRIER_Z + 4) / 2), (12, 1, BARRIER_Z + 4 - START_Z + 10), ROAD,
            tag="ground"),
        box("field", (0, -0.5, (BARRIER_Z + 4 + end_z) / 2), (40, 1, end_z - BARRIER_Z - 4), GRASS, tag="ground"),
        box("barrier", (0, barrier_h / 2, barrier_z + 1.5), (12, barrier_h, 3), [0.95, 0.95, 0.95, 1],
            tag="rolly_leave",
            children=[mesh("stripe_%d" % i, "box", (-0.42 + i * 0.21, 0, -0.51), (0.1, 1, 0.02),
                           [0.9, 0.15, 0.15, 1]) for i in range(5)]),
    ]
    if kind != "push":
        # The catch board on the landing field: the thrown small car touching it shows the won
        # panel.
        objects.append(box("catch_board", (0, 4, BARRIER_Z + 58), (24, 8, 1), [1, 0.85, 0.2, 1], tag="Player",
            children=[mesh("bull", "cylinder", (0, 0, -0.55), (0.3, 0.05, 0.6), [0.9, 0.2, 0.2, 1],
                           rot=(90, 0, 0))]))
    # Lane marks.
    for i, z in enumerate(range(START_Z, BARRIER_Z, 8)):
        objects.append(mesh("lane_%d" % i, "box", (0, 0.005, z), (0.2, 0.01, 3), [1, 1, 1, 1]))
    # Parked cars to bump into before the catch, paint cubes on the road after it.
    objects.append(traffic_car("parked_1", (-4, 0, -112), 0, [0.9, 0.6, 0.2, 1], 0))
    objects.append(traffic_car("parked_2", (4, 0, -80), 0, [0.3, 0.8, 0.8, 1], 0))
    lane = 0 if kind == "push" else ROLLY_X
    for i, (x, z) in enumerate([(lane + 0.3, -70), (lane - 0.5, -48), (lane + 0.4, -26)][:1 if kind == "push" else 3]):
        objects.append(box("splash_cube_%d" % (i + 1), (x, 0.4, z), (0.8, 0.8, 0.8), PAINT[i], tag="splash_cube",
                           comps=[{"class": "RigidBody", "mass": 0.3}]))

    vehicle = {"name": "player_car", "position": [0, PUSH_Y if kind == "push" else 1.25, START_Z],
               "components": [{"class": "BoxCollider", "center": [0, -0.6, 0], "size": [2, 1.2, 3]},
                              {"class": "RigidBody", "mass": 10, "freeze_rotation_x": True,
                               "freeze_rotation_y": True, "freeze_rotation_z": True, "continuous": True}],
               "children": car_body(color, kind=kind) + [
                   {"name": "smoke", "active": False, "position": [0, -0.8, -1.6],
                    "components": [{"class": "ParticleEffect", "count": 4, "lifetime": 0.8, "speed": 1,
                                    "size": 0.5, "end_size": 1.2, "color": [0.85, 0.85, 0.85, 0.8],
                                    "end_color": [0.7, 0.7, 0.7, 0], "spread": 40, "loop": True,
                                    "interval": 0.06, "play_on_start": True}]}]}
    if kind == "push":
        vehicle["components"][1]["use_gravity"] = False
        vehicle["components"].append({"class": "push_car", "speed": 7, "rot_speed": 30})
        vehicle["children"].append({"name": "cam_point", "position": [0, 3.5, -7]})
    else:
        fields = {"class": vehicle_cls, "speed": 6, "rot_speed": 40, "q": {"template": "bam"},
                  "t": {"template": "paint"}, "s": ref("Canvas/horn"), "smoke": ref("player_car/smoke"),
                  "screech": {"template": "skid"}, "rolly": ref("rolly")}
        if kind == "bumper":
            fields.update({"cross_cars": ref("cross_cars"), "startz_cars": ref("startz_cars")})
        vehicle["components"].append(fields)
    objects += [vehicle, small_car(kind == "push")]

    if kind == "bumper":
        objects.append({"name": "startz_cars", "active": False, "children": [
            traffic_car("car_%d" % i, (x, 0, z), 0, c, 5)
            for i, (x, z, c) in enumerate([(-8.5, -96, [0.9, 0.9, 0.3, 1]), (8.5, -86, [0.9, 0.4, 0.4, 1]),
                                           (-8.5, -70, [0.4, 0.9, 0.5, 1])])]})
        objects.append({"name": "cross_cars", "active": False, "children": [
            traffic_car("car_%d" % i, (x, 0, z), 90, c, 6)
            for i, (x, z, c) in enumerate([(-16, BARRIER_Z + 20, [0.95, 0.6, 0.1, 1]),
                                           (-30, BARRIER_Z + 30, [0.5, 0.5, 0.95, 1])])]})
        # The traffic stands on side strips of road.
        objects.append(box("side_l", (-8.5, -0.5, -80), (4, 1, 40), ROAD))
        objects.append(box("side_r", (8.5, -0.5, -80), (4, 1, 40), ROAD))

    if kind == "push":
        cam = {"name": "Main Camera", "tag": "MainCamera", "position": [0, PUSH_Y + 3.3, START_Z - 8],
               "components": [{"class": "Camera", "field_of_view": 60, "background": [0.62, 0.82, 0.98, 1]},
                              {"class": "push_car_cam", "car": ref("player_car"),
                               "car_cam_movepoint": ref("player_car/cam_point"), "move": 12,
                               "RotationSpeed": 4}]}
    else:
        cam_cls = "b_d_cam" if kind == "bumper" else "chariot_cam"
        cam = {"name": "Main Camera", "tag": "MainCamera", "position": [0, 7 if kind == "bumper" else 10, START_Z - 8],
               "rotation": [28 if kind == "bumper" else 62, 0, 0],
               "components": [{"class": "Camera", "field_of_view": 60, "background": [0.62, 0.82, 0.98, 1]},
                              {"class": cam_cls, "car": ref("player_car"), "rolly": ref("rolly")}]}
    objects.insert(0, cam)

    title = {"bumper": "Catch the little car, then throw it!",
             "chariot": "Chariot: catch it and fling it!",
             "push": "Push car: catch it and carry it!"}[kind]
    controls = arrow_controls()
    if kind == "push":
        # The vertical axis pitches: "Vertical+" (W, Up) noses down, "Vertical-" noses up.
        controls += [hold_pad("dive_control", 360, 330, (160, 160), "Vertical+", "DIVE",
                              color=(1, 1, 1, 0.75)),
                     hold_pad("climb_control", 360, 150, (160, 160), "Vertical-", "CLIMB",
                              color=(1, 1, 1, 0.75))]
    won_title = "Carried!" if kind == "push" else "Thrown!"
    if kind == "push":
        # The gate's banner, a "Player" the carried small car touches as the push car stops at
        # the gate (the push car passes through it); it hangs above the road, out of reach of
        # a small car left driving there.
        objects.append(box("banner", (0, 7, GATE_Z - 0.4), (12, 10, 0.8), [1, 0.85, 0.2, 0.35], tag="Player",
                           comps=[{"class": "RigidBody", "use_gravity": False, "freeze_position_x": True,
                                   "freeze_position_y": True, "freeze_position_z": True,
                                   "freeze_rotation_x": True, "freeze_rotation_y": True,
                                   "freeze_rotation_z": True}]))
        objects[-1]["layer"] = BANNER_LAYER
    # A vehicle that stops for good (at the barrier with nothing thrown on, or against
    # something) without a win, leaves the road or drives on too long has lost.
    side = 12 if kind == "push" else 30  # the push car flies: it does not fall off the side
    objects.append({"name": "watch", "components": [
        {"class": "course_watch", "target": ref("player_car"), "lost": ref("Canvas/lost"),
         "ends": [ref("Canvas/won")], "min": [-side, -3, START_Z - 10], "max": [side, 16, end_z],
         "still_time": 4, "time_limit": 45,
         # Once lost, a small car left driving on cannot show the won panel after all.
         "goals": [ref("rolly", "rolly_car")]}]})
    objects.append({"name": "Canvas", "components": [{"class": "Canvas"}], "children": [
        label("title", title, 34, (0, 580), (680, 70), (0.08, 0.12, 0.3, 1)),
        *controls,
        {"name": "horn", "active": False, "components": [rect((0, -250), (300, 90)),
                                                         {"class": "Image", "color": [1, 1, 1, 0.9]}],
         "children": [label("label", "HONK!", 50, rsize=(280, 80), color=(0.2, 0.2, 0.2, 1))]},
        won_panel("won", won_title, y=300),
        won_panel("lost", "Missed!", y=300)]})
    out = {"templates": templates, "objects": objects}
    if kind == "push":
        out["physics"] = {"ignore_layers": [[BANNER_LAYER, 0]]}
    return out


for name in ("rolly_bumper", "rolly_chariot", "rolly_push"):
    write_scene(name, scene(name))
