#!/usr/bin/env python3
"""Writes scenes/14.json, the ceiling surfer: a board runs up a walled lane by itself with a
rider on top; crates it touches pile up under the rider, ceiling bars knock the top crates off,
grey walkers join the blue crowd around the board and trade themselves against red guards.
Past the end line the game slows down, the kicker jumps and the camera swings round; KICK (Z)
launches every crate forward."""
from scene_kit import (BLACK, SKIN, box, comp, figure_parts, hold_pad, key_pad, label,
                       level_panel, obj, ref, shape, write_scene)

END_Z = 105.5
LANE = 5.0
# Layers: what meets what is set in the scene's physics section below.
GROUND, CRATES, FIGURES, BOARD, KICKER, BARS, RECRUITER = 0, 8, 9, 10, 11, 12, 14
CRATE = [0.85, 0.55, 0.2, 1]
STRAP = [0.45, 0.25, 0.08, 1]
BLUE = [0.15, 0.45, 0.95, 1]
GREY = [0.62, 0.62, 0.66, 1]
RED = [0.9, 0.15, 0.15, 1]
FROZEN = {"freeze_position_x": True, "freeze_position_y": True, "freeze_position_z": True,
          "freeze_rotation_x": True, "freeze_rotation_y": True, "freeze_rotation_z": True}
# A figure's origin stands 0.7 above its feet: the height a stacked crate lifts one to.
FIGURE_Y = 0.7


def ignored_pairs(extra_meets=()):
    meets = set(extra_meets) | {(CRATES, BOARD), (CRATES, BARS), (CRATES, GROUND), (BOARD, GROUND),
             (FIGURES, FIGURES), (FIGURES, RECRUITER), (KICKER, GROUND)}
    layers = sorted({GROUND, CRATES, FIGURES, BOARD, KICKER, BARS, RECRUITER}
                    | {x for pair in extra_meets for x in pair})
    out = []
    for i, a in enumerate(layers):
        for b in layers[i:]:
            if (a, b) not in meets and (b, a) not in meets:
                out.append([a, b])
    return out


def figure_look(shirt, shorts):
    """The figure's parts below a child whose feet sit FIGURE_Y under the origin; the shirt
    comes first, so it is the renderer that takes the crowd's colour."""
    parts = figure_parts(shirt, shorts, height=0.9, hair=[0.25, 0.15, 0.05, 1])
    parts.sort(key=lambda p: p["name"] != "body")
    parts.append(shape("nose", "box", (0, 0.33, 0.1), (0.04, 0.04, 0.05), SKIN))
    return obj("look", (0, 0.45 - FIGURE_Y, 0), children=parts)


def figure(name, pos, shirt, comps=(), tag=None, layer=FIGURES, rot=(0, 0, 0), body=None,
           controller="crowd"):
    rb = dict(FROZEN, use_gravity=False, mass=1)
    rb.update(body or {})
    o = obj(name, (pos[0], FIGURE_Y, pos[1]), rot=rot, tag=tag, comps=[
        comp("CapsuleCollider", radius=0.18, height=0.9, center=[0, 0.45 - FIGURE_Y, 0]),
        comp("RigidBody", **rb),
        comp("AnimationController", controller=controller)] + list(comps),
        children=[figure_look(shirt, [0.2, 0.2, 0.25, 1])])
    o["layer"] = layer
    return o


def crate(name, x, z, cls="ceiling_collect", gap=0.02, **fields):
    """A crate on the course. Once stacked or knocked off it comes down onto what is under it
    (`gap` is the space between stacked crates that the stack's own rule leaves)."""
    o = box(name, (x, 0.175, z), (0.6, 0.35, 0.6), CRATE, extra=[
        comp("BoxCollider", friction=0),
        comp("RigidBody", mass=0.5, **FROZEN),
        comp(cls, final_force=3, top_char=ref("surfer/rider"), **fields),
        comp("fall_to_rest", layers=[GROUND, CRATES, BOARD], foot=0.175, gap=gap)],
        children=[shape("strap", "box", (0, 0, 0), (1.02, 0.3, 1.02), STRAP),
                  shape("band", "box", (0, 0, 0), (0.3, 1.02, 1.02), STRAP)])
    o["layer"] = CRATES
    return o


def bar(name, x, z, width, y_bottom, height=0.5):
    o = box(name, (x, y_bottom + height / 2, z), (width, height, 0.3), [0.95, 0.95, 0.95, 1],
            tag="obstacle", collider="solid",
            children=[shape("stripe_%d" % i, "box", (-0.4 + 0.2 * i, 0, 0), (0.08, 1.02, 1.02),
                            [0.9, 0.15, 0.1, 1]) for i in range(5)])
    o["layer"] = BARS
    out = [o]
    # Posts carry it: they stand outside the lane's walls.
    for side in (-1, 1):
        px = x + side * (width / 2 + 0.1)
        if abs(px) > LANE / 2 - 0.05:
            px = side * (LANE / 2 + 0.3)
        out.append(box(name + "_post_%d" % (side + 1), (px, (y_bottom + height) / 2, z),
                       (0.15, y_bottom + height, 0.15), [0.3, 0.3, 0.35, 1]))
    return out


