#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes scenes/20.json, the knife run: a knife waggling over a long wooden table, tossed by a
hand, thrown along +z through a paper target, between two grinding wheels and past rocks,
jellies and coins, under the slow-motion gate and into the wooden end target.

    python3 scenes/tools/make_knife_scene.py
"""
import json
import os

SKIN = [0.96, 0.76, 0.6, 1]
WOOD = [0.62, 0.42, 0.24, 1]
DARK_WOOD = [0.42, 0.27, 0.15, 1]
STEEL = [0.8, 0.84, 0.9, 1]
GOLD = [1.0, 0.78, 0.15, 1]


def mesh(name, mesh_name, pos, scale, color, rot=(0, 0, 0), children=(), extra=()):
    return {"name": name, "position": list(pos), "rotation": list(rot), "scale": list(scale),
            "components": [{"class": "MeshRenderer", "mesh": mesh_name, "color": list(color)}] + list(extra),
            "children": list(children)}


def empty(name, pos, components=(), children=(), active=True, tag=None, rot=(0, 0, 0), scale=(1, 1, 1)):
    o = {"name": name, "position": list(pos), "rotation": list(rot), "scale": list(scale),
         "components": list(components), "children": list(children)}
    if not active:
        o["active"] = False
    if tag:
        o["tag"] = tag
    return o


def sprite(name, picture, pos, scale, rot=(0, 0, 0), active=True, order=0):
    return empty(name, pos, [{"class": "SpriteRenderer", "sprite": picture, "sorting_order": order}],
                 active=active, rot=rot, scale=scale)


def particles(name, pos, color, end_color, active=True, rot=(0, 0, 0), **fields):
    effect = {"class": "ParticleEffect", "color": list(color), "end_color": list(end_color)}
    effect.update(fields)
    return empty(name, pos, [effect], active=active, rot=rot)


def knife_model():
    """The knife's parts, its guard at the origin and the tip along +z."""
    return [
        mesh("steel", "box", (0, 0.01, 0.55), (0.03, 0.2, 0.95), STEEL),
        mesh("edge", "box", (0, -0.085, 0.55), (0.034, 0.035, 0.95), [0.96, 0.98, 1, 1]),
        mesh("tip", "box", (0, 0.01, 1.025), (0.03, 0.145, 0.145), STEEL, rot=(45, 0, 0)),
        mesh("groove", "box", (0, 0.05, 0.5), (0.036, 0.025, 0.7), [0.6, 0.64, 0.7, 1]),
        mesh("guard", "box", (0, 0, 0.05), (0.09, 0.3, 0.05), [0.3, 0.26, 0.22, 1]),
        mesh("handle", "capsule", (0, 0, -0.22), (0.09, 0.24, 0.09), [0.5, 0.18, 0.1, 1], rot=(90, 0, 0)),
        mesh("rivet_1", "sphere", (0, 0, -0.12), (0.1, 0.035, 0.035), GOLD),
        mesh("rivet_2", "sphere", (0, 0, -0.32), (0.1, 0.035, 0.035), GOLD),
    ]


def hand():
    fingers = [mesh("finger_%d" % (i + 1), "capsule", (-0.11 + i * 0.075, 0.03, 0.2 + (0.02 if i in (1, 2) else 0)),
                    (0.065, 0.09, 0.065), SKIN, rot=(70, 0, 0)) for i in range(4)]
    return fingers + [
        mesh("palm", "box", (0, 0, 0), (0.32, 0.1, 0.3), SKIN),
        mesh("thumb", "capsule", (-0.2, 0.04, 0.02), (0.07, 0.1, 0.07), SKIN, rot=(60, -40, 0)),
        mesh("sleeve", "cylinder", (0, -0.02, -0.3), (0.3, 0.16, 0.24), [0.2, 0.35, 0.75, 1], rot=(90, 0, 0)),
        mesh("cuff", "cylinder", (0, -0.02, -0.15), (0.33, 0.02, 0.26), [0.95, 0.95, 0.95, 1], rot=(90, 0, 0)),
    ]


