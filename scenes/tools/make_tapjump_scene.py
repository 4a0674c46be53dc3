#!/usr/bin/env python3
"""Writes scenes/5.json, the tap-to-jump ball: pads, a platform sliding along the course, one
rocking between two stops, a bouncer, and the finish line, high over a sea."""
from scene_kit import (BLACK, box, comp, label, level_panel, obj, particles, ref, shape,
                       write_scene)

PAD = [0.2, 0.75, 0.7, 1]
PAD_EDGE = [0.1, 0.5, 0.48, 1]


def pad(name, z0, z1, width=1.4, tag="pl", color=PAD):
    return box(name, (0, -0.2, (z0 + z1) / 2), (width, 0.4, z1 - z0), color, collider="solid",
               tag=tag, children=[box("edge", (0, -0.6, 0), (1.02, 0.25, 1.02), PAD_EDGE)])


def slider(z, travel):
    """A plate sliding along z between two stops at its sides, out of the ball's way."""
    half = 0.8
    plate = obj("slider", (0, -0.1, z), tag="pl", comps=[
        comp("BoxCollider", size=[1.8, 0.2, 2 * half]),
        comp("RigidBody", mass=30, use_gravity=False, freeze_position_x=True,
             freeze_position_y=True, freeze_rotation_x=True, freeze_rotation_y=True,
             freeze_rotation_z=True),
        comp("ping_pong_platform_jumpy", speed=70)],
        children=[shape("top", "box", (0, 0, 0), (1.8, 0.2, 2 * half), [0.6, 0.35, 0.9, 1]),
                  shape("arrow", "box", (0, 0.105, 0), (0.15, 0.01, 1.0), [0.9, 0.8, 1, 1])])
    stops = []
    for i, dz in enumerate((-(travel + half + 0.15), travel + half + 0.15)):
        # One stop at each end: touching two at once would turn it back twice.
        stops.append(box("stop_%d" % (i + 1), (0.85, -0.1, z + dz), (0.1, 0.3, 0.3),
                         [0.35, 0.2, 0.5, 1], collider="solid"))
    rail = [box("rail_%s" % s, (x, -0.25, z), (0.06, 0.06, 2 * (travel + half + 0.3)),
                [0.7, 0.7, 0.75, 1]) for s, x in (("l", -0.85), ("r", 0.85))]
    return [plate] + stops + rail


def rocker(z):
    plate = obj("rocker", (0, -0.1, z), tag="pl", comps=[
        comp("BoxCollider", size=[2, 0.2, 1.8]),
        comp("RigidBody", mass=30, use_gravity=False, freeze_position_x=True,
             freeze_position_y=True, freeze_position_z=True, freeze_rotation_x=True,
             freeze_rotation_y=True, freeze_rotation_z=True),
        comp("platform_pingpong", speed=14)],
        children=[shape("top", "box", (0, 0, 0), (2, 0.2, 1.8), [1, 0.6, 0.15, 1]),
                  shape("stripe", "box", (0, 0.105, 0), (0.2, 0.01, 1.8), [1, 0.9, 0.6, 1])])
    walls = [box("rock_stop_%s" % s, (x, -0.42, z), (0.2, 0.24, 0.6), [0.5, 0.3, 0.1, 1],
                 collider="solid", tag="wall") for s, x in (("l", -0.9), ("r", 0.9))]
    pivot = shape("pivot", "cylinder", (0, -0.55, z), (0.3, 0.35, 0.3), [0.5, 0.3, 0.1, 1])
    return [plate, pivot] + walls


def bouncer(z):
    return [
        box("bouncer_base", (0, -0.2, z), (1.0, 0.3, 1.0), [0.5, 0.1, 0.2, 1], collider="solid"),
        shape("spring", "cylinder", (0, -0.6, z), (0.35, 0.5, 0.35), [0.8, 0.8, 0.85, 1]),
        obj("bouncer", (0, 0.1, z), tag="pl", comps=[
            comp("BoxCollider", size=[1.2, 0.25, 1.2]),
            comp("RigidBody", mass=2, freeze_position_x=True, freeze_position_z=True,
                 freeze_rotation_x=True, freeze_rotation_y=True, freeze_rotation_z=True),
            comp("presser_jump", force=9)],
            children=[shape("top", "box", (0, 0, 0), (1.2, 0.25, 1.2), [1, 0.3, 0.45, 1])]),
    ]


