#!/usr/bin/env python3
"""Writes scenes/tower_defense.json: a wave of red beetles walks a dirt path past a gun tower
and a catcher tower to a castle, breaks it (its tower bursts), walks on and celebrates at the
path's end, where the won panel shows."""
from scene_kit import comp, label, named_scene_panel, obj, ref, shape, write_scene

GRASS = [0.35, 0.62, 0.3, 1]
DIRT = [0.66, 0.5, 0.3, 1]
BUG = [0.8, 0.15, 0.1, 1]
BUG_DARK = [0.3, 0.05, 0.05, 1]
STONE = [0.72, 0.7, 0.66, 1]
PATH = [(-8, 0, -7), (-8, 0, 2), (8, 0, 2), (8, 0, 8)]
GUN_RANGE, CATCHER_RANGE = 3.8, 2.4
# Build pads (x, z, catcher): by the first leg, at the first corner, mid-way, at the last corner.
PADS = [(-5.5, -3, False), (-6.4, 3.5, True), (1.5, -0.4, False), (6, 4.2, True)]
CASTLE = (-1, 0, 2)


def tpl(path):
    return {"template": path}


ENEMY_CONTROLLER = {
    "parameters": {"RUN": "bool", "Attack": "bool", "Victory": "bool", "Death": "bool"},
    "clips": {
        "run": {"length": 0.4, "curves": [{"path": "look", "property": "position",
                                           "keys": [[0, [0, 0, 0]], [0.2, [0, 0.12, 0]], [0.4, [0, 0, 0]]]}]},
        # A bite at the castle and a spit at it, each swing.
        "attack": {"length": 0.8, "curves": [{"path": "look", "property": "rotation",
                                              "keys": [[0, [0, 0, 0]], [0.4, [25, 0, 0]], [0.8, [0, 0, 0]]]}],
                   "events": [{"time": 0.2, "operation": "Shooting"}, {"time": 0.4, "operation": "GetDamage"}]},
        "victory": {"length": 0.6, "curves": [{"path": "look", "property": "position",
                                               "keys": [[0, [0, 0, 0]], [0.3, [0, 0.8, 0]], [0.6, [0, 0, 0]]]}]},
        "death": {"length": 0.5, "curves": [{"path": "look", "property": "rotation",
                                             "keys": [[0, [0, 0, 0]], [0.5, [0, 0, 180]]]}]}},
    "layers": [{"name": "Base Layer", "default": "Run", "states": [
        {"name": "Run", "clip": "run", "loop": True}, {"name": "Attack", "clip": "attack", "loop": True},
        {"name": "Victory", "clip": "victory", "loop": True}, {"name": "Death", "clip": "death", "loop": False}],
        "transitions": [
            {"from": "Run", "to": "Death", "when": ["Death"]},
            {"from": "Attack", "to": "Death", "when": ["Death"]},
            {"from": "Victory", "to": "Death", "when": ["Death"]},
            {"from": "Run", "to": "Attack", "when": ["Attack"]},
            {"from": "Attack", "to": "Run", "when": ["!Attack"]},
            {"from": "Run", "to": "Victory", "when": ["Victory"]}]}]}

CATCHER_CONTROLLER = {
    "parameters": {"Attack": "bool", "T_pose": "bool"},
    "clips": {
        "pose": {"length": 1, "curves": [{"path": "head/arm", "property": "rotation",
                                          "keys": [[0, [0, 0, 0]], [1, [0, 0, 0]]]}]},
        "strike": {"length": 0.6, "curves": [{"path": "head/arm", "property": "rotation",
                                              "keys": [[0, [0, 0, 0]], [0.3, [70, 0, 0]], [0.6, [0, 0, 0]]]}],
                   "events": [{"time": 0.3, "operation": "GetDamage"}]}},
    "layers": [{"name": "Base Layer", "default": "TPose", "states": [
        {"name": "TPose", "clip": "pose", "loop": True}, {"name": "Strike", "clip": "strike", "loop": True}],
        "transitions": [{"from": "TPose", "to": "Strike", "when": ["Attack"]},
                        {"from": "Strike", "to": "TPose", "when": ["T_pose"]}]}]}


def burst(name, color, count=14, lifetime=0.6):
    return obj(name, comps=[comp("ParticleEffect", count=count, size=0.15, speed=3, lifetime=lifetime,
                                 gravity=0.5, color=color, end_color=color[:3] + [0]),
                            comp("DestroyAfterTimeParticle", timeToDestroy=lifetime + 0.3)])


PAD_LAYER = 13  # the build pads: pressed by the player, passed through by the muzzle's ray


