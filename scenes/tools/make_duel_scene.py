#!/usr/bin/env python3
"""Writes scenes/9.json, the sword duel with its flag finish: a path through a door past two
opponents to the two flag poles. The swordsman's sword is a posed part whose collider really
meets the opponents' bodies; the hits are counted from those contacts."""
from vehicle_kit import box, mesh, ref, rect, label, hold_pad, won_panel, write_scene
from scene_kit import particles

SKIN = [0.96, 0.78, 0.62, 1]
STEEL = [0.85, 0.88, 0.92, 1]
HILT = [0.45, 0.3, 0.12, 1]
HERO = [0.15, 0.4, 0.9, 1]
FOE = [0.8, 0.15, 0.18, 1]
STONE = [0.55, 0.53, 0.5, 1]

# Layers: the swordsman's body, his sword, the opponents. The sword must not meet its carrier.
L_HERO, L_SWORD, L_FOE = 8, 9, 10

# Where things stand along the path (+z).
DOOR_Z = 6
POINTS_Z = [9, 14, 20, 26, 32]  # duel points; the 2nd and 4th stand on the opponents
FOE_Z = [POINTS_Z[1], POINTS_Z[3]]
FLAGS_Z = 38

GUARD = (-150, 0, 0)  # the sword arm raised forward and up: clear of an opponent's body


def rot(path, keys, ease="in_out_sine"):
    return {"path": path, "property": "rotation", "ease": ease,
            "keys": [[t, list(v)] for t, v in keys]}


def figure(shirt, sword_collider):
    """A swordsman whose origin is at his feet, facing +z. Pivots: torso, head, arms, legs; the
    sword hangs from the right hand along the arm, so the arm's angle aims the blade."""
    blade = {"name": "sword", "layer": L_SWORD, "position": [0, -1.05, 0], "components": [],
             "children": [mesh("blade", "box", (0, 0, 0), (0.07, 0.9, 0.03), STEEL),
                          mesh("guard", "box", (0, 0.45, 0), (0.28, 0.05, 0.08), HILT),
                          mesh("grip", "box", (0, 0.55, 0), (0.06, 0.16, 0.06), HILT)]}
    if sword_collider:
        blade["components"] = sword_collider
    return [
        {"name": "torso", "position": [0, 0.9, 0], "children": [
            mesh("chest", "capsule", (0, 0.28, 0), (0.5, 0.36, 0.32), shirt),
            mesh("belt", "box", (0, 0.02, 0), (0.46, 0.08, 0.3), [0.1, 0.08, 0.06, 1]),
            {"name": "head", "position": [0, 0.78, 0], "children": [
                mesh("face", "sphere", (0, 0, 0), (0.32, 0.34, 0.32), SKIN),
                mesh("hair", "sphere", (0, 0.07, -0.03), (0.34, 0.24, 0.34), [0.2, 0.12, 0.05, 1]),
                mesh("eye_l", "sphere", (-0.07, 0.02, 0.15), (0.05, 0.05, 0.03), [0.05, 0.05, 0.05, 1]),
                mesh("eye_r", "sphere", (0.07, 0.02, 0.15), (0.05, 0.05, 0.03), [0.05, 0.05, 0.05, 1])]}]},
        {"name": "left_leg", "position": [-0.13, 0.9, 0], "children": [
            mesh("leg", "box", (0, -0.43, 0), (0.17, 0.86, 0.19), [0.15, 0.15, 0.22, 1])]},
        {"name": "right_leg", "position": [0.13, 0.9, 0], "children": [
            mesh("leg", "box", (0, -0.43, 0), (0.17, 0.86, 0.19), [0.15, 0.15, 0.22, 1])]},
        {"name": "left_arm", "position": [-0.31, 1.4, 0], "rotation": [-20, 0, -10], "children": [
            mesh("arm", "box", (0, -0.28, 0), (0.12, 0.56, 0.12), shirt),
            mesh("hand", "sphere", (0, -0.58, 0), (0.11, 0.11, 0.11), SKIN)]},
        {"name": "right_arm", "position": [0.31, 1.4, 0], "rotation": list(GUARD),
         "components": [{"class": "RigidBody", "kinematic": True, "use_gravity": False}] if sword_collider else [],
         "children": [
            mesh("arm", "box", (0, -0.28, 0), (0.12, 0.56, 0.12), shirt),
            mesh("hand", "sphere", (0, -0.58, 0), (0.11, 0.11, 0.11), SKIN), blade]},
    ]