def finish(z0, z1):
    squares = []
    for i in range(7):
        for j in range(2):
            squares.append(box("sq_%d_%d" % (i, j), (-0.6 + i * 0.2, 0.005, z0 + 0.1 + j * 0.2),
                               (0.2, 0.01, 0.2), BLACK if (i + j) % 2 else [1, 1, 1, 1]))
    backstop = box("backstop", (0, 0.15, z1 + 0.1), (1.4, 0.3, 0.2), [0.9, 0.2, 0.2, 1],
                   collider="solid")
    return [backstop, box("finish", (0, -0.2, (z0 + z1) / 2), (1.4, 0.4, z1 - z0), [1, 0.85, 0.3, 1],
                collider="solid", tag="finish_line")] + squares


def canvas():
    return obj("Canvas", comps=[comp("Canvas")], children=[
        label("title", "Hop to the finish!", 44, (0, 580), (660, 70), (1, 1, 1, 1)),
        label("hint", "TAP to hop", 56, (0, -420), (660, 100), (1, 1, 1, 0.9)),
        level_panel("won", "Canvas/won", "FINISHED!", (0.35, 0.2, 0, 1), "next_tap_jump_level",
                    "restart_quake_level", (1, 0.85, 0.25, 0.95)),
        level_panel("lost", "Canvas/lost", "SPLASH! Again?", (1, 1, 1, 1), "next_tap_jump_level",
                    "restart_quake_level", (0.15, 0.25, 0.5, 0.95)),
    ])


def main():
    objects = [
        obj("Main Camera", (0, 3.2, -4), rot=(28, 0, 0), tag="MainCamera", comps=[
            comp("Camera", field_of_view=60, background=[0.55, 0.8, 1, 1]),
            comp("camera_tap_tap", ball=ref("ball"))]),
        box("sea", (0, -7, 20), (60, 0.2, 80), [0.15, 0.45, 0.85, 1]),
        obj("ball", (0, 0.3, 0), tag="Player", comps=[
            comp("MeshRenderer", mesh="sphere", color=[0.95, 0.3, 0.25, 1]),
            comp("SphereCollider", radius=0.5, friction=0.8),
            comp("RigidBody", mass=0.1, drag=0.6, angular_drag=3),
            comp("ball_forward_jump", r=ref("Canvas/lost"), fall=ref("confetti"),
                 f=ref("Canvas/won"), hf=ref("Canvas/hint"), sp={"template": "puff"})],
            scale=(0.5, 0.5, 0.5),
            children=[shape("band", "cylinder", (0, 0, 0), (1.02, 0.15, 1.02), [1, 1, 1, 1],
                            rot=(0, 0, 90))]),
        pad("pad_1", -1.5, 2.0),
        pad("pad_2", 2.5, 4.0),
    ]
    objects += slider(5.4, 0.3)
    objects += [pad("pad_3", 6.9, 8.2)]
    objects += rocker(9.4)
    objects += [pad("pad_4", 10.7, 12.0)]
    objects += bouncer(13.0)
    objects += [pad("pad_5", 14.0, 15.5)] + finish(16.0, 18.0)
    objects.append(obj("confetti", (0, 1.5, 17.0), active=False, comps=[
        comp("ParticleEffect", count=60, size=0.12, speed=4, lifetime=2, gravity=0.15,
             color=[1, 0.4, 0.7, 1], end_color=[0.3, 0.6, 1, 0], loop=True, interval=0.7)]))
    objects.append(canvas())
    write_scene("5.json", {
        "templates": {"puff": particles("puff", [1, 1, 1, 0.9], count=10, size=0.1, speed=1.5,
                                        lifetime=0.4, gravity=0)},
        "objects": objects})


if __name__ == "__main__":
    main()
