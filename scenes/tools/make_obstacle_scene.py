#!/usr/bin/env python3
"""Writes scenes/13.json, the obstacle runner: a start road, one jump ramp, then a road that
bends right and back left over the field, with enemies, a wall, a bonus block and two bullet
towers along it, and the end trigger. Leaving the road shows the lost panel. Also writes
scenes/obstacle_car.json, the car variant on the same road."""
import math

from vehicle_kit import box, mesh, ref, rect, label, arrow_controls, won_panel, write_scene

SKIN = [0.96, 0.78, 0.62, 1]
RUNNER = [0.15, 0.55, 0.95, 1]
ENEMY = [0.85, 0.2, 0.25, 1]
ROAD = [0.42, 0.42, 0.46, 1]
GROUND = [0.55, 0.72, 0.38, 1]


def figure(color, shirt_band):
    """A standing figure whose object origin is at its feet."""
    legs = [{"name": "hip_" + side, "position": [x, 0.7, 0],
             "children": [mesh("leg", "box", (0, -0.35, 0), (0.18, 0.7, 0.22), [0.15, 0.15, 0.25, 1])]}
            for side, x in (("l", -0.14), ("r", 0.14))]
    return legs + [
        mesh("body", "capsule", (0, 0.95, 0), (0.5, 0.4, 0.36), color),
        mesh("band", "box", (0, 1.0, 0), (0.52, 0.1, 0.38), shirt_band),
        mesh("head", "sphere", (0, 1.5, 0), (0.34, 0.34, 0.34), SKIN),
        mesh("nose", "box", (0, 1.5, 0.17), (0.06, 0.06, 0.08), SKIN),
    ]


# The road: straight from the start over the ramp, a bend to the right, straight on, a bend
# back to the left and straight to the end trigger. Leaving it loses the run (off_course), so
# the runner has to be steered round the bends. Each leg is (heading in degrees, from +z
# towards +x, and length); the first starts at z = -5.
ROAD_W = 7.0
LEGS = [(0, 33), (28, 26), (0, 20), (-28, 26), (0, 40)]
START_S = -5.0
COURSE = 20  # layer of the road's probe triggers, which off_course reads
END_S = 124


def legs():
    """Each leg as (start point, heading, start distance, length)."""
    out, x, z, s = [], 0.0, START_S, START_S
    for heading, length in LEGS:
        out.append(((x, z), heading, s, length))
        a = math.radians(heading)
        x, z, s = x + length * math.sin(a), z + length * math.cos(a), s + length
    return out


def along(s, d=0.0):
    """The point `s` along the road's middle (from the runner's start) and `d` to its right,
    with the heading there."""
    for (x0, z0), heading, s0, length in legs():
        if s <= s0 + length or (heading, length) == LEGS[-1]:
            a = math.radians(heading)
            t = s - s0
            return (round(x0 + t * math.sin(a) + d * math.cos(a), 3),
                    round(z0 + t * math.cos(a) - d * math.sin(a), 3), heading)
    raise ValueError(s)


