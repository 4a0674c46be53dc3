#!/usr/bin/env python3
"""Writes scenes/survival.json: the survival kit's third-person character on a camp trail, with
an axe, a fire pit, a first-aid kit, food, a gem, a stream crossed on a moving platform, a crate
and the stone altar that ends the walk when the gem is brought to it."""
import humanoid_clips
from scene_kit import (BLACK, SKIN, arrow_pad, comp, hold_pad, image, key_pad, label,
                       named_scene_panel, obj, rect, ref, shape, write_scene)

GRASS = [0.42, 0.66, 0.3, 1]
DIRT = [0.62, 0.5, 0.34, 1]
WATER = [0.25, 0.55, 0.85, 0.85]
STONE = [0.55, 0.55, 0.58, 1]
WOOD = [0.55, 0.35, 0.18, 1]
DARK_WOOD = [0.4, 0.24, 0.12, 1]
STEEL = [0.72, 0.75, 0.8, 1]
SHIRT = [0.2, 0.45, 0.3, 1]
TROUSERS = [0.35, 0.28, 0.2, 1]

PLAYER_LAYER = 8  # the character mover
ITEM_LAYER = 9    # items' solid colliders: never pushed by (or pushing) the character

MODEL = "model"
PATHS = {"torso": MODEL + "/torso", "head": MODEL + "/torso/head",
         "left_arm": MODEL + "/torso/left_arm", "right_arm": MODEL + "/torso/right_arm",
         "left_leg": MODEL + "/left_leg", "right_leg": MODEL + "/right_leg", "root": MODEL}

CLIPS = humanoid_clips.clips(["idle", "run", "walk", "swing", "bow", "fall", "flip"], paths=PATHS,
                             events={"bow": [{"time": 0.5, "operation": "InteractWithItem"}]})
# A short crouch for putting things down, and a nod for talking.
CLIPS["drop"] = {"length": 0.5, "curves": [
    {"path": PATHS["torso"], "property": "rotation", "ease": "in_out_sine",
     "keys": [[0, [0, 0, 0]], [0.25, [-30, 0, 0]], [0.5, [0, 0, 0]]]},
    {"path": PATHS["right_arm"], "property": "rotation", "ease": "in_out_sine",
     "keys": [[0, [0, 0, 0]], [0.25, [45, 0, 0]], [0.5, [0, 0, 0]]]}]}
CLIPS["talk"] = {"length": 1.0, "curves": [
    {"path": PATHS["head"], "property": "rotation", "ease": "in_out_sine",
     "keys": [[0, [0, 0, 0]], [0.25, [-12, 0, 0]], [0.5, [6, 0, 0]], [0.75, [-12, 0, 0]],
              [1.0, [0, 0, 0]]]},
    {"path": PATHS["right_arm"], "property": "rotation", "ease": "in_out_sine",
     "keys": [[0, [0, 0, 0]], [0.5, [50, 0, 30]], [1.0, [0, 0, 0]]]}]}
CLIPS["air"] = {"length": 0.4, "curves": [
    {"path": PATHS["left_leg"], "property": "rotation", "keys": [[0, [40, 0, 0]], [0.4, [40, 0, 0]]]},
    {"path": PATHS["right_leg"], "property": "rotation", "keys": [[0, [-20, 0, 0]], [0.4, [-20, 0, 0]]]},
    {"path": PATHS["left_arm"], "property": "rotation", "keys": [[0, [0, 0, -60]], [0.4, [0, 0, -60]]]},
    {"path": PATHS["right_arm"], "property": "rotation", "keys": [[0, [0, 0, 60]], [0.4, [0, 0, 60]]]}]}