def legs(length, degrees):
    return [rot("left_leg", [(0, (degrees, 0, 0)), (length / 2, (-degrees, 0, 0)), (length, (degrees, 0, 0))]),
            rot("right_leg", [(0, (-degrees, 0, 0)), (length / 2, (degrees, 0, 0)), (length, (-degrees, 0, 0))])]


def duel_clips():
    guard = [rot("right_arm", [(0, GUARD), (1, GUARD)])]
    return {
        "idle": {"length": 1.6, "curves": guard + [
            rot("torso", [(0, (0, 0, 0)), (0.8, (-3, 0, 0)), (1.6, (0, 0, 0))])]},
        "run": {"length": 0.6, "curves": guard + legs(0.6, 35) + [
            rot("torso", [(0, (6, 0, 0)), (0.6, (6, 0, 0))])]},
        # A slash from over the shoulder down through the chest in front, and back to guard.
        "slash": {"length": 0.5, "curves": [
            rot("right_arm", [(0, GUARD), (0.12, (-170, 30, 0)), (0.28, (-55, -30, 0)), (0.5, GUARD)],
                "in_out_quad"),
            rot("torso", [(0, (0, 0, 0)), (0.12, (-4, -20, 0)), (0.28, (10, 25, 0)), (0.5, (0, 0, 0))])]},
        # The finishing blow: both hands high and a full strike down.
        "finisher": {"length": 0.7, "curves": [
            rot("right_arm", [(0, GUARD), (0.25, (-185, 10, 0)), (0.42, (-40, -18, 0)), (0.7, GUARD)],
                "in_out_quad"),
            rot("left_arm", [(0, (-20, 0, -10)), (0.25, (-170, 0, 20)), (0.42, (-50, 0, 20)),
                             (0.7, (-20, 0, -10))], "in_out_quad"),
            rot("torso", [(0, (0, 0, 0)), (0.25, (-10, 0, 0)), (0.42, (18, 0, 0)), (0.7, (0, 0, 0))])]},
        # The block: the sword held high across the head.
        "block": {"length": 0.35, "curves": [
            rot("right_arm", [(0, (-170, 0, 35)), (0.35, (-170, 0, 35))]),
            rot("left_arm", [(0, (-150, 0, -30)), (0.35, (-150, 0, -30))])]},
    }


def states(extra=()):
    return ([{"name": "Idle", "clip": "idle", "loop": True}, {"name": "Run", "clip": "run", "loop": True}]
            + list(extra))