def road():
    out = []
    for i, ((x0, z0), heading, s0, length) in enumerate(legs()):
        # Each leg runs a little past its ends, so that the outer side of a bend is covered.
        mx, mz, _ = along(s0 + length / 2)
        out.append(mesh("road_%d" % (i + 1), "box", (mx, 0.01 + 0.002 * (i % 2), mz),
                        (ROAD_W, 0.02, length + 2), ROAD, rot=(0, heading, 0)))
        probe = {"name": "road_%d_probe" % (i + 1), "layer": COURSE,
                 "position": [mx, 0, mz], "rotation": [0, heading, 0],
                 "components": [{"class": "BoxCollider", "size": [ROAD_W, 0.1, length + 2],
                                 "trigger": True}]}
        out.append(probe)
        for k in range(int(length // 2)):
            for side in (-1, 1):
                kx, kz, _ = along(s0 + 1 + 2 * k, side * (ROAD_W / 2 + 0.1))
                out.append(mesh("kerb_%d_%s_%d" % (i + 1, "l" if side < 0 else "r", k), "box",
                                (kx, 0.1, kz), (0.2, 0.2, 2), [0.9, 0.2, 0.2, 1] if k % 2 else [1, 1, 1, 1],
                                rot=(0, heading, 0)))
    return out


runner = {
    "name": "runner", "tag": "Player", "position": [0, 0.02, 0],
    "components": [
        {"class": "CapsuleCollider", "radius": 0.35, "height": 1.7, "center": [0, 0.85, 0]},
        {"class": "RigidBody", "mass": 1, "freeze_rotation_x": True, "freeze_rotation_y": True,
         "freeze_rotation_z": True},
        {"class": "AnimationController", "controller": "runner"},
        {"class": "obstacle_char", "speed": 5, "rot_speed": 40,
         "first_crack": {"template": "crack"}, "land_smoke": {"template": "smoke"}}],
    "children": figure(RUNNER, [1, 1, 1, 1])}

templates = {
    "smoke": {"name": "smoke", "components": [
        {"class": "ParticleEffect", "count": 24, "lifetime": 0.9, "speed": 1.6, "size": 0.45,
         "end_size": 0.9, "color": [0.85, 0.82, 0.76, 0.9], "end_color": [0.7, 0.7, 0.7, 0],
         "spread": 80, "gravity": 0.5}]},
    # The decal: a dark star of two strips laid flat by obs_firstcrack and obs_crack.
    "crack": {"name": "crack", "scale": [1.6, 0.5, 1], "components": [
        {"class": "MeshRenderer", "mesh": "quad", "color": [0.2, 0.17, 0.12, 1]},
        {"class": "obs_firstcrack"}],
        "children": [{"name": "cross", "scale": [0.35, 2.4, 1], "components": [
            {"class": "MeshRenderer", "mesh": "quad", "color": [0.25, 0.2, 0.14, 1]},
            {"class": "obs_crack"}]}]},
    "pow": {"name": "pow", "components": [
        {"class": "TextLabel", "text": "POW!", "size": 0.9, "color": [1, 0.9, 0.1, 1]},
        {"class": "text_perfect", "speed": 1}]},
    "boom": {"name": "boom", "components": [
        {"class": "ParticleEffect", "count": 40, "lifetime": 0.7, "speed": 5, "size": 0.4,
         "end_size": 0.1, "color": [1, 0.7, 0.2, 1], "end_color": [0.9, 0.1, 0.05, 0],
         "spread": 180}]},
}

RUNNER_START = [
    box("start_road", (0, -0.5, 3), (8, 1, 14), ROAD, tag="road"),
    # Grass either side of the start road: a runner who leaves it before the ramp runs on it.
    box("verge", (0, -0.52, 4), (80, 1, 16), GROUND, tag="road"),
    # The ramp: a wedge of road rising towards the ground.
    box("ramp", (0, -0.05, 10.6), (4, 0.6, 3.2), [0.95, 0.6, 0.15, 1], rot=(-12, 0, 0), tag="obs_jump",
        children=[mesh("stripe", "box", (0, 0.51, 0), (0.9, 0.02, 0.2), [1, 1, 1, 1])]),
    # The field the runner lands on after the ramp, under the whole road.
    box("ground", (0, -0.5, 12 + (150 - 12) / 2), (80, 1, 150 - 12), GROUND, tag="ground"),
    mesh("sign_post", "box", (-3.2, 1, 3), (0.15, 2, 0.15), [0.4, 0.3, 0.2, 1]),
    {"name": "sign", "position": [-3.2, 2.2, 3.1], "scale": [1.6, 0.8, 0.1],
     "components": [{"class": "MeshRenderer", "mesh": "box", "color": [1, 0.85, 0.2, 1]},
                    {"class": "obs_sp"}]},
]



def course(player, mover, title, won_title):
    """The camera, the road and everything along it, the course keeper and the canvas, for the
    runner (or the car) at `player`, moved by its component `mover`."""
    objects = [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 4, -6], "rotation": [22, 0, 0],
         "components": [{"class": "Camera", "field_of_view": 62, "background": [0.6, 0.82, 0.98, 1]},
                        {"class": "obstacle_cam", "car": ref(player)}]},
    ] + road()

    # Enemies (distance along the road, offset to its right): they notice the runner 7 units away
    # and stop 0.6 away.
    for i, (s_, d) in enumerate([(24, -1.4), (38, 1.6), (62, 0.0), (96, -1.2), (108, 1.0)]):
        x, z, heading = along(s_, d)
        objects.append({
            "name": "enemy_%d" % (i + 1), "tag": "enemy", "position": [x, 0.02, z],
            "rotation": [0, 180 + heading, 0],
            "components": [
                {"class": "CapsuleCollider", "radius": 0.35, "height": 1.7, "center": [0, 0.85, 0]},
                {"class": "RigidBody", "mass": 1, "freeze_rotation_x": True, "freeze_rotation_z": True},
                {"class": "AnimationController", "controller": "enemy"},
                {"class": "obstacle_enemy", "player_ball": ref(player), "dist_ball": 7, "d2": 0.6,
                 "move": 2.2, "RotationSpeed": 4, "force": 5, "x_force": 2 if d < 0 else -2,
                 "p_text": {"template": "pow"}}],
            "children": figure(ENEMY, [0.1, 0.1, 0.1, 1])})

    # A brick wall across the road on the first bend, three panels that the runner knocks over.
    for i, d in enumerate((-2.4, 0, 2.4)):
        x, z, heading = along(46, d)
        objects.append(box("wall_%d" % (i + 1), (x, 0.9, z), (2.3, 1.8, 0.35), [0.75, 0.35, 0.22, 1],
                           rot=(0, heading, 0),
                           comps=[{"class": "RigidBody", "mass": 1},
                                  {"class": "obstacle_wall", "force": 5}],
                           children=[mesh("mortar", "box", (0, 0.1, 0), (1.02, 0.06, 1.02), [0.9, 0.85, 0.75, 1])]))

    # A bonus block: touching it lights the big cube over the road.
    bx, bz, _ = along(70)
    objects.append(box("bonus_block", (bx, 0.5, bz), (1.2, 1, 1.2), [0.55, 0.25, 0.85, 1],
                       comps=[{"class": "RigidBody", "mass": 1},
                              {"class": "obstaclez_scriptz", "cubez": ref("bonus_cube")}]))
    cx, cz, _ = along(82)
    objects.append(box("bonus_cube", (cx, 5, cz), (1.6, 1.6, 1.6), [1, 0.85, 0.15, 1], rot=(30, 45, 0),
                       collider=False, active=False, comps=[{"class": "Rotator", "speed": 90}]))

    # Two towers beside the road, each holding a bullet that homes on the runner once it is 10
    # units away.
    for i, (s_, d) in enumerate([(84, 4.4), (114, -4.4)]):
        x, z, _ = along(s_, d)
        objects.append({
            "name": "tower_%d" % (i + 1), "position": [x, 0, z],
            "components": [{"class": "obs_shooter", "bullet": ref("tower_%d/bullet" % (i + 1)),
                            "player": ref(player)}],
            "children": [
                mesh("column", "cylinder", (0, 1.2, 0), (0.8, 1.2, 0.8), [0.3, 0.3, 0.35, 1]),
                mesh("barrel", "box", (-0.4 if d > 0 else 0.4, 2.2, 0), (0.9, 0.3, 0.3), [0.15, 0.15, 0.15, 1]),
                {"name": "bullet", "tag": "bullet", "active": False, "position": [-0.9 if d > 0 else 0.9, 2.2, 0],
                 "scale": [0.4, 0.4, 0.4],
                 "components": [{"class": "MeshRenderer", "mesh": "sphere", "color": [0.1, 0.1, 0.1, 1]},
                                {"class": "SphereCollider", "radius": 0.5},
                                {"class": "RigidBody", "kinematic": True},
                                {"class": "obs_bullet", "player_ball": ref(player), "move": 8,
                                 "boom": {"template": "boom"}}]}]})

    ex, ez, eh = along(END_S)
    objects.append({"name": "end_trigger", "position": [ex, 1.5, ez], "rotation": [0, eh, 0],
                    "components": [{"class": "BoxCollider", "size": [ROAD_W, 3, 1], "trigger": True},
                                   {"class": "obs_end", "p": ref("Canvas/won_message"),
                                    "l": ref("Canvas/won_panel")}],
                    "children": [mesh("banner", "box", (0, 5, 0), (ROAD_W + 0.4, 0.8, 0.2), [0.1, 0.1, 0.1, 1]),
                                 mesh("line", "box", (0, -1.47, 0), (ROAD_W, 0.02, 0.6), [1, 1, 1, 1]),
                                 mesh("pole_l", "box", (-ROAD_W / 2 - 0.2, 1.7, 0), (0.2, 7, 0.2), [1, 1, 1, 1]),
                                 mesh("pole_r", "box", (ROAD_W / 2 + 0.2, 1.7, 0), (0.2, 7, 0.2), [1, 1, 1, 1])]})

    # Off the road, the run is lost: the runner stops and the lost panel offers the restart.
    objects.append({"name": "course_keeper", "components": [
        {"class": "off_course", "runner": ref(player),
         "stop": {"component": mover, "object": player},
         "lost": ref("Canvas/lost"), "won": ref("Canvas/won_panel"), "layers": [COURSE],
         "grace": 0.3}]})

    lost = won_panel("lost", "OFF THE ROAD!", y=330)
    lost["children"][0]["components"][1]["color"] = [1, 0.45, 0.35, 1]
    lost["components"][1]["color"] = [0.22, 0.08, 0.1, 0.92]
    objects.append({"name": "Canvas", "components": [{"class": "Canvas"}], "children": [
        label("title", title, 34, (0, 580), (680, 70), (0.08, 0.12, 0.3, 1)),
        *arrow_controls(),
        {"name": "won_message", "active": False, "components": [rect((0, 330), (600, 120)),
                                                                {"class": "Image", "color": [1, 0.85, 0.25, 0.95]}],
         "children": [label("label", "FINISH!", 76, rsize=(580, 110), color=(0.35, 0.2, 0, 1))]},
        won_panel("won_panel", won_title),
        lost,
    ]})

    return objects



