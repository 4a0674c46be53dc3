#!/usr/bin/env python3
"""Writes scenes/chair.json, the chair: a side view in the 2D world. A tap on the board on the
shelf topples it: it sweeps the blue ball down onto the enemy below, who is splashed away.
GO (Z) zooms the camera in and the hero rides his office chair into the bomb, which blows the
enemies left into ragdolls (their heads thrown back first); LIMP (Q), shown once the bomb has
gone off, lets them go limp. With every enemy gone the level-finish panel comes (C shows it
at once, X splats every enemy still standing: both stay keys). Clicks dismiss the three
hints."""
from scene_kit import (SKIN, box, comp, key_pad, label, level_panel, obj, rect, ref, shape,
                       write_scene)

HERO_START, HERO_END = -2.6, 2.2
ENEMIES = [1.3, 2.1]
SHELF_X, SHELF_Y = 1.5, 2.5

HERO_CONTROLLER = {
    "parameters": {"run": "bool"},
    "clips": {"ride": {"length": 2.4, "curves": [
        {"path": "", "property": "position", "ease": "in_quad",
         "keys": [[0, [HERO_START, 0.75, 0]], [2.4, [HERO_END, 0.75, 0]]]},
        {"path": "legs", "property": "rotation",
         "keys": [[0, [0, 0, 0]], [0.3, [0, 0, 25]], [0.6, [0, 0, 0]], [0.9, [0, 0, 25]],
                  [1.2, [0, 0, 0]], [1.5, [0, 0, 25]], [1.8, [0, 0, 0]], [2.1, [0, 0, 25]],
                  [2.4, [0, 0, 0]]]}]}},
    "layers": [{"name": "Base Layer", "default": "Idle",
                "states": ["Idle", {"name": "Ride", "clip": "ride", "loop": False}],
                "transitions": [{"from": "Idle", "to": "Ride", "when": ["run"]}]}]}

RAGDOLL_CONTROLLER = {"parameters": {},
                      "layers": [{"name": "Base Layer", "default": "Stand", "states": ["Stand"]}]}

RED = [0.85, 0.2, 0.2, 1]


def body(mass=1):
    return comp("RigidBody2D", body_type="dynamic", mass=mass)


def hinge(to, anchor):
    return comp("HingeJoint2D", connected_body=to,
                anchor=list(anchor))


def ragdoll():
    """An enemy gone to pieces: torso, head and legs pinned together, each its own body."""
    torso = {"component": "RigidBody2D", "template": "enemy_ragdoll/torso"}
    return obj("enemy_ragdoll", comps=[comp("AnimationController", controller="ragdoll"),
                                       comp("chair_enemy_ragdoll")], children=[
        obj("torso", (0, 0.75, 0), comps=[body(3), comp("BoxCollider2D", size=[0.34, 0.6])],
            children=[shape("shirt", "box", (0, 0, 0), (0.34, 0.6, 0.2), RED)]),
        obj("head", (0, 1.22, 0), comps=[body(30), comp("CircleCollider2D", radius=0.16),
                                         comp("HingeJoint2D", connected_body=torso, anchor=[0, -0.16]),
                                         comp("chair_spine")],
            children=[shape("face", "sphere", (0, 0, 0), (0.32, 0.32, 0.32), SKIN),
                      shape("eye", "sphere", (-0.1, 0.03, -0.14), (0.06, 0.06, 0.04), [0.1, 0.1, 0.1, 1])]),
        obj("leg_l", (-0.08, 0.22, 0), comps=[body(1), comp("BoxCollider2D", size=[0.12, 0.44]),
                                               comp("HingeJoint2D", connected_body=torso, anchor=[0, 0.22])],
            children=[shape("trouser", "box", (0, 0, 0), (0.12, 0.44, 0.14), [0.2, 0.2, 0.25, 1])]),
        obj("leg_r", (0.08, 0.22, 0), comps=[body(1), comp("BoxCollider2D", size=[0.12, 0.44]),
                                              comp("HingeJoint2D", connected_body=torso, anchor=[0, 0.22])],
            children=[shape("trouser", "box", (0, 0, 0), (0.12, 0.44, 0.14), [0.2, 0.2, 0.25, 1])])])


