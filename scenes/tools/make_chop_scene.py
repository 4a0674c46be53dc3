#!/usr/bin/env python3
"""Writes scenes/chop.json, the karate chop: a white-belt fighter stands behind a board on
two bricks, a glove bobs over the boards, a hit mark slides across and a red ball pulses.
CHOP (Z) while the glove is low freezes it and the fighter chops the board in two; NEXT
BOARD (A) slides the platform on to the second board and the glove bobs again. Both boards
broken bring the finish panels with confetti (X shows them at once); a chop while the glove is
high fails (as Q does): the crying face, then the lost panel. S slides the platform back."""
import humanoid_clips
from scene_kit import (BLACK, SKIN, comp, key_pad, label, named_scene_panel, obj, ref, shape,
                       write_scene)

FIGURE_PATHS = {k: v for k, v in humanoid_clips.PARTS.items() if k != "root"}
FIGHTER = {
    "parameters": {"idlez": "trigger", "attack_1": "trigger", "attack2": "trigger"},
    "clips": humanoid_clips.clips(["idle", "chop", "bow"], paths=FIGURE_PATHS),
    "layers": [{"name": "Base Layer", "default": "Idle",
                "states": [humanoid_clips.state("idle"), humanoid_clips.state("chop"),
                           humanoid_clips.state("bow", "Attack2")],
                "transitions": [
                    {"from": "Idle", "to": "Chop", "when": ["attack_1"], "duration": 0.05},
                    {"from": "Idle", "to": "Attack2", "when": ["attack2"], "duration": 0.1},
                    {"from": "Chop", "to": "Attack2", "when": ["attack2"], "duration": 0.1},
                    {"from": "Chop", "to": "Idle", "when": ["idlez"], "exit_time": 1,
                     "duration": 0.2}]}]}
WOOD, WOOD_DARK = [0.86, 0.66, 0.4, 1], [0.55, 0.38, 0.2, 1]
BOARD_Y, BOARD_Z = 1.0, -0.62
HAND_LAYER = 8


def fighter():
    gi, belt = [0.97, 0.97, 0.97, 1], [0.1, 0.1, 0.1, 1]

    def pivot(name, pos, children):
        return obj(name, pos, children=children)

    def arm(side, x):
        # Both hands chop: the right one ("ball") breaks the first board, the left one
        # ("trig1") swaps the second for its pieces. Their colliders meet the boards through
        # the clip's sweep.
        hand = obj("hand", (0, -0.56, 0), tag="ball" if side == "right" else "trig1",
                   scale=(0.14, 0.14, 0.14), comps=[
                       comp("MeshRenderer", mesh="sphere", color=SKIN),
                       comp("BoxCollider", size=[1, 1, 1], layer=HAND_LAYER)])
        return pivot(side + "_arm", (x, 0.56, 0), [
            shape("sleeve", "capsule", (0, -0.26, 0), (0.15, 0.28, 0.15), gi), hand])

    return obj("fighter", (0, 0, 0), comps=[
        comp("AnimationController", controller="fighter"), comp("chop_player")], children=[
        pivot("torso", (0, 0.95, 0), [
            shape("body", "capsule", (0, 0.33, 0), (0.52, 0.36, 0.34), gi),
            shape("belt", "cylinder", (0, 0.03, 0), (0.5, 0.05, 0.36), belt),
            shape("head", "sphere", (0, 0.84, 0), (0.34, 0.36, 0.34), SKIN, children=[
                shape("band", "cylinder", (0, 0.25, 0), (1.03, 0.14, 1.03), [0.9, 0.1, 0.1, 1]),
                shape("eye_l", "sphere", (-0.2, 0.1, -0.42), (0.16, 0.16, 0.1), BLACK),
                shape("eye_r", "sphere", (0.2, 0.1, -0.42), (0.16, 0.16, 0.1), BLACK)]),
            arm("left", -0.34), arm("right", 0.34)]),
        pivot("left_leg", (-0.13, 0.95, 0), [
            shape("leg", "capsule", (0, -0.45, 0), (0.19, 0.44, 0.19), gi),
            shape("foot", "box", (0, -0.9, -0.06), (0.18, 0.08, 0.3), SKIN)]),
        pivot("right_leg", (0.13, 0.95, 0), [
            shape("leg", "capsule", (0, -0.45, 0), (0.19, 0.44, 0.19), gi),
            shape("foot", "box", (0, -0.9, -0.06), (0.18, 0.08, 0.3), SKIN)])])