controllers = {
    "duelist": {
        "parameters": {"run": "bool", "attack_1": "trigger", "attack2": "trigger", "cover": "trigger",
                       "idlez": "trigger"},
        "clips": duel_clips(),
        "layers": [{"name": "Base Layer", "default": "Idle", "states": states([
            {"name": "Attack1", "clip": "slash", "loop": False},
            {"name": "Attack2", "clip": "finisher", "loop": False},
            {"name": "Cover", "clip": "block", "loop": False}]),
            "transitions": [
                {"from": "*", "to": "Idle", "when": ["idlez"], "duration": 0.1},
                *[{"from": f, "to": to, "when": [p], "duration": 0.05}
                  for p, to in (("attack_1", "Attack1"), ("attack2", "Attack2"), ("cover", "Cover"))
                  for f in ("Idle", "Run")],
                {"from": "Attack1", "to": "Idle", "exit_time": 1, "duration": 0.05},
                {"from": "Attack2", "to": "Idle", "exit_time": 1, "duration": 0.05},
                {"from": "Cover", "to": "Idle", "exit_time": 1, "duration": 0.05},
                {"from": "Idle", "to": "Run", "when": ["run"], "duration": 0.1},
                {"from": "Run", "to": "Idle", "when": ["!run"], "duration": 0.1}]}]},
    "fencer": {
        "parameters": {"run": "bool", "cover": "trigger"},
        "clips": duel_clips(),
        "layers": [{"name": "Base Layer", "default": "Idle", "states": states([
            {"name": "Cover", "clip": "block", "loop": False}]),
            "transitions": [
                {"from": "Idle", "to": "Cover", "when": ["cover"], "duration": 0.15},
                {"from": "Run", "to": "Cover", "when": ["cover"], "duration": 0.15},
                {"from": "Cover", "to": "Idle", "exit_time": 1, "duration": 0.15},
                {"from": "Idle", "to": "Run", "when": ["run"], "duration": 0.1},
                {"from": "Run", "to": "Idle", "when": ["!run"], "duration": 0.1}]}]},
}

# The squire in the yard before the door: the survival kit's swordsman controller, which
# swings at a tap on the world with nothing in hand. He stands his ground (no speed, turn or
# jump), so WALK and BLOCK leave him be; his kit's bars stay out of sight.
controllers["squire"] = {
    "parameters": {"attack_1": "trigger", "death": "trigger", "tr_drop": "trigger", "tr_talk": "trigger",
                   "tr_pickup": "trigger", "run": "bool", "is_in_air": "bool"},
    "clips": {name: dict(clip, curves=[dict(c, path="model/" + c["path"]) for c in clip["curves"]])
              for name, clip in duel_clips().items() if name in ("idle", "slash")},
    "layers": [{"name": "Base Layer", "default": "Idle", "states": [
        {"name": "Idle", "clip": "idle", "loop": True}, {"name": "Attack_1", "clip": "slash", "loop": False}],
        "transitions": [{"from": "Idle", "to": "Attack_1", "when": ["attack_1"], "duration": 0.05},
                        {"from": "Attack_1", "to": "Idle", "exit_time": 1, "duration": 0.05}]}]}
L_SQUIRE = 11
SQUIRE = [0.3, 0.6, 0.35, 1]


def squire_hud():
    def bar(name):
        return {"name": name, "components": [{"class": "HealthBar"}]}
    return {"name": "squire_hud", "active": False, "components": [
        {"class": "HUD", "Inventory": ref("squire_kit", "Inventory"), "MessagePanel": ref("Canvas/squire_hud/message"),
         "InventoryPanel": ref("Canvas/squire_hud/slots")}], "children": [
        {"name": "Bars_Panel", "children": [bar("HealthBar"), bar("FoodBar")]},
        {"name": "message", "active": False}, {"name": "slots"}]}


squire = {
    "name": "squire", "layer": L_SQUIRE, "position": [2.1, 0.9, 2.6], "rotation": [0, -70, 0],
    "components": [
        {"class": "CharacterMover", "radius": 0.3, "height": 1.8},
        {"class": "AnimationController", "controller": "squire"},
        {"class": "swordsman_player", "Inventory": ref("squire_kit", "Inventory"),
         "Hud": ref("Canvas/squire_hud", "HUD"), "Hand": ref("squire/model/right_arm"), "Speed": 0,
         "RotationSpeed": 0, "JumpSpeed": 0, "HungerRate": 100000}],
    "children": [{"name": "model", "position": [0, -0.9, 0], "children": figure(SQUIRE, None)}]}