def bullet(name, color, cls, scorch=False):
    """A homing bullet; with `scorch`, a ray cast straight down from the muzzle as it leaves
    (BulletScript) marks the ground under the tower with a scorch that fades."""
    children = []
    if scorch:
        children.append(obj("blast", rot=(90, 0, 0), comps=[
            comp("BulletScript", decalHitWall=tpl("scorch"), bloodEffect=tpl("splat"), floatInfrontOfWall=0.03,
                 ignoreLayer=1 << PAD_LAYER, maxDistance=5)]))
    return obj(name, scale=(0.25, 0.25, 0.25), comps=[
        comp("MeshRenderer", mesh="sphere", color=color), comp("RigidBody", kinematic=True),
        comp("SphereCollider", trigger=True, radius=0.5),
        comp(cls, Speed=9, impactParticle=tpl("spark"), impactNormal=[0, 1, 0])], children=children)


def enemy():
    legs = [shape("leg_%d" % i, "box", (x, 0.12, z), (0.6, 0.05, 0.05), BUG_DARK)
            for i, (x, z) in enumerate([(0, 0.12), (0, -0.05), (0, -0.2)])]
    return obj("bug", comps=[
        comp("RigidBody", kinematic=True),
        comp("AnimationController", controller="bug"),
        comp("Enemy", Speed=2.2, Enemybug=tpl("bug/hp"), shootElement=tpl("bug/look/mouth"),
             bullet=tpl("spit"))], children=[
        obj("hp", (0, 0.3, 0), tag="enemyBug", comps=[comp("SphereCollider", trigger=True, radius=0.4),
                                                      comp("EnemyHp", EnemyHP=30)]),
        obj("look", children=[
            shape("shell", "sphere", (0, 0.3, -0.05), (0.5, 0.32, 0.62), BUG),
            shape("spot_l", "sphere", (-0.12, 0.45, 0), (0.12, 0.06, 0.12), BUG_DARK),
            shape("spot_r", "sphere", (0.12, 0.42, -0.18), (0.12, 0.06, 0.12), BUG_DARK),
            shape("head", "sphere", (0, 0.28, 0.32), (0.26, 0.22, 0.22), BUG_DARK),
            obj("mouth", (0, 0.3, 0.45))] + legs)])


def tower(name, pos, catcher, radius, colour, towerbug=None, group=None):
    """A tower and its range trigger; inside `group` (a path) their references run through it."""
    at = (group + "/") if group else ""
    head_children = [shape("cap", "cylinder", (0, 0, 0), (0.9, 0.3, 0.9), colour),
                     obj("muzzle", (0, 0.1, 0.7))]
    if catcher:
        head_children.append(obj("arm", (0, 0.1, 0.3), children=[
            shape("claw", "box", (0, 0, 0.6), (0.18, 0.18, 1.2), [0.9, 0.8, 0.2, 1])]))
    else:
        head_children.append(shape("barrel", "cylinder", (0, 0.1, 0.5), (0.2, 0.35, 0.2), [0.2, 0.2, 0.25, 1],
                                   rot=(90, 0, 0)))
    fields = dict(Catcher=catcher, LookAtObj=ref(at + name + "/head"), shootElement=ref(at + name + "/head/muzzle"),
                  bullet=tpl("shell"), dmg=10, shootDelay=0.7, DestroyParticle=tpl("rubble"),
                  impactNormal_2=[0, 1, 0])
    if towerbug:
        fields["Towerbug"] = ref(towerbug)
    comps = [comp("Tower", **fields)]
    if catcher:
        comps.insert(0, comp("AnimationController", controller="catcher"))
    return [obj(name, pos, comps, children=[
        shape("base", "cylinder", (0, 0.6, 0), (1, 1.2, 1), STONE),
        obj("head", (0, 1.5, 0), children=head_children)]),
        obj(name + "_range", pos, comps=[comp("SphereCollider", trigger=True, radius=radius),
                                         comp("TowerTrigger", twr=ref(at + name, "Tower"))])]


objects = [
    obj("Main Camera", (0, 31, -9), rot=(72, 0, 0), tag="MainCamera",
        comps=[comp("Camera", field_of_view=60, background=[0.7, 0.85, 1, 1])]),
    shape("ground", "box", (0, -0.5, 0), (30, 1, 30), GRASS, collider="solid", tag="LevelPart"),
]
for i, (a, b) in enumerate(zip(PATH, PATH[1:])):
    cx, cz = (a[0] + b[0]) / 2, (a[2] + b[2]) / 2
    sx, sz = abs(a[0] - b[0]) + 1.6, abs(a[2] - b[2]) + 1.6
    objects.append(shape("path_%d" % i, "box", (cx, 0.01, cz), (sx, 0.02, sz), DIRT))
objects.append(obj("waypoints", children=[obj("wp_%d" % i, p) for i, p in enumerate(PATH[1:])]))
objects.append(obj("spawn", PATH[0]))
objects.append(obj("spawner", active=False, comps=[comp("WaveSpawn", WaveSize=6, EnemyPrefab=tpl("bug"), startTime=0.5,
                                          EnemyInterval=1.3, spawnPoint=ref("spawn"),
                                          WayPoints=[ref("waypoints/wp_%d" % i) for i in range(len(PATH) - 1)])]))