SURVIVOR = {
    "parameters": {"attack_1": "trigger", "death": "trigger", "tr_drop": "trigger",
                   "tr_talk": "trigger", "tr_pickup": "trigger", "run": "bool", "is_in_air": "bool"},
    "clips": CLIPS,
    "layers": [{"name": "Base Layer", "default": "Idle", "states": [
        {"name": "Idle", "clip": "idle", "loop": True},
        {"name": "Run", "clip": "run", "loop": True},
        {"name": "Jump", "clip": "air", "loop": True},
        {"name": "Attack_1", "clip": "swing", "loop": False},
        {"name": "Pickup", "clip": "bow", "loop": False, "speed": 1.6},
        {"name": "Drop", "clip": "drop", "loop": False},
        {"name": "Talk", "clip": "talk", "loop": False},
        {"name": "Death", "clip": "fall", "loop": False}],
        "transitions": [
            {"from": "*", "to": "Death", "when": ["death"], "duration": 0.1},
            {"from": "Idle", "to": "Run", "when": ["run"], "duration": 0.1},
            {"from": "Run", "to": "Idle", "when": ["!run"], "duration": 0.15},
            {"from": "Idle", "to": "Jump", "when": ["is_in_air"], "duration": 0.1},
            {"from": "Run", "to": "Jump", "when": ["is_in_air"], "duration": 0.1},
            {"from": "Jump", "to": "Idle", "when": ["!is_in_air"], "duration": 0.15},
            {"from": "Idle", "to": "Attack_1", "when": ["attack_1"], "duration": 0.05},
            {"from": "Run", "to": "Attack_1", "when": ["attack_1"], "duration": 0.05},
            {"from": "Attack_1", "to": "Idle", "exit_time": 1, "duration": 0.1},
            {"from": "Idle", "to": "Pickup", "when": ["tr_pickup"], "duration": 0.1},
            {"from": "Run", "to": "Pickup", "when": ["tr_pickup"], "duration": 0.1},
            {"from": "Pickup", "to": "Idle", "exit_time": 1, "duration": 0.15},
            {"from": "Idle", "to": "Drop", "when": ["tr_drop"], "duration": 0.05},
            {"from": "Run", "to": "Drop", "when": ["tr_drop"], "duration": 0.05},
            {"from": "Drop", "to": "Idle", "exit_time": 1, "duration": 0.1},
            {"from": "Idle", "to": "Talk", "when": ["tr_talk"], "duration": 0.1},
            {"from": "Talk", "to": "Idle", "exit_time": 1, "duration": 0.1}]}]}

CRATE = {
    "parameters": {"open": "bool"},
    "clips": {"lid_open": {"length": 0.5, "curves": [{"path": "lid", "property": "rotation",
                                                      "ease": "out_quad",
                                                      "keys": [[0, [0, 0, 0]], [0.5, [110, 0, 0]]]}]},
              "lid_close": {"length": 0.4, "curves": [{"path": "lid", "property": "rotation",
                                                       "ease": "in_quad",
                                                       "keys": [[0, [110, 0, 0]], [0.4, [0, 0, 0]]]}]}},
    "layers": [{"name": "Base Layer", "default": "Closed", "states": [
        "Closed", {"name": "Opening", "clip": "lid_open", "loop": False},
        {"name": "Closing", "clip": "lid_close", "loop": False}],
        "transitions": [{"from": "Closed", "to": "Opening", "when": ["open"]},
                        {"from": "Closing", "to": "Opening", "when": ["open"]},
                        {"from": "Opening", "to": "Closing", "when": ["!open"]}]}]}


def figure():
    """Our humanoid on its feet at the origin, looking along its local -z."""
    def pivot(name, pos, children):
        return obj(name, pos, children=children)
    sleeve = lambda: shape("sleeve", "capsule", (0, -0.26, 0), (0.13, 0.28, 0.13), SHIRT)
    return [
        pivot("torso", (0, 0.95, 0), [
            shape("body", "capsule", (0, 0.33, 0), (0.5, 0.36, 0.32), SHIRT),
            shape("belt", "box", (0, 0.04, 0), (0.46, 0.07, 0.3), BLACK),
            shape("pack", "box", (0, 0.38, 0.2), (0.36, 0.42, 0.16), [0.6, 0.42, 0.2, 1]),
            pivot("head", (0, 0.78, 0), [
                shape("face", "sphere", (0, 0.06, 0), (0.34, 0.36, 0.34), SKIN),
                shape("hair", "sphere", (0, 0.14, 0.03), (0.36, 0.24, 0.36), [0.3, 0.18, 0.1, 1]),
                shape("eye_l", "sphere", (-0.07, 0.08, -0.15), (0.05, 0.05, 0.04), BLACK),
                shape("eye_r", "sphere", (0.07, 0.08, -0.15), (0.05, 0.05, 0.04), BLACK)]),
            pivot("left_arm", (-0.33, 0.56, 0), [
                sleeve(), shape("hand", "sphere", (0, -0.56, 0), (0.12, 0.12, 0.12), SKIN)]),
            pivot("right_arm", (0.33, 0.56, 0), [
                sleeve(), shape("hand", "sphere", (0, -0.56, 0), (0.12, 0.12, 0.12), SKIN),
                obj("Hand", (0, -0.58, 0))])]),
        pivot("left_leg", (-0.13, 0.95, 0), [
            shape("leg", "capsule", (0, -0.45, 0), (0.18, 0.44, 0.18), TROUSERS),
            shape("shoe", "box", (0, -0.88, -0.06), (0.2, 0.1, 0.32), BLACK)]),
        pivot("right_leg", (0.13, 0.95, 0), [
            shape("leg", "capsule", (0, -0.45, 0), (0.18, 0.44, 0.18), TROUSERS),
            shape("shoe", "box", (0, -0.88, -0.06), (0.2, 0.1, 0.32), BLACK)])]