def board(name, x, cls, whole, pieces):
    body = obj(name, (x, BOARD_Y, BOARD_Z), comps=[
        comp("MeshRenderer", mesh="box", color=WOOD), comp("BoxCollider"),
        comp("RigidBody", mass=0.5), cls], scale=(0.9, 0.06, 0.34), children=[
        shape("grain_a", "box", (0, 0.51, 0.2), (0.9, 0.02, 0.05), WOOD_DARK),
        shape("grain_b", "box", (0, 0.51, -0.25), (0.7, 0.02, 0.05), WOOD_DARK)])
    halves = obj(pieces, (x, BOARD_Y, BOARD_Z), active=False, children=[
        obj("half_%d" % i, (dx, 0, 0), rot=(0, 0, r), scale=(0.43, 0.06, 0.34), comps=[
            comp("MeshRenderer", mesh="box", color=WOOD), comp("BoxCollider"),
            comp("RigidBody", mass=0.25)])
        for i, (dx, r) in enumerate(((-0.23, -12), (0.23, 12)))])
    return [body, halves]


def stage():
    out = [shape("floor", "box", (0, -0.05, 0), (12, 0.1, 12), [0.85, 0.75, 0.55, 1],
                 collider="solid"),
           shape("mat", "box", (0, 0.005, 0), (3, 0.01, 3), [0.2, 0.45, 0.8, 1])]
    # The platform: a kinematic table whose bricks carry the boards.
    bricks = []
    for i, bx in enumerate((0, 1.6)):
        for j, dx in enumerate((-0.36, 0.36)):
            bricks.append(obj("brick_%d_%d" % (i, j), (bx + dx, 0.845, BOARD_Z), comps=[
                comp("MeshRenderer", mesh="box", color=[0.7, 0.3, 0.2, 1]), comp("BoxCollider")],
                scale=(0.14, 0.25, 0.3)))
    out.append(obj("platform", (0, 0, 0), comps=[comp("chop_move_platform",
        point1=ref("point1"), point2=ref("point2"), green1=ref("Canvas/green1"),
        green2=ref("Canvas/green2"), move=1.2)], children=[
        obj("table", (0.8, 0.36, BOARD_Z), comps=[
            comp("MeshRenderer", mesh="box", color=[0.35, 0.25, 0.2, 1]), comp("BoxCollider"),
            comp("RigidBody", kinematic=True)], scale=(3, 0.72, 0.5))] + bricks
        # The boards ride on the platform: it carries them, whole or broken, to the fighter.
        + board("board_1", 0, comp("chop_wood1", wood1=ref("platform/board_1"),
                                   wood_piece1=ref("platform/board_1_pieces"), boom=ref("boom")),
                "board_1", "board_1_pieces")
        + board("board_2", 1.6, comp("chop_trig", wood2=ref("platform/board_2"),
                                     wood_piece2=ref("platform/board_2_pieces")),
                "board_2", "board_2_pieces")))
    out += [obj("point1", (-1.6, 0, 0)), obj("point2", (0, 0, 0)),
            obj("hand_top", (0, 2.3, 0)), obj("hand_bottom", (0, 1.2, 0)),
            obj("mark_left", (-0.4, 0, 0)), obj("mark_right", (0.4, 0, 0))]
    red = [0.9, 0.12, 0.1, 1]
    # The glove times the chop: it bobs over the board and freezes at CHOP.
    out.append(obj("glove", (0, 2, BOARD_Z), comps=[
        comp("kick_hand", top=ref("hand_top"), bottom=ref("hand_bottom"), speed=3)], children=[
        shape("fist", "sphere", (0, 0, 0), (0.45, 0.35, 0.4), red),
        shape("thumb", "sphere", (0.2, 0.05, -0.1), (0.16, 0.2, 0.16), red),
        shape("cuff", "cylinder", (0, 0.25, 0), (0.35, 0.12, 0.35), [1, 1, 1, 1])]))
    out.append(obj("hit_mark", (0, BOARD_Y + 0.04, BOARD_Z), comps=[
        comp("chop_hit_mark", lerp_pos1=ref("mark_left"), lerp_pos2=ref("mark_right"),
             speed=2.5)], children=[
        shape("ring", "cylinder", (0, 0, 0), (0.16, 0.01, 0.16), [1, 0.9, 0.1, 1]),
        shape("dot", "cylinder", (0, 0.004, 0), (0.06, 0.01, 0.06), [0.9, 0.1, 0.1, 1])]))
    out.append(obj("hand_ball", (0.45, 1.7, BOARD_Z), active=False, scale=(0.25, 0.25, 0.25),
                   comps=[comp("MeshRenderer", mesh="sphere", color=[1, 0.2, 0.2, 1]),
                          comp("chop_hand_ball", v=0.06, speed=6)]))
    out.append(obj("boom", (0, BOARD_Y + 0.1, BOARD_Z), active=False, comps=[
        comp("ParticleEffect", count=60, size=0.06, speed=3, lifetime=0.8, gravity=0.5,
             color=[1, 0.85, 0.4, 1], end_color=[0.6, 0.4, 0.2, 0])]))
    out.append(obj("confetti", (0, 3, -1), active=False, comps=[
        comp("ParticleEffect", count=150, size=0.07, speed=3, lifetime=2.5, gravity=0.3,
             color=[1, 0.3, 0.6, 1], end_color=[0.2, 0.8, 1, 0.5], loop=True, interval=1)]))
    return out


