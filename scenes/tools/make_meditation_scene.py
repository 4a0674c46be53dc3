#!/usr/bin/env python3
"""Writes scenes/meditation.json, the meditation walk: a robed figure walks a winding garden
path through seven waypoints while the screen is held, gathering glowing orbs; shadow spirits
glide across the path between the hedges; the lotus shrine at the last waypoint ends the walk."""
from scene_kit import (box, comp, figure_parts, label, level_panel, obj, particles, ref, shape,
                       write_scene)

WAYPOINTS = [(0, 4), (2.2, 8), (-2.2, 12), (2.2, 16), (-1.5, 20), (1.5, 24), (0, 28)]
ORBS = [(1.1, 6), (0, 10), (0, 14), (0.4, 18), (0, 22), (0.8, 26)]
ENEMIES = [(10, -2.5, 150), (18, 2.5, -180), (22, 0, 210)]  # z, start x, speed
HEDGE_X = 4.2


def figure():
    robe = [0.95, 0.55, 0.15, 1]
    return obj("walker", (0, 0.47, 0), tag="Player", comps=[
        comp("CapsuleCollider", radius=0.2, height=0.9),
        comp("RigidBody", kinematic=True),
        comp("meditation_player", p=[ref("path/point_%d" % (i + 1)) for i in range(7)],
             splash={"template": "splash"}, final=ref("Canvas/won"), move=2.5)],
        children=figure_parts(robe, [0.8, 0.4, 0.1, 1]) + [
            shape("sash", "box", (0, 0.05, 0.1), (0.27, 0.05, 0.05), [0.6, 0.15, 0.1, 1]),
            # The camera walks along, looking ahead up the path.
            obj("Main Camera", (0, 6.5, -4.5), rot=(42, 0, 0), tag="MainCamera", comps=[
                comp("Camera", field_of_view=60, background=[0.75, 0.88, 0.95, 1])])])


def path():
    stones = []
    prev = (0, 0)
    n = 0
    for wx, wz in WAYPOINTS:
        for k in range(1, 5):
            t = k / 4
            n += 1
            stones.append(shape("stone_%d" % n, "cylinder",
                                (prev[0] + (wx - prev[0]) * t, 0.01, prev[1] + (wz - prev[1]) * t),
                                (0.7, 0.02, 0.7), [0.85, 0.8, 0.7, 1]))
        prev = (wx, wz)
    points = [obj("point_%d" % (i + 1), (x, 0.5, z), tag="point", comps=[
        comp("BoxCollider", size=[0.3, 1, 0.3], trigger=True)], children=[
        shape("lantern", "cylinder", (0.45, 0.1, 0), (0.12, 0.5, 0.12), [0.35, 0.25, 0.2, 1]),
        shape("glow", "sphere", (0.45, 0.7, 0), (0.22, 0.22, 0.22), [1, 0.9, 0.55, 1])])
        for i, (x, z) in enumerate(WAYPOINTS)]
    return obj("path", children=stones + points)


def garden():
    out = [box("lawn", (0, -0.25, 14), (12, 0.5, 36), [0.45, 0.72, 0.45, 1], collider="solid")]
    for side, x in (("l", -HEDGE_X - 0.3), ("r", HEDGE_X + 0.3)):
        out.append(box("hedge_" + side, (x, 0.4, 14), (0.6, 0.8, 32), [0.2, 0.5, 0.25, 1],
                       collider="solid", tag="wall"))
    for i in range(8):
        z = 2 + i * 4
        out.append(shape("flower_%d" % (i + 1), "sphere", (-3.3 if i % 2 else 3.3, 0.15, z),
                         (0.3, 0.3, 0.3), [1, 0.6, 0.8, 1] if i % 3 else [0.7, 0.6, 1, 1]))
    for i, (x, z) in enumerate(ORBS):
        out.append(obj("orb_%d" % (i + 1), (x, 0.7, z), tag="white_trig", comps=[
            comp("SphereCollider", radius=0.35, trigger=True), comp("Rotator", speed=90)],
            children=[shape("ball", "sphere", (0, 0, 0), (0.35, 0.35, 0.35), [1, 1, 1, 1]),
                      shape("halo", "cylinder", (0, 0, 0), (0.55, 0.01, 0.55), [0.8, 0.95, 1, 1])]))
    for i, (z, x, speed) in enumerate(ENEMIES):
        out.append(obj("spirit_%d" % (i + 1), (x, 0.45, z), comps=[
            comp("MeshRenderer", mesh="sphere", color=[0.35, 0.2, 0.55, 1]),
            comp("SphereCollider", radius=0.45, friction=0),
            comp("RigidBody", mass=1, use_gravity=False, freeze_position_y=True,
                 freeze_rotation_x=True, freeze_rotation_y=True, freeze_rotation_z=True),
            comp("meditation_enemies", speed=speed)], scale=(0.9, 0.9, 0.9), children=[
            shape("eye_l", "sphere", (-0.15, 0.12, -0.42), (0.14, 0.18, 0.05), [1, 0.95, 0.3, 1]),
            shape("eye_r", "sphere", (0.15, 0.12, -0.42), (0.14, 0.18, 0.05), [1, 0.95, 0.3, 1])]))
    ex, ez = WAYPOINTS[-1]
    out.append(obj("shrine", (ex, 0, ez + 0.3), tag="end_target", comps=[
        comp("BoxCollider", size=[1, 2, 0.6], center=[0, 1, 0], trigger=True)], children=[
        shape("dais", "cylinder", (0, 0.05, 0.9), (1.6, 0.1, 1.6), [0.95, 0.9, 0.8, 1]),
        shape("petal_a", "sphere", (-0.45, 0.3, 1.2), (0.5, 0.25, 0.8), [1, 0.65, 0.8, 1], rot=(0, 30, 0)),
        shape("petal_b", "sphere", (0.45, 0.3, 1.2), (0.5, 0.25, 0.8), [1, 0.65, 0.8, 1], rot=(0, -30, 0)),
        shape("petal_c", "sphere", (0, 0.35, 1.45), (0.5, 0.3, 0.8), [1, 0.75, 0.85, 1]),
        shape("heart", "sphere", (0, 0.45, 1.15), (0.35, 0.3, 0.35), [1, 0.9, 0.3, 1])]))
    return out


def canvas():
    return obj("Canvas", comps=[comp("Canvas")], children=[
        label("title", "Meditation walk", 44, (0, 580), (660, 70), (0.1, 0.25, 0.15, 1)),
        label("hint", "hold the screen (or Space) to walk; let go to rest", 24, (0, 530), (680, 50),
              (0.1, 0.25, 0.15, 1)),
        level_panel("won", "Canvas/won", "AT PEACE", (0.25, 0.1, 0.35, 1),
                    "helix_stack_next_level", "restart_quake_level", (0.95, 0.9, 1, 0.95)),
    ])


def main():
    objects = garden()
    objects.append(path())
    objects.append(figure())
    objects.append(canvas())
    write_scene("meditation.json", {
        "templates": {"splash": particles("splash", [0.85, 0.95, 1, 1], count=18, size=0.15,
                                          speed=2)},
        "objects": objects})


if __name__ == "__main__":
    main()