def rock(i, pos, speed, scale):
    return empty("rock_%d" % i, pos, [{"class": "knife_rock", "speed": speed}], children=[
        mesh("stone", "sphere", (0, 0, 0), scale, [0.52, 0.5, 0.47, 1]),
        mesh("lump", "sphere", (scale[0] * 0.3, scale[1] * 0.25, 0), [s * 0.6 for s in scale], [0.6, 0.58, 0.54, 1]),
        mesh("chip", "box", (-scale[0] * 0.3, scale[1] * 0.1, scale[2] * 0.2), [s * 0.45 for s in scale],
             [0.42, 0.4, 0.38, 1], rot=(20, 35, 10)),
    ])


def jelly(i, pos, speed, color):
    eyes = [mesh("eye_%d" % (k + 1), "sphere", (dx, 0.62, -0.28), (0.1, 0.12, 0.05), [0.1, 0.1, 0.1, 1])
            for k, dx in enumerate((-0.12, 0.12))]
    return empty("jelly_%d" % i, pos, [{"class": "knife_jelly", "speed": speed}], children=[
        mesh("body", "box", (0, 0.24, 0), (0.55, 0.48, 0.55), color),
        mesh("shine", "box", (-0.12, 0.4, -0.28), (0.12, 0.12, 0.01), [1, 1, 1, 0.7]),
    ] + eyes)


def paper_pieces():
    shreds = []
    spots = [(-0.6, 0.5), (0.5, 0.6), (-0.4, -0.4), (0.6, -0.3), (0.05, 0.9), (-0.85, 0.05), (0.9, 0.2), (0.1, -0.75)]
    for i, (x, y) in enumerate(spots):
        shreds.append(empty("shred_%d" % (i + 1), (x, y, 0.2 * (i % 3)),
                            [{"class": "knife_paper_pieces", "rot_speed": 120 + 35 * i},
                             {"class": "BoxCollider", "size": [0.3, 0.24, 0.02]},
                             {"class": "RigidBody", "mass": 0.05, "drag": 3, "angular_drag": 3}],
                            rot=(15 * (i % 4), 30 * i, 20 - 9 * i), children=[
                                mesh("sheet", "box", (0, 0, 0), (0.28 + 0.04 * (i % 3), 0.24, 0.012),
                                     [0.97, 0.96, 0.9, 1]),
                                mesh("ring", "box", (0, 0.06 * (i % 2), -0.008), (0.2, 0.02, 0.004),
                                     [0.1, 0.1, 0.1, 1] if i % 2 else [0.88, 0.12, 0.1, 1])]))
    return empty("paper_pieces", (0, 1.6, 8), active=False, children=shreds)


def coin(i, pos):
    return empty("coin_%d" % i, pos, [
        {"class": "knife_money", "main_money": {"object": "Main Camera/money_counter"}, "move": 30},
        {"class": "knife_rock", "speed": 240}], children=[
        mesh("face", "cylinder", (0, 0, 0), (0.42, 0.035, 0.42), GOLD, rot=(90, 0, 0)),
        mesh("rim", "cylinder", (0, 0, 0), (0.32, 0.04, 0.32), [1, 0.9, 0.45, 1], rot=(90, 0, 0))])


def grinder(name, x):
    """A grinding wheel at the knife's height; the blade passes between two of them."""
    notches = [mesh("notch_%d" % (k + 1), "box", (0.44 * (-1) ** k * (k < 2), 0, 0.44 * (-1) ** k * (k >= 2)),
                    (0.05, 0.32, 0.05), [0.3, 0.3, 0.32, 1]) for k in range(4)]
    wheel = empty(name, (x, 1.6, 20), [{"class": "CapsuleCollider", "radius": 0.45, "height": 0.9},
                                       {"class": "knife_rock", "speed": 400 if x > 0 else -400}],
                  tag="roller", children=[mesh("stone", "cylinder", (0, 0, 0), (0.9, 0.15, 0.9), [0.58, 0.58, 0.62, 1]),
                                          mesh("hub", "cylinder", (0, 0, 0), (0.25, 0.17, 0.25), [0.85, 0.3, 0.2, 1])]
                  + notches)
    post = mesh(name + "_post", "box", (x, 0.8, 20), (0.1, 1.6, 0.1), [0.25, 0.27, 0.3, 1])
    return [wheel, post]


