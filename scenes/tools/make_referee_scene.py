#!/usr/bin/env python3
"""Writes scenes/11.json, the referee: one tap starts the cart with the player on it; at the
flip line the player leaves the cart with two flips in the air, lands, runs on and kicks the
referee in slow motion. The referee is flung sideways into the goal, the camera follows it,
and when its back lands the camera swings round to the player and the final panel comes up."""
import humanoid_clips
from scene_kit import BLACK, comp, label, level_panel, obj, particles, ref, shape, write_scene

FLIP_Z = 8.0
REFEREE_Z = 26.0
SKIN = [0.96, 0.78, 0.62, 1]


def figure_paths(prefix):
    paths = {k: prefix + "/" + v for k, v in humanoid_clips.PARTS.items() if k != "root"}
    paths["root"] = prefix
    return paths


def controller(states, transitions, parameters, names):
    return {"parameters": parameters,
            "clips": humanoid_clips.clips(names, paths=figure_paths("figure/spin")),
            "layers": [{"name": "Base Layer", "states": states, "transitions": transitions}]}


PLAYER = controller(
    [humanoid_clips.state("idle"), humanoid_clips.state("run"),
     {"name": "Flip1", "clip": "flip", "loop": False}, {"name": "Flip2", "clip": "flip", "loop": False},
     {"name": "Leap", "clip": "run", "loop": True}, {"name": "Kick", "clip": "kick", "loop": False},
     {"name": "Cover", "clip": "bow", "loop": False}],
    [{"from": "Idle", "to": "Run", "when": ["run"], "duration": 0.1},
     {"from": "Run", "to": "Flip1", "when": ["flip1"], "duration": 0.05},
     {"from": "Flip1", "to": "Flip2", "when": ["flip2"], "exit_time": 1, "duration": 0.05},
     {"from": "Flip2", "to": "Leap", "when": ["attack2"], "exit_time": 1, "duration": 0.1},
     {"from": "*", "to": "Kick", "when": ["attack_1"], "duration": 0.05},
     {"from": "*", "to": "Cover", "when": ["cover"], "duration": 0.2}],
    {"run": "bool", "flip1": "trigger", "flip2": "trigger", "attack2": "trigger",
     "attack_1": "trigger", "cover": "trigger"},
    ["idle", "run", "flip", "kick", "bow"])
REFEREE = controller([humanoid_clips.state("idle")], [], {}, ["idle"])


def figure(shirt, trousers, extra=(), stripes=False):
    """Our humanoid facing +z: figure (turned round) / spin (what the flips turn) / pivots."""
    def pivot(name, pos, children):
        return obj(name, pos, children=children)
    parts = [
        pivot("torso", (0, 0.05, 0), [
            shape("body", "capsule", (0, 0.33, 0), (0.5, 0.36, 0.32), shirt)] + ([
                shape("stripe_%d" % i, "capsule", (0, y, 0), (0.52, 0.05, 0.34), BLACK)
                for i, y in enumerate((0.15, 0.3, 0.45))] if stripes else []) + [
            shape("head", "sphere", (0, 0.84, 0), (0.34, 0.36, 0.34), SKIN, children=[
                shape("eye_l", "sphere", (-0.2, 0.1, -0.42), (0.16, 0.16, 0.1), BLACK),
                shape("eye_r", "sphere", (0.2, 0.1, -0.42), (0.16, 0.16, 0.1), BLACK)]),
            pivot("left_arm", (-0.33, 0.56, 0), [
                shape("sleeve", "capsule", (0, -0.26, 0), (0.13, 0.28, 0.13), shirt),
                shape("hand", "sphere", (0, -0.56, 0), (0.12, 0.12, 0.12), SKIN)]),
            pivot("right_arm", (0.33, 0.56, 0), [
                shape("sleeve", "capsule", (0, -0.26, 0), (0.13, 0.28, 0.13), shirt),
                shape("hand", "sphere", (0, -0.56, 0), (0.12, 0.12, 0.12), SKIN)])]),
        pivot("left_leg", (-0.13, 0.05, 0), [
            shape("leg", "capsule", (0, -0.45, 0), (0.18, 0.44, 0.18), trousers),
            shape("shoe", "box", (0, -0.88, -0.06), (0.2, 0.1, 0.32), BLACK)]),
        pivot("right_leg", (0.13, 0.05, 0), [
            shape("leg", "capsule", (0, -0.45, 0), (0.18, 0.44, 0.18), trousers),
            shape("shoe", "box", (0, -0.88, -0.06), (0.2, 0.1, 0.32), BLACK)] + list(extra))]
    return [obj("figure", rot=(0, 180, 0), children=[obj("spin", children=parts)])]


def player():
    leg = obj("kick_foot", (0, -0.7, -0.45), tag="wall", scale=(0.3, 0.3, 0.3),
              comps=[comp("BoxCollider"), comp("referee_right_leg")])
    return obj("player", (0, 0.95, 0), tag="Player", comps=[
        comp("CapsuleCollider", radius=0.3, height=1.9),
        comp("RigidBody", mass=1, freeze_rotation_x=True, freeze_rotation_y=True,
             freeze_rotation_z=True, continuous=True),
        comp("AnimationController", controller="player"),
        comp("referee_player", speed=300, jump_force=16, referee=ref("referee"),
             flip1=ref("flip1"), flip2=ref("flip2"), jump_line=ref("jump_line"),
             jump_line2=ref("jump_line2"), wow_text={"template": "wow"},
             trail_objects=ref("cart/trail"))],
        children=figure([0.2, 0.5, 0.95, 1], [0.15, 0.15, 0.3, 1], [leg]))