hero = {
    "name": "swordsman", "tag": "Player", "layer": L_HERO, "position": [0, 0, 0],
    "components": [
        {"class": "CapsuleCollider", "radius": 0.3, "height": 1.8, "center": [0, 0.9, 0]},
        # Walked by its position; the opponents' bodies stop it (its drag damps their push).
        {"class": "RigidBody", "mass": 1, "use_gravity": False, "drag": 12, "freeze_position_y": True,
         "freeze_rotation_x": True, "freeze_rotation_y": True, "freeze_rotation_z": True},
        {"class": "AnimationController", "controller": "duelist"},
        {"class": "move_duel_click", "duel_point": [ref("duel_point_%d" % i) for i in range(5)],
         "move": 2.6, "player_ball": [ref("opponent_1"), ref("opponent_2"), ref("flag_stand")],
         "dist_ball": 2.5, "awesome": ref("Canvas/awesome"), "RotationSpeed": 6}],
    "children": figure(HERO, [
        {"class": "BoxCollider", "size": [0.08, 0.95, 0.08]},
        {"class": "sword_player_hit", "enemy": [ref("opponent_1"), ref("opponent_2")],
         "t": [ref("counter_1", "TextLabel"), ref("counter_2", "TextLabel")],
         "enemy_hit_spark": {"template": "spark"}, "enemy_des_effect": {"template": "poof"},
         "p_t": {"template": "pop_text"}}])}


def opponent(i, z, head_comes_off):
    kids = figure(FOE, None)
    if head_comes_off:
        # The head is a body of its own, kinematic until the blow that takes it off.
        torso = kids[0]
        head = torso["children"].pop()
        head.update({"components": [{"class": "SphereCollider", "radius": 0.17},
                                    {"class": "RigidBody", "mass": 0.5, "kinematic": True},
                                    {"class": "head_duel"}], "scale": [1, 1, 1]})
        head["children"][0]["scale"] = [0.32, 0.34, 0.32]
        torso["children"].append(head)
    return {
        "name": "opponent_%d" % i, "tag": "enemy_duel", "layer": L_FOE, "position": [0, 0, z],
        "rotation": [0, 180, 0],
        "components": [
            {"class": "CapsuleCollider", "radius": 0.55, "height": 1.8, "center": [0, 0.9, 0]},
            # Held in place by the freezes, so only its own walk moves it, but a real body that
            # the swung sword meets.
            {"class": "RigidBody", "mass": 5, "use_gravity": False, "freeze_position_x": True,
             "freeze_position_y": True, "freeze_position_z": True, "freeze_rotation_x": True,
             "freeze_rotation_y": True, "freeze_rotation_z": True},
            {"class": "AnimationController", "controller": "fencer"},
            {"class": "sword_enemy", "player_ball": ref("swordsman"), "move": 1.2, "dist_ball": 4,
             "d2": 1.1, "RotationSpeed": 5}],
        "children": kids}


templates = {
    "spark": {"name": "spark", "components": [
        {"class": "ParticleEffect", "count": 14, "lifetime": 0.35, "speed": 3.5, "size": 0.09,
         "color": [1, 0.95, 0.5, 1], "end_color": [1, 0.5, 0.1, 0], "spread": 180, "gravity": 0.3},
        {"class": "play_panel_des", "des_time": 0.5}], "position": [0, 1.3, 0]},
    "poof": particles("poof", [0.9, 0.2, 0.2, 1], count=40, size=0.25, speed=3, lifetime=0.9),
    "pop_text": {"name": "pop_text", "components": [
        {"class": "TextLabel", "text": "DEFEATED!", "size": 24, "color": [1, 0.85, 0.1, 1]},
        {"class": "text_perfect", "speed": 0.6}]},
}