def stride(length, swing):
    """Legs swinging about the hips, one period of `length` seconds."""
    def curve(path, sign):
        return {"path": path, "property": "rotation", "ease": "in_out_sine",
                "keys": [[0, [sign * swing, 0, 0]], [length / 2, [-sign * swing, 0, 0]],
                         [length, [sign * swing, 0, 0]]]}
    return {"length": length, "curves": [curve("hip_l", 1), curve("hip_r", -1)]}


CLIPS = {"run": stride(0.5, 35), "run2": stride(0.34, 50),
         "jump": {"length": 0.2, "curves": [
             {"path": p, "property": "rotation", "keys": [[0, [0, 0, 0]], [0.2, [-40 * k, 0, 0]]]}
             for p, k in (("hip_l", 1), ("hip_r", 0.4))]},
         "idle": {"length": 1, "curves": [
             {"path": p, "property": "rotation", "keys": [[0, [0, 0, 0]]]} for p in ("hip_l", "hip_r")]}}

controllers = {
    "runner": {"parameters": {"run": "bool", "run2": "bool", "is_in_air": "bool"}, "clips": CLIPS,
               "layers": [{"name": "Base Layer", "default": "Run",
                           "states": [{"name": "Run", "clip": "run", "loop": True},
                                      {"name": "Run2", "clip": "run2", "loop": True},
                                      {"name": "Jump", "clip": "jump", "loop": False}],
                           "transitions": [
                               {"from": "*", "to": "Jump", "when": ["is_in_air"]},
                               {"from": "*", "to": "Run2", "when": ["run2"]},
                               {"from": "*", "to": "Run", "when": ["run"]}]}]},
    "enemy": {"parameters": {"run": "bool", "death": "trigger"}, "clips": CLIPS,
              "layers": [{"name": "Base Layer", "default": "Idle",
                          "states": [{"name": "Idle", "clip": "idle", "loop": True},
                                     {"name": "Run", "clip": "run", "loop": True},
                                     {"name": "Death", "clip": "jump", "loop": False}],
                          "transitions": [{"from": "*", "to": "Death", "when": ["death"]},
                                          {"from": "Idle", "to": "Run", "when": ["run"]}]}]},
}