def item(name, cls, pos, look, solid_size, rot=(0, 0, 0), **fields):
    """An item lying in the world: its look, a solid collider on the item layer (for when it
    falls) and a trigger sphere the character walks into to reach it."""
    comps = [comp(cls, Name=name.capitalize(), **fields),
             comp("BoxCollider", size=list(solid_size), layer=ITEM_LAYER),
             comp("SphereCollider", trigger=True, radius=1.1)]
    return obj(name, pos, comps=comps, children=look, rot=rot)


AXE = [shape("handle", "capsule", (0, 0.38, 0), (0.08, 0.5, 0.08), WOOD),
       shape("head", "box", (0.12, 0.78, 0), (0.3, 0.2, 0.06), STEEL),
       shape("edge", "box", (0.28, 0.78, 0), (0.05, 0.3, 0.06), [0.9, 0.92, 0.95, 1])]
GEM = [shape("stone", "sphere", (0, 0.12, 0), (0.26, 0.36, 0.26), [0.25, 0.85, 0.95, 1], rot=(0, 45, 0)),
       shape("glint", "sphere", (0.05, 0.2, -0.08), (0.08, 0.08, 0.08), [0.9, 1, 1, 1])]
FIRST_AID = [shape("case", "box", (0, 0.15, 0), (0.5, 0.3, 0.36), [0.95, 0.95, 0.95, 1]),
             shape("cross_a", "box", (0, 0.31, 0), (0.26, 0.02, 0.08), [0.85, 0.15, 0.15, 1]),
             shape("cross_b", "box", (0, 0.31, 0), (0.08, 0.02, 0.26), [0.85, 0.15, 0.15, 1]),
             shape("handle", "box", (0, 0.33, 0), (0.16, 0.04, 0.04), [0.5, 0.5, 0.52, 1])]
FOOD = [shape("meat", "sphere", (0, 0.17, 0), (0.34, 0.3, 0.3), [0.72, 0.36, 0.16, 1]),
        shape("bone", "capsule", (0.24, 0.17, 0), (0.07, 0.16, 0.07), [0.96, 0.93, 0.85, 1], rot=(0, 0, 90)),
        shape("knob", "sphere", (0.38, 0.17, 0), (0.11, 0.11, 0.11), [0.96, 0.93, 0.85, 1])]


def top_left(pos, size):
    r = rect(pos, size, (0, 1))
    r["pivot"] = [0, 1]
    return r


def bar(name, y, color, icon):
    """A bar under "Bars_Panel": its frame, its fill (the bar's image) and its percentage."""
    path = "Canvas/HUD/Bars_Panel/" + name
    return obj(name, comps=[top_left((0, y), (330, 44)), comp("Image", color=[0, 0, 0, 0.45], sprite="rounded"),
                            comp("HealthBar", ImgHealthBar=ref(path + "/fill", "Image"),
                                 TxtHealth=ref(path + "/text", "TextLabel"))], children=[
        obj("fill", comps=[rect((24, 0), (270, 30)), comp("Image", color=list(color), sprite="rounded")]),
        image("icon", (-140, 0), (40, 40), [1, 1, 1, 1], sprite=icon),
        label("text", "100 %", 26, (24, 0), (270, 40))])


def slot(i):
    path = "Canvas/HUD/Inventory_Panel/Slots/slot_%d" % i
    icon = obj("icon", active=False, comps=[
        rect((0, 0), (84, 84)), comp("Image", color=[1, 1, 1, 1]), comp("ItemDragHandler"),
        comp("ItemClickHandler", Inventory=ref("inventory", "Inventory")),
        comp("Button", on_click=[{"target": ref(path + "/icon", "ItemClickHandler"),
                                  "operation": "OnItemClicked"}])])
    return obj("slot_%d" % i, comps=[rect((-220 + 110 * i, 0), (100, 100)),
                                     comp("Image", color=[1, 1, 1, 0.3], sprite="rounded")],
               children=[icon])