objects = [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0.6, 4.4, -3.5], "rotation": [30, 0, 0],
     "components": [{"class": "Camera", "field_of_view": 60, "background": [0.55, 0.75, 0.95, 1]},
                    {"class": "cam_duel", "player": ref("swordsman"),
                     "cam_point_final": ref("cam_point_final"), "cam_point_final2": ref("flag_stand"),
                     "move": 5, "RotationSpeed": 3}]},
    box("ground", (0, -0.5, 20), (14, 1, 56), [0.42, 0.62, 0.32, 1]),
    mesh("path", "box", (0, 0.01, 20), (2.4, 0.02, 56), [0.76, 0.66, 0.48, 1]),
    hero,
    squire,
    {"name": "squire_kit", "components": [{"class": "Inventory", "SlotCount": 1}]},
    opponent(1, FOE_Z[0], False),
    opponent(2, FOE_Z[1], True),
    {"name": "cam_point_final", "position": [2.0, 3.0, 30.8]},
    {"name": "flag_stand", "position": [0, 2, FLAGS_Z]},
    # The door in its frame: the leaf turns on its hinge until it meets the wall post.
    mesh("door_post_l", "box", (-1.35, 1.3, DOOR_Z), (0.25, 2.6, 0.25), STONE),
    mesh("door_post_r", "box", (1.35, 1.3, DOOR_Z), (0.25, 2.6, 0.25), STONE),
    mesh("door_lintel", "box", (0, 2.7, DOOR_Z), (2.95, 0.3, 0.3), STONE),
    box("fence_l", (-4.3, 0.6, DOOR_Z), (5.6, 1.2, 0.2), STONE),
    box("fence_r", (4.3, 0.6, DOOR_Z), (5.6, 1.2, 0.2), STONE),
    {"name": "door_hinge", "position": [-1.2, 0, DOOR_Z],
     "components": [{"class": "rotate_duel_door_hinge", "player": ref("swordsman"), "rotate_speed": -110}],
     "children": [{"name": "leaf", "position": [1.2, 1.2, 0], "components": [
         {"class": "MeshRenderer", "mesh": "box", "color": [0.55, 0.33, 0.16, 1]},
         {"class": "BoxCollider"}, {"class": "RigidBody", "kinematic": True}, {"class": "door_duel"}],
         "scale": [2.3, 2.3, 0.12], "children": [
             mesh("plank", "box", (0, 0.25, -0.6), (0.96, 0.04, 0.3), [0.4, 0.24, 0.1, 1]),
             mesh("plank2", "box", (0, -0.25, -0.6), (0.96, 0.04, 0.3), [0.4, 0.24, 0.1, 1])]}]},
    # The wall post the open door rests on: a body held by its freezes (a static one would not
    # report the kinematic leaf's touch).
    box("door_stop", (-0.85, 0.8, DOOR_Z + 2.0), (0.3, 1.6, 0.3), STONE, tag="wall",
        comps=[{"class": "RigidBody", "use_gravity": False, "freeze_position_x": True,
                "freeze_position_y": True, "freeze_position_z": True, "freeze_rotation_x": True,
                "freeze_rotation_y": True, "freeze_rotation_z": True}]),
    # Hit counters over the opponents.
    {"name": "counter_1", "position": [0, 2.45, FOE_Z[0]], "components": [
        {"class": "TextLabel", "text": "11", "size": 40, "color": [1, 1, 1, 1]},
        {"class": "change_duel_text_enemy"}]},
    {"name": "counter_2", "position": [0, 2.45, FOE_Z[1]], "components": [
        {"class": "TextLabel", "text": "10", "size": 40, "color": [1, 1, 1, 1]},
        {"class": "change_duel_text_enemy"}]},
]

# Duel points and their triggers; the triggers of the opponents' points lie under them, so the
# swordsman reaches them only once the opponent is gone.
for i, z in enumerate(POINTS_Z):
    objects.append({"name": "duel_point_%d" % i, "position": [0, 0, z]})
    objects.append({"name": "duel_trig_%d" % i, "tag": "duel_trig", "position": [0, 1, z + 0.3],
                    "components": [{"class": "BoxCollider", "size": [3, 2, 0.4], "trigger": True}]})

# Trees along the path.
for i, z in enumerate(range(0, 44, 5)):
    for side in (-1, 1):
        x = side * (3.4 + (i % 3) * 0.5)
        objects.append({"name": "tree_%s_%d" % ("l" if side < 0 else "r", i), "position": [x, 0, z + 2],
                        "children": [mesh("trunk", "cylinder", (0, 0.7, 0), (0.25, 0.7, 0.25), [0.45, 0.3, 0.15, 1]),
                                     mesh("crown", "sphere", (0, 1.9, 0), (1.3, 1.5, 1.3), [0.2, 0.5 + 0.05 * (i % 3), 0.22, 1])]})