CAR = [0.95, 0.3, 0.2, 1]
# The car variant: it drives the same road from the start, at one speed, with no ramp to take.
car = {
    "name": "car", "tag": "Player", "position": [0, 0, 0],
    "components": [
        {"class": "BoxCollider", "size": [1.3, 0.8, 2.2], "center": [0, 0.5, 0]},
        # Held in every axis: it goes only where obstacle_player puts it.
        {"class": "RigidBody", "mass": 1, "use_gravity": False, "freeze_position_x": True,
         "freeze_position_y": True, "freeze_position_z": True, "freeze_rotation_x": True,
         "freeze_rotation_y": True, "freeze_rotation_z": True},
        {"class": "obstacle_player", "speed": 6, "rot_speed": 40}],
    "children": [mesh("body", "box", (0, 0.45, 0), (1.3, 0.45, 2.2), CAR),
                 mesh("cabin", "box", (0, 0.85, -0.15), (1.1, 0.4, 1.1), [0.75, 0.88, 0.98, 1]),
                 mesh("bumper", "box", (0, 0.35, 1.12), (1.3, 0.15, 0.08), [0.9, 0.9, 0.9, 1])]
    + [mesh("wheel_%d" % i, "cylinder", (x, 0.25, z), (0.5, 0.12, 0.5), [0.1, 0.1, 0.1, 1],
            rot=(0, 0, 90))
       for i, (x, z) in enumerate([(-0.68, 0.7), (0.68, 0.7), (-0.68, -0.7), (0.68, -0.7)])]}

runner_course = course("runner", "obstacle_char", "Run! Keep to the road", "Course run")
write_scene("13", {"templates": templates, "controllers": controllers,
                   "objects": runner_course[:1] + RUNNER_START + [runner] + runner_course[1:]})
car_course = course("car", "obstacle_player", "Drive! Keep to the road", "Course driven")
write_scene("obstacle_car", {
    "templates": templates, "controllers": controllers,
    "objects": car_course[:1] + [box("ground", (0, -0.5, 70), (80, 1, 160), GROUND, tag="ground"),
                                 car] + car_course[1:]})