def hud():
    return obj("HUD", comps=[rect((0, 0), (720, 1280)),
                             comp("HUD", Inventory=ref("inventory", "Inventory"),
                                  MessagePanel=ref("Canvas/HUD/MessagePanel"),
                                  MessageText=ref("Canvas/HUD/MessagePanel/text", "TextLabel"),
                                  InventoryPanel=ref("Canvas/HUD/Inventory_Panel/Slots"))], children=[
        obj("Bars_Panel", comps=[top_left((24, -24), (360, 120))], children=[
            bar("HealthBar", -10, [0.85, 0.2, 0.2, 1], "survival_heart"),
            bar("FoodBar", -66, [0.95, 0.6, 0.15, 1], "survival_drumstick")]),
        obj("MessagePanel", active=False, comps=[rect((0, 520), (520, 70), (0.5, 0)),
                                                 comp("Image", color=[0.1, 0.1, 0.12, 0.7], sprite="rounded")],
            children=[label("text", "", 30, rsize=(500, 60))]),
        obj("Inventory_Panel", comps=[rect((0, 400), (570, 120), (0.5, 0)),
                                      comp("Image", color=[0.2, 0.14, 0.08, 0.65], sprite="rounded"),
                                      comp("ItemDropHandler", _Inventory=ref("inventory", "Inventory"))],
            children=[
                # Catches an icon let go anywhere over the world, so that it drops there.
                obj("drop_zone", comps=[rect((0, 0), (3000, 3000)),
                                        comp("Image", color=[0, 0, 0, 0], raycast_target=False,
                                             drop_target=True)]),
                obj("Slots", comps=[rect((0, 0), (570, 120))], children=[slot(i) for i in range(5)])])])


def controls():
    pads = arrow_pad("move", 150, 170)
    pads += [hold_pad("jump", 600, 90, (120, 100), "Jump", "JUMP"),
             key_pad("interact", 470, 90, (120, 100), "F", "F USE"),
             key_pad("drop", 470, 210, (120, 100), "R", "R DROP"),
             # Not a raycast target: a press on it is a press on the world, which swings.
             obj("attack", comps=[rect((600, 210), (120, 100), (0, 0)),
                                  comp("Image", color=[1, 0.85, 0.8, 0.35], sprite="rounded",
                                       raycast_target=False)],
                 children=[label("label", "ATTACK", 28, rsize=(120, 100))])]
    return pads


objects = [
    obj("game_manager", comps=[comp("GameManager", Player=ref("player", "PlayerController"))]),
    obj("Main Camera", (0, 5.2, -7.2), tag="MainCamera",
        comps=[comp("Camera", field_of_view=60, background=[0.62, 0.8, 0.95, 1]),
               comp("PlayerFollow", PlayerTransform=ref("player"), LookAtPlayer=True, SmoothFactor=0.2)]),
    obj("inventory", comps=[comp("Inventory", SlotCount=5)]),
    shape("ground_a", "box", (0, -0.5, 7.25), (30, 1, 25.5), GRASS, collider="solid"),
    shape("ground_b", "box", (0, -0.5, 29), (30, 1, 12), GRASS, collider="solid"),
    # Shallow enough to wade out of; the raft keeps the feet dry.
    shape("stream_bed", "box", (0, -0.75, 21.5), (30, 1, 3), [0.45, 0.38, 0.28, 1], collider="solid"),
    shape("stream", "box", (0, -0.15, 21.5), (30, 0.1, 3), WATER),
    shape("trail", "box", (0, 0.01, 10), (2.2, 0.02, 20), DIRT),
    # Unseen walls round the camp's edges: walking on does not fall off the world.
    *[obj(n, p, comps=[comp("BoxCollider", size=list(sz))]) for n, p, sz in (
        ("bound_west", (-15.2, 2, 14.75), (0.4, 6, 40.5)), ("bound_east", (15.2, 2, 14.75), (0.4, 6, 40.5)),
        ("bound_south", (0, 2, -5.7), (30.8, 6, 0.4)), ("bound_north", (0, 2, 35.2), (30.8, 6, 0.4)))],
    shape("trail_far", "box", (0, 0.01, 26), (2.2, 0.02, 6), DIRT),
]
# Trees and rocks around the trail.
for i, (x, z) in enumerate([(-4, 2), (4.5, 5), (-5, 9), (5, 12), (-4.5, 15), (4.2, 17.5), (-5.5, 26),
                            (5.5, 27), (-3.5, 30), (3.5, 31)]):
    objects.append(obj("tree_%d" % i, (x, 0, z), children=[
        shape("trunk", "cylinder", (0, 0.8, 0), (0.35, 1.6, 0.35), DARK_WOOD),
        shape("crown", "sphere", (0, 2.2, 0), (1.8, 1.8, 1.8), [0.2, 0.5, 0.22, 1]),
        shape("crown_top", "sphere", (0, 3, 0), (1.1, 1.1, 1.1), [0.25, 0.58, 0.25, 1])]))