def scenery():
    objs = [
        mesh("grass", "plane", (0, -0.42, 20), (6, 1, 9), [0.36, 0.66, 0.32, 1]),
        mesh("table", "box", (0, -0.2, 22), (5, 0.4, 60), WOOD, extra=[{"class": "BoxCollider"}]),
        mesh("rail_l", "box", (-2.55, -0.05, 22), (0.15, 0.3, 60), DARK_WOOD),
        mesh("rail_r", "box", (2.55, -0.05, 22), (0.15, 0.3, 60), DARK_WOOD),
    ]
    # Lane marks along the course, so the flight reads as speed.
    objs += [mesh("mark_%d" % (k + 1), "box", (0, 0.005, 2 + 3 * k), (0.12, 0.01, 1.2), [0.95, 0.9, 0.75, 1])
             for k in range(14)]
    # The paper target on its posts.
    objs += [mesh("paper_post_l", "box", (-1.1, 1.2, 8), (0.12, 2.8, 0.12), DARK_WOOD),
             mesh("paper_post_r", "box", (1.1, 1.2, 8), (0.12, 2.8, 0.12), DARK_WOOD),
             empty("paper", (0, 1.6, 8), [
                 {"class": "MeshRenderer", "mesh": "box", "color": [0.97, 0.96, 0.9, 1]},
                 {"class": "BoxCollider"},
                 {"class": "knife_hit_object", "paper": {"object": "paper"}, "paper_pieces": {"object": "paper_pieces"}}],
                 scale=(2, 2, 0.03), children=[sprite("face", "knife_paper", (0, 0, -0.6), (0.78, 0.78, 1))]),
             paper_pieces()]
    objs += [rock(1, (-1.8, 0.35, 11), 60, (0.7, 0.55, 0.6)), rock(2, (1.9, 0.3, 13.5), -80, (0.6, 0.5, 0.7)),
             rock(3, (-1.7, 0.4, 24), 90, (0.8, 0.6, 0.7)), rock(4, (1.8, 0.35, 28), -50, (0.7, 0.6, 0.6)),
             rock(5, (-1.9, 0.3, 36), 70, (0.6, 0.5, 0.6))]
    objs += [jelly(1, (1.6, 0, 16), 9, [0.35, 0.9, 0.35, 0.8]), jelly(2, (-1.6, 0, 30), 11, [0.95, 0.35, 0.55, 0.8]),
             jelly(3, (1.7, 0, 39), 10, [0.45, 0.55, 1.0, 0.8])]
    objs += grinder("roller_l", -0.46) + grinder("roller_r", 0.46) + [
             mesh("grinder_base", "box", (0, 0.1, 20), (1.9, 0.2, 1.0), [0.25, 0.27, 0.3, 1])]
    # The slow-motion gate: its z is where the end view begins.
    objs.append(empty("end_cam_change", (0, 0, 34), children=[
        mesh("post_l", "box", (-2.0, 1.6, 0), (0.2, 3.2, 0.2), [0.9, 0.2, 0.2, 1]),
        mesh("post_r", "box", (2.0, 1.6, 0), (0.2, 3.2, 0.2), [0.9, 0.2, 0.2, 1]),
        mesh("banner", "box", (0, 3.2, 0), (4.2, 0.5, 0.1), [0.98, 0.85, 0.2, 1]),
        empty("banner_text", (0, 3.2, -0.07), [{"class": "TextLabel", "text": "SLOW-MO", "size": 40,
                                                 "color": [0.6, 0.1, 0.05, 1]}])]))
    # The end target on its stand, with the effects of the strike.
    face_z = -0.27
    objs.append(empty("end_target", (0, 1.6, 44), [{"class": "BoxCollider", "size": [2.4, 2.4, 0.5]}],
                      tag="end_target", children=[
        mesh("log", "cylinder", (0, 0, 0), (2.5, 0.25, 2.5), [0.55, 0.36, 0.2, 1], rot=(90, 0, 0)),
        sprite("face", "knife_target", (0, 0, face_z), (1.28, 1.28, 1)),
        sprite("crack", "knife_crack", (0, 0.1, face_z - 0.01), (0.9, 0.9, 1), active=False, order=1),
        particles("spark", (0, 0, face_z - 0.05), [1, 0.95, 0.6, 1], [1, 0.5, 0.1, 0], active=False, rot=(-90, 0, 0),
                  count=50, lifetime=0.7, speed=6, size=0.12, spread=75, gravity=0.3),
        mesh("leg_l", "box", (-0.9, -1.1, 0.5), (0.15, 1.6, 0.15), DARK_WOOD, rot=(-20, 0, 0)),
        mesh("leg_r", "box", (0.9, -1.1, 0.5), (0.15, 1.6, 0.15), DARK_WOOD, rot=(-20, 0, 0))]))
    colours = [[1, 0.25, 0.3, 1], [0.25, 0.6, 1, 1], [1, 0.85, 0.2, 1], [0.4, 0.9, 0.4, 1], [0.85, 0.4, 1, 1]]
    objs.append(empty("confetti", (0, 3.0, 43.4), active=False, children=[
        particles("burst_%d" % (k + 1), (0.6 * (k - 2), 0, 0), c, c[:3] + [0.6], sprite="square", count=30,
                  lifetime=2.4, speed=5, size=0.2, end_size=0.14, spread=55, gravity=0.2, loop=True,
                  interval=1.1 + 0.1 * k) for k, c in enumerate(colours)]))
    # A second knife waggling on its stand beside the end target.
    objs.append(mesh("rack", "box", (-1.9, 0.6, 43), (0.5, 1.2, 0.5), DARK_WOOD))
    objs.append(empty("rack_knife", (-1.9, 1.5, 42.6), [{"class": "knife_main", "speed": 3}], children=knife_model()))
    # Coins strewn along the course; N sends them to the counter.
    objs.append(empty("money", (0, 0, 0), active=False, children=[
        coin(1, (-1.0, 1.3, 12)), coin(2, (1.0, 1.8, 17)), coin(3, (-0.4, 2.2, 23))]))
    return objs