def canvas():
    return obj("Canvas", comps=[comp("Canvas")], children=[
        obj("top", children=[
            label("title", "Karate chop!", 46, (0, 580), (660, 70), (1, 1, 1, 1)),
            label("hint", "CHOP when the glove is low; break both boards", 28,
                  (0, 535), (680, 40), (1, 1, 1, 1))]),
        key_pad("chop", 590, 170, (170, 170), "Z", "CHOP", sprite="circle",
                color=(1, 0.4, 0.2, 0.8)),
        key_pad("next_board", 170, 170, (260, 110), "A", "NEXT BOARD",
                color=(0.2, 0.6, 1, 0.75)),
        label("green1", "<<", 50, (-250, 300), (120, 80), (0.2, 0.9, 0.3, 1)),
        label("green2", ">>", 50, (250, 300), (120, 80), (0.2, 0.9, 0.3, 1)),
        label("green3", "PERFECT!", 56, (0, 420), (500, 90), (0.2, 0.9, 0.3, 1)),
        obj("lost_cry_face", active=False, comps=[
            comp("LayoutRect", anchored_position=[0, 390], size=[200, 200],
                 anchor_min=[0.5, 0.5], anchor_max=[0.5, 0.5]),
            comp("Image", color=[1, 0.85, 0.2, 1], sprite="circle")], children=[
            label("eyes", "T   T", 60, (0, 25), (180, 80), (0.2, 0.3, 0.8, 1)),
            label("mouth", "~", 70, (0, -45), (120, 80), (0.3, 0.1, 0.1, 1))]),
        named_scene_panel("won", "Canvas/won", "BOARDS BROKEN!", (0.1, 0.35, 0.1, 1),
                          (0.8, 1, 0.8, 0.95), "chop_next_button"),
        named_scene_panel("lost", "Canvas/lost", "MISSED!", (0.45, 0.1, 0.1, 1),
                          (1, 0.85, 0.8, 0.95), "chop_next_button"),
    ])


def main():
    objects = [
        obj("Main Camera", (0.9, 2.3, -3.6), rot=(18, -12, 0), tag="MainCamera", comps=[
            comp("Camera", field_of_view=55, background=[0.95, 0.9, 0.8, 1])]),
        obj("settings", comps=[comp("chop_gravity"),
                               comp("chop_test_control", top_panel=ref("Canvas/top"),
                                    finish_panel=ref("Canvas/won"),
                                    confetti_panel=ref("confetti"), green3=ref("Canvas/green3"),
                                    hand=ref("fighter/torso/right_arm/hand"),
                                    hand_ball=ref("hand_ball"),
                                    cry_face=ref("Canvas/lost_cry_face")),
                               comp("chop_judge", control=ref("settings", "chop_test_control"),
                                    glove=ref("glove", "kick_hand"),
                                    second_hand=ref("fighter/torso/left_arm/hand"),
                                    boards=[ref("platform/board_1"), ref("platform/board_2")],
                                    next_board=ref("Canvas/next_board"),
                                    lost_panel=ref("Canvas/lost"))]),
        fighter(),
    ]
    objects += stage() + [canvas()]
    for o in objects[-1]["children"]:
        if o["name"] in ("green1", "green2", "green3", "next_board"):
            o["active"] = False
    write_scene("chop.json", {
        "controllers": {"fighter": FIGHTER},
        "physics": {"ignore_layers": [[HAND_LAYER, HAND_LAYER]]},
        "objects": objects})


if __name__ == "__main__":
    main()