def cart():
    red, wheel = [0.9, 0.2, 0.15, 1], [0.15, 0.15, 0.15, 1]
    wheels = [shape("wheel_%d" % i, "cylinder", (x, 0.18, z), (0.35, 0.1, 0.35), wheel,
                    rot=(0, 0, 90)) for i, (x, z) in enumerate(((-0.5, -0.5), (0.5, -0.5),
                                                               (-0.5, 0.5), (0.5, 0.5)))]
    trail = obj("trail", children=[
        shape("streak_%d" % i, "box", (x, 0.1, -1.6), (0.08, 0.04, 1.6), [1, 0.9, 0.3, 0.8])
        for i, x in enumerate((-0.5, 0.5))])
    return obj("cart", (0, 0, 0), comps=[comp("referee_car", speed=5)],
               children=[shape("deck", "box", (0, 0.3, 0), (1.3, 0.12, 1.6), red)] + wheels
               + [trail, player()])


def referee():
    back = obj("back", (0, 0.95, 0.3), active=False, scale=(0.7, 1.3, 0.2),
               comps=[comp("BoxCollider"), comp("referee_back_cube")])
    body = obj("referee", (0, 0.95, REFEREE_Z), comps=[
        comp("CapsuleCollider", radius=0.3, height=1.9),
        comp("SphereCollider", radius=1.0, trigger=True),
        comp("RigidBody", mass=4),
        comp("AnimationController", controller="referee"),
        comp("referee_referee"),
        comp("referee_body", force_y=48, force_z=36, splash={"template": "splash"},
             back_cube=ref("referee/back"), follow_referee_cube=ref("follow_marker"),
             perfect_text={"template": "perfect"})],
        children=figure([0.95, 0.95, 0.95, 1], [0.1, 0.1, 0.1, 1], stripes=True) + [back])
    # The referee faces the player.
    body["children"][0]["rotation"] = [0, 0, 0]
    return body


def world():
    grass, chalk = [0.3, 0.65, 0.3, 1], [1, 1, 1, 1]
    out = [shape("ground", "box", (-6, -0.5, 20), (30, 1, 60), grass, collider="solid",
                 tag="ground"),
           shape("road", "box", (0, 0.005, 10), (2, 0.01, 40), [0.55, 0.5, 0.45, 1])]
    for name, z, colour in (("flip1", FLIP_Z, [1, 0.8, 0.1, 1]), ("flip2", FLIP_Z, [1, 0.5, 0.1, 1]),
                            ("jump_line", FLIP_Z, [1, 0.2, 0.2, 1]),
                            ("jump_line2", FLIP_Z + 9, [0.3, 0.6, 1, 1]),
                            ("follow_marker", REFEREE_Z + 0.5, [1, 1, 1, 0])):
        out.append(obj(name, (0, 0.01, z), children=[
            shape("stripe", "box", (0, 0, 0), (2, 0.02, 0.2), colour)]))
    # The goal, off to the side where the kick sends the referee.
    gx, gz = -11.0, REFEREE_Z + 9
    out.append(obj("goal", (gx, 2, gz), tag="goal", comps=[
        comp("BoxCollider", trigger=True, size=[6, 4, 8])], children=[
        shape("post_a", "cylinder", (2, 0, -4), (0.25, 2, 0.25), chalk),
        shape("post_b", "cylinder", (2, 0, 4), (0.25, 2, 0.25), chalk),
        shape("bar", "cylinder", (2, 2, 0), (0.25, 4, 0.25), chalk, rot=(90, 0, 0)),
        shape("net", "box", (-1, 0, 0), (0.05, 4, 8), [1, 1, 1, 0.35])]))
    for i in range(6):
        out.append(shape("line_%d" % i, "box", (-6, 0.01, 4 + i * 8), (30, 0.01, 0.12), chalk))
    return out


def canvas():
    won = level_panel("won", "Canvas/won", "GOAL!", (0.1, 0.3, 0.1, 1), "next_wizard_button",
                      "restart_quake_level", (0.9, 1, 0.85, 0.95))
    return obj("Canvas", comps=[comp("Canvas")], children=[
        label("title", "Tap to ride!", 44, (0, 590), (660, 70)),
        label("hint", "Flip, leap and kick the referee into the goal", 26, (0, 545), (680, 40)),
        won])


def main():
    objects = [
        obj("Main Camera", (0, 6, -8), rot=(20, 0, 0), tag="MainCamera", comps=[
            comp("Camera", field_of_view=60, background=[0.55, 0.8, 1, 1]),
            comp("referee_cam", player=ref("cart/player"), referee=ref("referee"),
                 final=ref("Canvas/won"), z_offset=8, player_cam_move1=20, move=14,
                 RotationSpeed=2)]),
        cart(), referee()] + world() + [canvas()]
    write_scene("11.json", {
        "controllers": {"player": PLAYER, "referee": REFEREE},
        "templates": {
            "splash": particles("splash", [0.3, 0.7, 1, 1], count=40, size=0.3, speed=5,
                                lifetime=1.2, gravity=1),
            "wow": obj("wow", comps=[comp("TextLabel", text="WOW!", size=60,
                                          color=[1, 0.85, 0.1, 1]),
                                     comp("play_panel_des", des_time=1.5)]),
            "perfect": obj("perfect", comps=[comp("TextLabel", text="PERFECT!", size=60,
                                                  color=[1, 0.3, 0.6, 1]),
                                             comp("play_panel_des", des_time=1.5)])},
        "objects": objects})


if __name__ == "__main__":
    main()