def knife_objects():
    blade = empty("blade", (0, 0, 0), [
        {"class": "RigidBody", "use_gravity": False, "freeze_position_x": True, "freeze_position_y": True,
         "freeze_position_z": True, "freeze_rotation_x": True, "freeze_rotation_y": True, "freeze_rotation_z": True},
        {"class": "BoxCollider", "size": [0.05, 0.22, 1.15], "center": [0, 0, 0.55]},
        {"class": "knife_main1", "knife_sharp_rotate_speed": 6, "rotate": 720,
         "crack": {"object": "end_target/crack"}, "spark": {"object": "end_target/spark"},
         "confetti": {"object": "confetti"}, "fire": {"object": "knife/fire"},
         "knife_spark": {"object": "knife_spark"}}], tag="knife", children=knife_model())
    fire = particles("fire", (0, 0.05, 0.55), [1, 0.75, 0.2, 1], [1, 0.15, 0, 0], active=False, count=10,
                     lifetime=0.45, speed=1.2, size=0.28, end_size=0.05, spread=35, gravity=-0.15, loop=True,
                     interval=0.05)
    knife = empty("knife", (0.4, 1.6, 0), [
        {"class": "knife_rotate", "speed": 90, "front_speed": 7, "lerp2_speed": 4, "move": 2,
         "fire": {"object": "knife/fire"}, "wow_text": {"object": "Canvas/wow_text"}, "money": {"object": "money"},
         "smile": {"object": "Canvas/smile"}, "side_wave": {"object": "side_wave"},
         "perfect_text": {"object": "Canvas/perfect_text"}, "lol": {"object": "Canvas/lol"},
         "cam_point_run": {"object": "points/cam_point_run"}, "end_cam_change": {"object": "end_cam_change"}}],
        children=[blade, fire])
    marks = {"hand_top": 1.45, "hand_bottom": 1.05, "hand_middle": 1.3}
    points = empty("points", (0, 0, 0), children=[
        empty("cam_point", (2.4, 2.4, -4)), empty("cam_point2", (0.4, 1.4, 0.2)),
        empty("cam_point3", (0.7, 2.6, -4)), empty("cam_point4", (0, 1.2, 9)),
        empty("end_cam_moveto", (1.3, 2.5, 36.5)), empty("end_cam_dir", (0, 1.6, 44)),
        empty("final_moveto", (3.0, 2.6, 38.8)), empty("f2_move", (2.4, 2.3, 39.6)),
        empty("cam_point_run", (0, 1.6, 0))] + [empty(n, (0.4, y, -0.25)) for n, y in marks.items()])
    the_hand = empty("hand", (0.4, 1.25, -0.25), [
        {"class": "knife_hand", "speed": 1.5, "lerp2_speed": 4, "top": {"object": "points/hand_top"},
         "bottom": {"object": "points/hand_bottom"}, "middle": {"object": "points/hand_middle"}}], children=hand())
    spark = particles("knife_spark", (0, 1.6, 0.6), [1, 0.95, 0.5, 1], [1, 0.4, 0, 0], active=False, count=8,
                      lifetime=0.35, speed=3, size=0.07, spread=70, gravity=0.5, loop=True, interval=0.04)
    spark["components"].append({"class": "knife_spark_move", "knife": {"object": "knife"}})
    wave = {"class": "MeshRenderer", "mesh": "capsule", "color": [1, 1, 1, 0.55]}
    side_wave = empty("side_wave", (0, 0, 0), [{"class": "knife_wave_follow", "knife": {"object": "knife"}}], children=[
        empty("wave_l", (-0.45, 1.35, -0.5), [wave, {"class": "knife_wave", "speed_z": 5, "speed_y": 7}],
              scale=(0.035, 0.45, 0.035), rot=(90, 0, 0)),
        empty("wave_r", (0.45, 1.35, -0.5), [wave, {"class": "knife_wave", "speed_z": 5, "speed_y": 6}],
              scale=(0.035, 0.45, 0.035), rot=(90, 0, 0)),
        empty("wave_trail", (0, 1.2, -0.2), [{"class": "knife_wave2", "speed_z": 3, "speed_y": 9,
                                              "wave_balls": {"template": "wave_ball"}}])])
    return [knife, the_hand, points, spark, side_wave]