def lane():
    out = [box("ground", (0, -0.25, 70), (LANE, 0.5, 160), [0.4, 0.72, 0.9, 1], collider="solid",
               tag="ground")]
    for side in (-1, 1):
        out.append(box("wall_%d" % (side + 1), (side * (LANE / 2 + 0.15), 0.3, 70), (0.3, 0.6, 160),
                       [0.95, 0.8, 0.3, 1], collider="solid"))
    for i, z in enumerate(range(0, 120, 6)):
        out.append(shape("tile_%d" % i, "box", (0, 0.003, z), (LANE - 0.2, 0.005, 0.15),
                         [0.55, 0.82, 0.98, 1]))
    return out


def end_zone():
    """The end line; the board crossing it brings up KICK, which counts only from here on."""
    out = [shape("end_line", "box", (0, 0.01, END_Z), (LANE, 0.02, 0.4), [1, 1, 1, 1]),
           obj("kick_line", (0, 1, END_Z), comps=[
               comp("BoxCollider", size=[LANE, 2, 1], trigger=True),
               comp("obs_end", p=ref("Canvas/kick"), l=ref("Canvas/kick_hint"))])]
    for i in range(10):
        out.append(shape("check_%d" % i, "box", (-LANE / 2 + 0.25 + 0.5 * i, 0.015, END_Z),
                         (0.25, 0.02, 0.4), BLACK))
    out.append(box("end_banner", (0, 4.2, END_Z + 0.5), (LANE + 0.8, 0.6, 0.1), [0.1, 0.1, 0.15, 1],
                   children=[obj("text", (0, 0, -0.6), comps=[
                       comp("TextLabel", text="KICK ZONE", size=60, color=[1, 0.85, 0.2, 1])])]))
    return out


def course():
    out = lane()
    # Crates: straight ahead, then a row on the left and one on the right.
    spots = [(0, 8), (0, 12), (0, 16), (0, 20), (-1.5, 33), (-1.5, 37), (-1.5, 41),
             (0, 60), (1.5, 74), (1.5, 78), (1.5, 82), (0, 92), (0, 96)]
    out += [crate("crate_%d" % (i + 1), x, z) for i, (x, z) in enumerate(spots)]
    # A ceiling over the whole lane takes the crates above its bottom; a low bar on the left
    # takes what passes under it.
    out += bar("ceiling_1", 0, 50, LANE, 2.2)
    out += bar("bar_left", -1.25, 67, LANE / 2, 0.7, 0.35)
    out += bar("ceiling_2", 0, 88, LANE, 2.55)
    # Walkers that join the crowd, and guards that take one each.
    for i, (x, z) in enumerate([(1.1, 14), (-1.1, 18), (1.2, 26), (-0.2, 45), (1.1, 55),
                                (-1.1, 58), (0.3, 85)]):
        out.append(figure("walker_%d" % (i + 1), (x, z), GREY, rot=(0, 180, 0), comps=[
            comp("ceiling_surfer", m=BLUE, defender=ref("surfer/crowd"), rot_speed=20)]))
    for i, (x, z) in enumerate([(1.1, 64), (-1.1, 70), (1.15, 99)]):
        out.append(figure("guard_%d" % (i + 1), (x, z), RED, tag="enemy", rot=(0, 180, 0)))
    return out + end_zone()


def surfer(driver=comp("ceiling_move_stick", speed=420, x_speed=200), rider_extra=()):
    board = box("board", (0, 0.175, 0), (1.0, 0.35, 1.0), [0.95, 0.3, 0.55, 1], tag="Player",
                extra=[comp("BoxCollider", friction=0)],
                children=[shape("deck", "box", (0, 0.52, 0), (0.9, 0.05, 0.9), [1, 1, 1, 1])])
    board["layer"] = BOARD
    # The rider stands on the top crate, or on the board once the crates are gone.
    rider = obj("rider", (0, 0.55, 0), comps=[comp("fall_to_rest", layers=[CRATES, BOARD])],
                children=[
        obj("look", (0, 0.45, 0), children=figure_parts([1, 0.85, 0.1, 1], [0.15, 0.15, 0.4, 1],
                                                       height=0.9, hair=[0.1, 0.05, 0, 1]))]
                + list(rider_extra))
    recruiter = obj("recruiter", (0, 0.5, 0.1), tag="Player", comps=[
        comp("BoxCollider", size=[2.0, 1.0, 1.4]),
        comp("RigidBody", kinematic=True, use_gravity=False)])
    recruiter["layer"] = RECRUITER
    return obj("surfer", (0, 0, 0), comps=[
        comp("RigidBody", mass=2, freeze_rotation_x=True, freeze_rotation_y=True,
             freeze_rotation_z=True),
        driver],
        children=[board, rider, recruiter, obj("crowd")])