for i, (x, z, s) in enumerate([(2, 1, 0.6), (-2.2, 6, 0.5), (2.3, 14, 0.7), (-2.5, 28, 0.6)]):
    objects.append(shape("rock_%d" % i, "sphere", (x, s * 0.3, z), (s * 1.3, s, s * 1.1), STONE))

objects += [
    obj("player", (0, 0.95, 0), comps=[
        comp("CharacterMover", radius=0.3, height=1.9, layer=PLAYER_LAYER, step_height=0.3),
        comp("AnimationController", controller="survivor"),
        comp("PlayerController", Inventory=ref("inventory", "Inventory"), Hud=ref("Canvas/HUD", "HUD"),
             Hand=ref("player/model/torso/right_arm/Hand"), HungerRate=1.0, Speed=4)],
        children=[obj(MODEL, (0, -0.95, 0), rot=(0, 180, 0), children=figure())]),
    item("axe", "Axe", (0.3, 0.05, 3), AXE, (0.3, 1, 0.1), rot=(0, 30, 90), ItemType=2,
         Image="survival_axe", InteractText="Press F to pick up the axe", UseItemAfterPickup=True,
         PickRotation=[-50, 0, 0], DropRotation=[0, 30, 90]),
    # The fire pit: stones round a bed of embers, flames rising; standing in it hurts.
    obj("fire_pit", (0, 0, 7), comps=[comp("BoxCollider", trigger=True, size=[2.4, 2, 2.4], center=[0, 1, 0]),
                                      comp("DamageSource", DamageAmount=2, DamageRepeatRate=0.1)],
        children=[shape("embers", "cylinder", (0, 0.03, 0), (2.2, 0.06, 2.2), [0.55, 0.12, 0.05, 1])] + [
            shape("stone_%d" % i, "sphere", (1.25 * c, 0.12, 1.25 * s), (0.45, 0.3, 0.45), STONE)
            for i, (c, s) in enumerate([(1, 0), (0.7, 0.7), (0, 1), (-0.7, 0.7), (-1, 0), (-0.7, -0.7),
                                        (0, -1), (0.7, -0.7)])] + [
            shape("flame_%d" % i, "capsule", (x, 0.45, z), (0.32, 0.5, 0.32), [1, 0.5, 0.1, 0.9])
            for i, (x, z) in enumerate([(-0.4, -0.3), (0.35, 0.25), (0, 0.45), (0.3, -0.4)])] + [
            shape("flame_core_%d" % i, "capsule", (x, 0.35, z), (0.18, 0.3, 0.18), [1, 0.9, 0.3, 1])
            for i, (x, z) in enumerate([(-0.4, -0.3), (0.35, 0.25), (0, 0.45), (0.3, -0.4)])] + [
            obj("sparks", (0, 0.4, 0), comps=[comp("ParticleEffect", count=6, size=0.2, end_size=0.05,
                                                   speed=1.5, lifetime=0.9, gravity=-0.15, spread=20,
                                                   loop=True, interval=0.12, color=[1, 0.6, 0.1, 1],
                                                   end_color=[1, 0.2, 0, 0])])]),
    # Embers hopping over the fire pit on 2D bodies: they rise slowly and drop fast
    # (BetterJump), bouncing off the embers' bed, under an unseen lid that keeps their hops
    # from growing.
    obj("ember_bed", (0, 0.1, 6.4), comps=[comp("BoxCollider2D", size=[2.2, 0.1], bounciness=0.47)]),
    obj("ember_lid", (0, 1.9, 6.4), comps=[comp("BoxCollider2D", size=[2.2, 0.1])]),
    *[obj("ember_%d" % i, (x, y, 6.4), scale=(0.12, 0.12, 0.12), comps=[
        comp("MeshRenderer", mesh="sphere", color=[1, 0.55 + 0.1 * i, 0.1, 1]),
        comp("CircleCollider2D", radius=0.5, bounciness=0.47),
        comp("RigidBody2D", velocity=[0, v]), comp("BetterJump")])
      for i, (x, y, v) in enumerate([(-0.45, 0.5, 3), (0.1, 0.9, 1.5), (0.5, 0.4, 4)])],
    item("first_aid", "FirstAid", (0, 0.02, 10.5), FIRST_AID, (0.5, 0.3, 0.36), ItemType=1,
         Image="survival_firstaid", InteractText="Press F to use the first-aid kit",
         UseItemAfterPickup=True, HealthPoints=25),
    item("food", "Food", (0.2, 0.02, 13.5), FOOD, (0.5, 0.3, 0.3), rot=(0, 40, 0), ItemType=1,
         Image="survival_food", InteractText="Press F to pick up the meat", FoodPoints=25),
    item("gem", "Gem", (0, 0.05, 17), GEM, (0.3, 0.4, 0.3), Image="survival_gem",
         InteractText="Press F to pick up the gem", PickPosition=[0, -0.05, -0.1]),
    # The raft over the stream: it shuttles between the banks and carries whoever stands on it.
    obj("raft", comps=[comp("MeshRenderer", mesh="box", color=WOOD),
                       comp("BoxCollider"),
                       comp("BoxCollider", trigger=True, center=[0, 3.5, 0], size=[0.9, 7, 0.9]),
                       comp("MovingPlatform", Speed=1.5, Positions=[ref("raft_stops/near"), ref("raft_stops/far")])],
        scale=(2.4, 0.3, 2.4)),
    obj("raft_stops", children=[obj("near", (0, -0.15, 18.9)), obj("far", (0, -0.15, 24.1))]),
    obj("crate", (-1.5, 0, 26.4), rot=(0, 20, 0), comps=[
        comp("Crate", Name="Crate", InteractText="Press F to open"),
        comp("AnimationController", controller="crate"),
        comp("BoxCollider", size=[1.2, 0.9, 0.9], center=[0, 0.45, 0]),
        comp("SphereCollider", trigger=True, radius=1.5)], children=[
        shape("box", "box", (0, 0.4, 0), (1.2, 0.8, 0.9), WOOD),
        shape("band", "box", (0, 0.4, 0), (1.24, 0.12, 0.94), DARK_WOOD),
        shape("inside", "box", (0, 0.78, 0), (1.05, 0.02, 0.75), [0.2, 0.12, 0.06, 1]),
        obj("lid", (0, 0.8, 0.45), children=[
            shape("plank", "box", (0, 0.05, -0.45), (1.24, 0.1, 0.94), [0.62, 0.4, 0.2, 1])])]),
    obj("altar", (0, 0, 29), comps=[comp("BoxCollider", trigger=True, size=[2.6, 2, 2.6], center=[0, 1, 0]),
                                    comp("SurvivalGoal", Player=ref("player", "PlayerController"), ItemName="Gem",
                                         won=ref("Canvas/won"), lost=ref("Canvas/lost"))],
        children=[shape("base", "cylinder", (0, 0.15, 0), (2.4, 0.3, 2.4), STONE),
                  shape("pillar", "cylinder", (0, 0.6, 1.3), (0.5, 1.2, 0.5), STONE),
                  shape("bowl", "sphere", (0, 1.3, 1.3), (0.7, 0.3, 0.7), [0.45, 0.45, 0.5, 1]),
                  shape("glow", "sphere", (0, 1.45, 1.3), (0.3, 0.3, 0.3), [0.6, 0.95, 1, 0.6])]),
    obj("Canvas", comps=[comp("Canvas")], children=[
        hud(),
        label("goal", "Bring the gem to the altar", 30, (0, 1100), (700, 50), (0.1, 0.15, 0.3, 1), (0.5, 0)),
    ] + controls() + [
        named_scene_panel("won", "Canvas/won", "GEM RETURNED", [1, 0.85, 0.3, 1], [0.1, 0.2, 0.14, 0.88],
                          "helix_stack_next_level"),
        named_scene_panel("lost", "Canvas/lost", "YOU DIED", [1, 0.4, 0.35, 1], [0.2, 0.08, 0.08, 0.88],
                          "helix_stack_next_level")]),
]

write_scene("survival.json", {
    "controllers": {"survivor": SURVIVOR, "crate": CRATE},
    "physics": {"ignore_layers": [[PLAYER_LAYER, ITEM_LAYER]]},
    "objects": objects})