def camera():
    return empty("Main Camera", (1.2, 2.4, -4), [
        {"class": "Camera", "field_of_view": 60, "background": [0.62, 0.82, 0.97, 1]},
        {"class": "knife_cam", "knife": {"object": "knife"}, "cam_point": {"object": "points/cam_point"},
         "cam_point2": {"object": "points/cam_point2"}, "cam_point3": {"object": "points/cam_point3"},
         "cam_point4": {"object": "points/cam_point4"}, "end_cam_moveto": {"object": "points/end_cam_moveto"},
         "end_cam_dir": {"object": "points/end_cam_dir"}, "final_moveto": {"object": "points/final_moveto"},
         "f2_move": {"object": "points/f2_move"}, "move": 3, "knife_follow": 20, "RotationSpeed": 3}],
        tag="MainCamera", rot=(12, -10, 0), children=[
            empty("money_counter", (0.5, 1.0, 2.2), children=[
                mesh("coin", "cylinder", (0, 0, 0), (0.09, 0.01, 0.09), GOLD, rot=(90, 0, 0))])])


# Interface ----------------------------------------------------------------------------------

def rect(pos, size, anchor=(0.5, 0.5)):
    return {"class": "LayoutRect", "anchored_position": list(pos), "size": list(size),
            "anchor_min": list(anchor), "anchor_max": list(anchor)}


def label(name, text, size, pos=(0, 0), rsize=(300, 80), color=(1, 1, 1, 1), anchor=(0.5, 0.5), extra=()):
    return {"name": name, "components": [rect(pos, rsize, anchor),
                                         {"class": "TextLabel", "text": text, "size": size, "color": list(color)}]
            + list(extra)}