def kicker():
    o = figure("kicker", (1.1, END_Z + 1.2), [0.1, 0.1, 0.12, 1], layer=KICKER, rot=(0, 180, 0),
               body={"use_gravity": True, "angular_drag": 5}, controller="kicker",
               comps=[comp("ceiling_char", force=4)])
    return o


def camera():
    return [
        obj("Main Camera", (0, 4.2, -6), rot=(24, 0, 0), tag="MainCamera", comps=[
            comp("Camera", field_of_view=60, background=[0.98, 0.85, 0.65, 1]),
            comp("ceiling_camera", main_block=ref("surfer"), point1=ref("point1"),
                 point2=ref("point2"), point3=ref("point3"), point4=ref("point4"),
                 point5=ref("point5"), kick_effect=ref("kick_effect"), move=14, move2=7,
                 move3=4, RotationSpeed=8, RotationSpeed2=3)]),
        obj("point1", (-3.6, 2.4, END_Z - 2.5)),
        obj("point2", (0, 0.9, END_Z + 0.3)),
        obj("point3", (-2.6, 3.2, END_Z - 3)),
        obj("point4", (0, 0.5, END_Z + 8)),
        obj("point5", (-2.2, 3.0, END_Z + 1)),
        obj("kick_effect", (0, 1.2, END_Z + 0.6), active=False, comps=[
            comp("ParticleEffect", count=60, lifetime=1.2, speed=4, size=0.18,
                 color=[1, 0.9, 0.2, 1], end_color=[1, 0.3, 0.1, 0], gravity=0.3, spread=120),
            comp("start_panel", s=ref("Canvas/won"))],
            children=[obj("text", (0, 1.4, 0), comps=[
                comp("TextLabel", text="KICK!", size=90, color=[1, 0.35, 0.1, 1])])]),
        obj("stack_counter", comps=[comp("ceiling_position")]),
    ]


def canvas(title="Stack the crates, mind the ceilings!", extra=()):
    won = level_panel("won", "Canvas/won", "KICKED!", (1, 0.85, 0.25, 1),
                      "helix_stack_next_level", "restart_quake_level", (0.1, 0.14, 0.26, 0.9))
    won["components"][0]["anchored_position"] = [0, 360]
    return obj("Canvas", comps=[comp("Canvas")], children=[
        label("title", title, 36, (0, 590), (680, 60), (0.3, 0.15, 0.05, 1)),
        hold_pad("left", 110, 160, (170, 170), "Horizontal-", sprite="triangle", rot=90),
        hold_pad("right", 310, 160, (170, 170), "Horizontal+", sprite="triangle", rot=-90),
        dict(key_pad("kick", 590, 170, (180, 180), "Z", "KICK", sprite="circle",
                     color=(1, 0.5, 0.2, 0.8)), active=False),
        dict(label("kick_hint", "Tap KICK!", 44, (180, -300), (300, 70), (1, 0.4, 0.1, 1)),
             active=False),
        *extra,
        won,
    ])


def swing(path, degrees, length):
    return {"path": path, "property": "rotation",
            "keys": [[0, [degrees, 0, 0]], [length / 2, [-degrees, 0, 0]], [length, [degrees, 0, 0]]]}


RUN_CLIP = {"length": 0.5, "curves": [
    swing("look/leg_l", 35, 0.5), swing("look/leg_r", -35, 0.5),
    swing("look/arm_l", -30, 0.5), swing("look/arm_r", 30, 0.5)]}
KICK_CLIP = {"length": 0.8, "curves": [
    {"path": "look/leg_r", "property": "rotation",
     "keys": [[0, [0, 0, 0]], [0.3, [40, 0, 0]], [0.45, [-80, 0, 0]], [0.8, [0, 0, 0]]]},
    {"path": "look/arm_l", "property": "rotation",
     "keys": [[0, [0, 0, -12]], [0.45, [0, 0, -70]], [0.8, [0, 0, -12]]]}]}

CONTROLLERS = {
    "crowd": {"parameters": {"run": "bool"}, "clips": {"run": RUN_CLIP},
              "layers": [{"name": "Base Layer", "default": "Idle",
                          "states": ["Idle", {"name": "Run", "clip": "run"}],
                          "transitions": [{"from": "Idle", "to": "Run", "when": ["run"]}]}]},
    "kicker": {"parameters": {"attack_1": "trigger"}, "clips": {"kick": KICK_CLIP},
               "layers": [{"name": "Base Layer", "default": "Idle",
                           "states": ["Idle", {"name": "Attack_1", "clip": "kick", "loop": False}],
                           "transitions": [{"from": "*", "to": "Attack_1", "when": ["attack_1"]}]}]},
}


def main():
    objects = camera() + course() + [surfer(), kicker(), canvas()]
    write_scene("14.json", {"physics": {"ignore_layers": ignored_pairs()},
                            "controllers": CONTROLLERS, "objects": objects})


if __name__ == "__main__":
    main()