def enemy(i, x):
    return obj("enemy_%d" % (i + 1), (x, 0, 0), tag="enemy", comps=[
        comp("BoxCollider2D", size=[0.4, 1.4], offset=[0, 0.7]),
        comp("chair_enemy", splash={"template": "splash"}, enemy_ragdoll={"template": "enemy_ragdoll"})],
        children=[shape("legs", "box", (0, 0.22, 0), (0.26, 0.44, 0.14), [0.2, 0.2, 0.25, 1]),
                  shape("shirt", "box", (0, 0.75, 0), (0.34, 0.6, 0.2), RED),
                  shape("head", "sphere", (0, 1.22, 0), (0.32, 0.32, 0.32), SKIN),
                  shape("brow", "box", (-0.08, 1.3, -0.16), (0.14, 0.03, 0.02), [0.1, 0.1, 0.1, 1],
                        rot=(0, 0, -20))])


def hero():
    return obj("hero", (HERO_START, 0.75, 0), tag="Player", comps=[
        comp("RigidBody2D", body_type="kinematic"),
        comp("BoxCollider2D", size=[0.8, 1.5]),
        comp("AnimationController", controller="hero"),
        comp("chair_char")], children=[
        shape("seat", "box", (0, -0.2, 0), (0.6, 0.1, 0.5), [0.15, 0.15, 0.18, 1]),
        shape("back", "box", (-0.3, 0.15, 0), (0.08, 0.6, 0.5), [0.15, 0.15, 0.18, 1]),
        shape("post", "cylinder", (0, -0.45, 0), (0.06, 0.2, 0.06), [0.5, 0.5, 0.55, 1]),
        shape("wheel_l", "sphere", (-0.25, -0.68, 0), (0.14, 0.14, 0.14), [0.1, 0.1, 0.1, 1]),
        shape("wheel_r", "sphere", (0.25, -0.68, 0), (0.14, 0.14, 0.14), [0.1, 0.1, 0.1, 1]),
        shape("body", "box", (-0.05, 0.2, 0), (0.3, 0.5, 0.25), [0.2, 0.5, 0.95, 1]),
        shape("head", "sphere", (-0.02, 0.6, 0), (0.28, 0.28, 0.28), SKIN),
        shape("cap", "sphere", (-0.02, 0.68, 0), (0.3, 0.15, 0.3), [0.95, 0.8, 0.1, 1]),
        obj("legs", (0.1, -0.15, 0), children=[
            shape("thigh", "box", (0.15, 0, 0), (0.35, 0.12, 0.2), [0.1, 0.2, 0.5, 1]),
            shape("shin", "box", (0.32, -0.22, 0), (0.12, 0.38, 0.2), [0.1, 0.2, 0.5, 1])])])


def hint(name, text, y):
    return obj(name, comps=[rect((0, y), (600, 90)), comp("Image", color=[1, 1, 1, 0.85], sprite="rounded")],
               children=[label("label", text, 30, rsize=(580, 80), color=(0.1, 0.15, 0.35, 1))])


def shelf():
    """The high shelf over the second enemy: a board stands on it beside the blue ball. A tap
    on the board (its 3D collider takes the press) topples it and it sweeps the ball off."""
    wood = [0.6, 0.42, 0.25, 1]
    top = SHELF_Y + 0.05
    return [
        obj("shelf", (SHELF_X, SHELF_Y, 0), comps=[comp("BoxCollider2D", size=[1.2, 0.1])],
            children=[shape("plank", "box", (0, 0, 0), (1.2, 0.1, 0.5), wood),
                      shape("bracket", "box", (-0.45, -0.2, 0.2), (0.06, 0.4, 0.06), wood)]),
        obj("domino", (SHELF_X - 0.45, top, 0), comps=[
            comp("RigidBody2D", body_type="kinematic"),
            comp("BoxCollider2D", size=[0.1, 1.0], offset=[0, 0.5]),
            comp("BoxCollider", trigger=True, size=[0.6, 1.2, 0.6], center=[0, 0.5, 0]),
            comp("chair_domino_1", b=False),
            comp("chair_board_tap", board=ref("domino", "chair_domino_1"), fall_angle=90)],
            children=[shape("board", "box", (0, 0.5, 0), (0.1, 1.0, 0.4), [0.9, 0.75, 0.45, 1])]),
        obj("blue_ball", (SHELF_X + 0.25, top + 0.2, 0), tag="blue_balls", comps=[
            comp("RigidBody2D", body_type="dynamic", mass=1),
            comp("CircleCollider2D", radius=0.2)],
            children=[shape("ball", "sphere", (0, 0, 0), (0.4, 0.4, 0.4), [0.15, 0.35, 1, 1])]),
    ]