def panel(name, pos, size, image, children=(), active=True, extra=(), anchor=(0.5, 0.5)):
    o = {"name": name, "components": [rect(pos, size, anchor), image] + list(extra), "children": list(children)}
    if not active:
        o["active"] = False
    return o


def key_control(name, pos, size, key, text):
    return panel(name, pos, size, {"class": "Image", "sprite": "rounded", "color": [1, 1, 1, 0.3]},
                 [label("label", text, 34, rsize=(size[0] - 10, size[1] - 10))],
                 extra=[{"class": "VirtualKey", "key": key}], anchor=(0.5, 0))


def level_button(name, pos, color, text, cls, op):
    return panel(name, pos, (180, 90), {"class": "Image", "sprite": "rounded", "color": list(color)},
                 [label("label", text, 34, rsize=(170, 80))],
                 extra=[{"class": cls}, {"class": "Button", "on_click": [
                     {"target": {"component": cls, "object": "Canvas/won/" + name}, "operation": op}]}])


def canvas():
    return {"name": "Canvas", "components": [{"class": "Canvas"}], "children": [
        label("hint", "Hold AIM, let go of THROW", 34, (0, -70), (640, 60), (0.15, 0.2, 0.35, 1), anchor=(0.5, 1)),
        label("money_text", "+0", 52, (-240, -150), (200, 70), GOLD, anchor=(1, 1),
              extra=[{"class": "knife_money_text"}]),
        dict(label("perfect_text", "PERFECT!", 80, (0, 360), (600, 110), (1, 0.55, 0.1, 1)), active=False),
        panel("smile", (-210, 140), (150, 150), {"class": "Image", "sprite": "knife_smile"}, active=False,
              extra=[{"class": "knile_smile", "speed": 7}]),
        # The burst goes 2.4 s after it shows; its holder stays, so T pressed again finds it.
        {"name": "wow_text", "active": False, "components": [rect((0, 420), (280, 280))], "children": [
            panel("burst", (0, 0), (240, 240), {"class": "Image", "sprite": "knife_wow"},
                  [label("label", "WOW!", 56, rsize=(220, 90), color=(0.85, 0.15, 0.1, 1))],
                  extra=[{"class": "knife_wow_text", "speed": 8}])]},
        panel("lol", (210, 170), (200, 120), {"class": "Image", "sprite": "rounded", "color": [1, 1, 1, 0.95]},
              [label("label", "lol", 72, rsize=(190, 110), color=(0.55, 0.2, 0.85, 1))], active=False),
        # Centres above the bottom edge: every control ends 20 px above it.
        key_control("aim", (-235, 115), (220, 190), "M", "AIM (M)"),
        key_control("throw", (235, 115), (220, 190), "Z", "THROW (Z)"),
        key_control("up", (0, 165), (190, 90), "Up", "UP"),
        key_control("down", (0, 65), (190, 90), "Down", "DOWN"),
        panel("won", (0, 420), (600, 300), {"class": "Image", "sprite": "rounded", "color": [0.1, 0.14, 0.26, 0.92]}, [
            label("label", "BULLSEYE!", 72, (0, 75), (560, 110), GOLD),
            level_button("next", (-200, -60), (0.2, 0.75, 0.35, 1), "NEXT", "helix_stack_next_level", "yoyo"),
            level_button("restart", (0, -60), (0.9, 0.45, 0.2, 1), "AGAIN", "restart_quake_level", "selectscene"),
            level_button("back", (200, -60), (0.3, 0.5, 0.9, 1), "MENU", "showcase_back", "back")],
            active=False),
    ]}


def main():
    objects = [camera()] + knife_objects() + scenery() + [
        canvas(), empty("won_watch", (0, 0, 0), [{"class": "knife_won", "panel": {"object": "Canvas/won"}}])]
    templates = {"wave_ball": empty("wave_ball", (0, 0, 0), [
        {"class": "MeshRenderer", "mesh": "sphere", "color": [0.85, 0.96, 1, 0.45]},
        {"class": "knife_wave_sphere", "knife": {"object": "knife"}}], scale=(0.05, 0.05, 0.05))}
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "..", "20.json"), "w") as f:
        json.dump({"templates": templates, "objects": objects}, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