objects.append(obj("castle", CASTLE, tag="Castle", comps=[
    comp("BoxCollider", trigger=True, size=[1.6, 3, 1.6]), comp("TowerHP", CastleHp=40)], children=[
    shape("keep", "box", (0, 1, 0), (1.4, 2, 1.4), STONE),
    shape("roof", "cylinder", (0, 2.3, 0), (1.2, 0.6, 1.2), [0.35, 0.4, 0.75, 1])] + [
    shape("merlon_%d" % i, "box", (x, 2.1, z), (0.3, 0.3, 0.3), STONE)
    for i, (x, z) in enumerate([(-0.6, -0.6), (0.6, -0.6), (-0.6, 0.6), (0.6, 0.6)])]))
objects += tower("castle_tower", (-1, 0, 4.2), False, 2.6, [0.55, 0.3, 0.75, 1], towerbug="castle")
# The build pads: two of the four get a tower, the player's choice; each pad's tower waits
# inactive on it. The wave starts once both are built.
GUN, CATCHER = [0.25, 0.45, 0.85, 1], [0.85, 0.55, 0.15, 1]
for i, (x, z, catcher) in enumerate(PADS):
    group = "pad_%d_tower" % i
    kind = "catcher_tower" if catcher else "gun_tower"
    objects.append(obj(group, (x, 0, z), active=False,
                       children=tower(kind, (0, 0, 0), catcher, CATCHER_RANGE if catcher else GUN_RANGE,
                                      CATCHER if catcher else GUN, group=group)))
    objects.append(dict(layer=PAD_LAYER, **obj("pad_%d" % i, (x, 0.05, z), comps=[
        comp("BoxCollider", size=[1.8, 0.4, 1.8]),
        comp("TowerPad", builder=ref("builder", "TowerBuilder"), tower=ref(group),
             marker=ref("pad_%d/marker" % i))], children=[
        obj("marker", children=[
            shape("slab", "cylinder", (0, 0.02, 0), (1.6, 0.06, 1.6), STONE),
            shape("ring", "cylinder", (0, 0.05, 0), (1.2, 0.04, 1.2), CATCHER if catcher else GUN),
            shape("range", "cylinder", (0, 0.01, 0), ((CATCHER_RANGE if catcher else GUN_RANGE) * 2,) * 1 +
                  (0.005,) + ((CATCHER_RANGE if catcher else GUN_RANGE) * 2,),
                  (CATCHER if catcher else GUN)[:3] + [0.18])])])))
objects.append(obj("builder", comps=[comp("TowerBuilder", builds=2, wave=ref("spawner"), hint=ref("Canvas/hint"),
                                          counter=ref("Canvas/hint/count", "TextLabel"))]))
objects.append(obj("goal", PATH[-1], comps=[comp("BoxCollider", trigger=True, size=[2, 2, 2]),
                                            comp("WaveGoal", lost=ref("Canvas/lost"), won=ref("Canvas/won"),
                                                 spawner=ref("spawner", "WaveSpawn"))], children=[
    shape("flag_pole", "cylinder", (1.2, 1, 0), (0.1, 2, 0.1), [0.3, 0.2, 0.1, 1]),
    shape("flag", "box", (1.5, 1.8, 0), (0.6, 0.4, 0.05), BUG)]))
objects.append(obj("Canvas", comps=[comp("Canvas")], children=[
    label("title", "Tower defence: hold the path", 34, (0, 590), (680, 60), (0.1, 0.15, 0.3, 1)),
    obj("hint", children=[
        label("text", "Tap two pads to build: blue shoots far, orange strikes close", 24,
              (0, 535), (700, 40), (0.1, 0.15, 0.3, 1)),
        label("count", "Towers to build: 2", 28, (0, 485), (500, 44), (0.15, 0.25, 0.5, 1))]),
    named_scene_panel("won", "Canvas/won", "WAVE STOPPED", [1, 0.85, 0.3, 1], [0.1, 0.14, 0.26, 0.85],
                      "helix_stack_next_level"),
    named_scene_panel("lost", "Canvas/lost", "THEY GOT THROUGH", [1, 0.45, 0.35, 1], [0.22, 0.08, 0.08, 0.85],
                      "helix_stack_next_level")]))

templates = {"bug": enemy(), "shell": bullet("shell", [0.2, 0.3, 0.9, 1], "TowerBullet", scorch=True),
             "scorch": obj("scorch", scale=(0.9, 0.9, 0.04), comps=[
                 comp("MeshRenderer", mesh="sphere", color=[0.15, 0.12, 0.1, 0.8]),
                 comp("DestroyAfterTimeParticle", timeToDestroy=1.2)]),
             "splat": burst("splat", [0.7, 0.05, 0.05, 1], 10, 0.4),
             "spit": bullet("spit", [0.5, 0.9, 0.2, 1], "EnemyBullet"),
             "spark": burst("spark", [1, 0.9, 0.4, 1], 8, 0.3), "rubble": burst("rubble", [0.6, 0.55, 0.5, 1], 30, 1)}
write_scene("tower_defense.json", {"controllers": {"bug": ENEMY_CONTROLLER, "catcher": CATCHER_CONTROLLER},
                                   "templates": templates, "objects": objects})