def canvas():
    return obj("Canvas", comps=[comp("Canvas")], children=[
        label("title", "The chair", 44, (0, 590), (660, 70), (0.1, 0.15, 0.35, 1)),
        hint("hint_1", "tap the board on the shelf: the blue ball drops", 480),
        hint("hint_2", "GO: the hero rides into the bomb", 380),
        hint("hint_3", "LIMP lets the ragdolls go; clear every enemy", 280),
        key_pad("go", 190, 120, (260, 130), "Z", "GO", color=(0.3, 0.5, 1, 0.8)),
        key_pad("limp", 530, 120, (260, 130), "Q", "LIMP", color=(1, 0.5, 0.3, 0.8)),
        # GO until the bomb goes off, LIMP from then on (there are ragdolls to let go).
        obj("cues", comps=[
            comp("show_while", target=ref("Canvas/go"), watched=ref("bomb")),
            comp("show_while", target=ref("Canvas/limp"), watched=ref("bomb"),
                 while_active=False)]),
        level_panel("won", "Canvas/won", "LEVEL DONE!", (0.35, 0.2, 0, 1), "helix_stack_next_level",
                    "restart_quake_level", (1, 0.85, 0.25, 0.95)),
    ])


def main():
    objects = [
        obj("Main Camera", (0, 2.2, -10), tag="MainCamera", comps=[
            comp("Camera", orthographic=True, orthographic_size=6, background=[0.7, 0.85, 0.95, 1]),
            comp("chair_cam", cam_point=ref("cam_point"), move=2)]),
        obj("cam_point", (0.8, 0, 0)),
        obj("scene", comps=[comp("chair_overall", level_finish_panel=ref("Canvas/won"),
                                 aa=ref("Canvas/hint_1"), bb=ref("Canvas/hint_2"), cc=ref("Canvas/hint_3")),
                            comp("show_when_none", tag="enemy", target=ref("Canvas/won"), delay=2)]),
        obj("ground", (0, -0.5, 0), tag="ground", comps=[comp("BoxCollider2D", size=[30, 1])],
            children=[shape("floor", "box", (0, 0, 0), (30, 1, 2), [0.55, 0.45, 0.35, 1])]),
        box("wall", (0, 3, 1.2), (30, 8, 0.1), [0.9, 0.88, 0.8, 1]),
        # The room's end, just past the view: what rolls or flies right stays in the room.
        obj("end_wall", (3.7, 3, 0), comps=[comp("BoxCollider2D", size=[0.4, 8])]),
        obj("bomb", (0.3, 0.35, 0), comps=[
            comp("RigidBody2D", body_type="dynamic", mass=1), comp("CircleCollider2D", radius=0.35),
            comp("chair_b", boom={"template": "boom"}, boom_ex={"template": "boom_ex"})], children=[
            shape("shell", "sphere", (0, 0, 0), (0.7, 0.7, 0.7), [0.1, 0.1, 0.12, 1]),
            shape("cap", "cylinder", (0, 0.38, 0), (0.18, 0.06, 0.18), [0.5, 0.5, 0.5, 1]),
            shape("fuse", "cylinder", (0.05, 0.5, 0), (0.04, 0.1, 0.04), [0.8, 0.6, 0.3, 1], rot=(0, 0, -20)),
            shape("spark", "sphere", (0.09, 0.62, 0), (0.1, 0.1, 0.1), [1, 0.7, 0.1, 1])]),
    ]
    objects += [enemy(i, x) for i, x in enumerate(ENEMIES)]
    objects += shelf()
    objects.append(hero())
    objects.append(canvas())
    write_scene("chair.json", {
        "controllers": {"hero": HERO_CONTROLLER, "ragdoll": RAGDOLL_CONTROLLER},
        "templates": {
            "boom": obj("boom", children=[shape("fireball", "sphere", (0, 0.3, -0.5), (2.2, 2.2, 0.2), [1, 0.55, 0.1, 1]),
                                          shape("core", "sphere", (0, 0.3, -0.6), (1.3, 1.3, 0.2), [1, 0.95, 0.4, 1])]),
            "boom_ex": obj("boom_ex", comps=[
                comp("ParticleEffect", count=40, size=0.25, speed=5, lifetime=1.0, gravity=1,
                     color=[1, 0.5, 0.1, 1], end_color=[0.3, 0.3, 0.3, 0]),
                comp("play_panel_des", des_time=1.3)]),
            "splash": obj("splash", comps=[
                comp("ParticleEffect", count=24, size=0.2, speed=3, lifetime=0.7, gravity=1,
                     color=[0.85, 0.1, 0.1, 1], end_color=[0.85, 0.1, 0.1, 0]),
                comp("play_panel_des", des_time=0.9)]),
            "enemy_ragdoll": ragdoll()},
        "objects": objects})


if __name__ == "__main__":
    main()