# The flags: the blue one rises its pole once the camera stands on its final point; then the
# red pole appears and its flag rises; then the end screen.
objects += [
    mesh("blue_pole", "cylinder", (-1.4, 2, FLAGS_Z), (0.08, 2, 0.08), [0.9, 0.9, 0.9, 1]),
    {"name": "blue_flag", "position": [-1.05, 0.6, FLAGS_Z],
     "components": [{"class": "blue_flagz", "blue_point": ref("blue_point"),
                     "red_flag_group": ref("red_flag_group"), "move": 2.2}],
     "children": [mesh("cloth", "box", (0, 0, 0), (0.7, 0.45, 0.03), [0.15, 0.35, 0.95, 1])]},
    {"name": "blue_point", "position": [-1.05, 3.6, FLAGS_Z]},
    {"name": "red_flag_group", "active": False, "children": [
        mesh("red_pole", "cylinder", (1.4, 2, FLAGS_Z), (0.08, 2, 0.08), [0.9, 0.9, 0.9, 1]),
        {"name": "red_flag", "position": [1.75, 0.6, FLAGS_Z],
         "components": [{"class": "red_flagz", "red_point": ref("red_point"),
                         "end_screen": ref("Canvas/won_panel"), "move": 2.2}],
         "children": [mesh("cloth", "box", (0, 0, 0), (0.7, 0.45, 0.03), [0.95, 0.15, 0.15, 1])]}]},
    {"name": "red_point", "position": [1.75, 3.6, FLAGS_Z]},
]

# Bottom corners: BLOCK ("Vertical") on the left, WALK ("Jump") on the right; POWER ("Submit").
WALK = (570, 170)
BLOCK = (150, 170)
POWER = (360, 130)
objects.append({"name": "Canvas", "components": [{"class": "Canvas"}], "children": [
    label("title", "Hold WALK: your sword does the rest", 32, (0, 590), (680, 60), (0.08, 0.1, 0.3, 1)),
    {"name": "power_back", "components": [rect((0, 520), (420, 36)), {"class": "Image", "color": [0.1, 0.1, 0.1, 0.6]}]},
    {"name": "power_bar", "components": [rect((0, 520), (410, 28)),
                                         {"class": "Image", "color": [0.2, 0.85, 0.3, 1]},
                                         {"class": "balck_sword", "per": ref("Canvas/per")}]},
    {"name": "per", "active": False, "children": [
        label("label", "POWER UP!", 36, (0, 470), (400, 60), (1, 0.9, 0.2, 1))]},
    hold_pad("walk", WALK[0], WALK[1], (220, 170), "Jump", text="WALK", color=(1, 1, 1, 0.6)),
    hold_pad("block", BLOCK[0], BLOCK[1], (220, 170), "Vertical", text="BLOCK", color=(1, 1, 1, 0.6)),
    hold_pad("power", POWER[0], POWER[1], (150, 100), "Submit", text="POWER", color=(1, 0.9, 0.4, 0.6)),
    {"name": "awesome", "active": False, "children": [
        label("label", "AWESOME!", 80, (0, 400), (640, 130), (1, 0.8, 0.1, 1))]},
    label("squire_hint", "Tap the yard: the squire shows a swing", 26, (0, 420), (680, 50), (0.1, 0.15, 0.3, 1)),
    squire_hud(),
    won_panel("won_panel", "Duel won!", next_cls="next_tap_jump_level", y=-180),
]})

write_scene("9", {"physics": {"ignore_layers": [[L_HERO, L_SWORD], [L_SQUIRE, L_SWORD], [L_SQUIRE, L_HERO]]}, "templates": templates,
                  "controllers": controllers, "objects": objects})
