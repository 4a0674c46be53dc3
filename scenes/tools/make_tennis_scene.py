#!/usr/bin/env python3
"""Writes scenes/8.json, tennis: you walk the blue player about the near half of a walled
court; strokes are automatic whenever the ball reaches your racket, long or short after a
fixed pattern. The red bot slides in line with the ball and returns everything until your
seventh return, the fire shot, knocks it out in slow motion; then the final panel comes and
the camera flies round. A ball you let past ends the match on the lost panel. X splashes;
the keys Z (the fire shot at once) and C (the final panel) stay keyboard shortcuts."""
import humanoid_clips
from scene_kit import (arrow_pad, box, comp, key_pad, label, level_panel, obj, particles, ref,
                       shape, write_scene)

PLAYER_Z, BOT_Z = -9.0, 9.0
WALL_X = 2.21
SKIN = [0.96, 0.78, 0.62, 1]

# The figure hangs below a "figure" child, so that the player can face the bot while it walks
# in the court's own axes.
FIGURE_PATHS = {k: ("figure/" + v if v else "figure") for k, v in humanoid_clips.PARTS.items()
                if k != "root"}
MOVES = ["idle", "run", "swing", "chop", "fall"]
FIGURE_CONTROLLER = {
    "parameters": {"run": "bool", "attack_1": "trigger", "attack2": "trigger",
                   "idlez": "trigger", "death": "trigger"},
    "clips": humanoid_clips.clips(MOVES, paths=FIGURE_PATHS),
    "layers": [{"name": "Base Layer", "default": "Idle",
                "states": [humanoid_clips.state("idle"), humanoid_clips.state("run"),
                           humanoid_clips.state("swing", "Forehand"),
                           humanoid_clips.state("chop", "Smash"),
                           humanoid_clips.state("fall", "Death")],
                "transitions": [
                    {"from": "Idle", "to": "Run", "when": ["run"], "duration": 0.15},
                    {"from": "Run", "to": "Idle", "when": ["!run"], "duration": 0.15},
                    {"from": "*", "to": "Death", "when": ["death"], "duration": 0.1},
                    {"from": "*", "to": "Forehand", "when": ["attack_1"], "duration": 0.05},
                    {"from": "*", "to": "Smash", "when": ["attack2"], "duration": 0.05},
                    {"from": "Forehand", "to": "Idle", "when": ["idlez"], "exit_time": 1,
                     "duration": 0.2},
                    {"from": "Smash", "to": "Idle", "when": ["idlez"], "exit_time": 1,
                     "duration": 0.2}]}]}


def racket(frame_color):
    return obj("racket", (0, -0.62, -0.05), rot=(90, 0, 0), children=[
        shape("handle", "box", (0, 0.12, 0), (0.04, 0.26, 0.04), [0.15, 0.12, 0.1, 1]),
        shape("frame", "cylinder", (0, 0.42, 0), (0.3, 0.02, 0.36), frame_color, rot=(90, 0, 0)),
        shape("strings", "cylinder", (0, 0.42, 0), (0.25, 0.025, 0.31), [0.95, 0.95, 0.85, 1],
              rot=(90, 0, 0))])


def figure(shirt, shorts, headband, rot_y):
    """Our humanoid in tennis kit, a racket in the right hand; it looks along its -z."""
    def pivot(name, pos, children):
        return obj(name, pos, children=children)
    return obj("figure", rot=(0, rot_y, 0), children=[
        pivot("torso", (0, 0.95, 0), [
            shape("body", "capsule", (0, 0.33, 0), (0.5, 0.36, 0.32), shirt),
            shape("skirt", "cylinder", (0, 0.02, 0), (0.46, 0.08, 0.3), shorts),
            shape("head", "sphere", (0, 0.84, 0), (0.34, 0.36, 0.34), SKIN, children=[
                shape("band", "cylinder", (0, 0.28, 0), (1.03, 0.14, 1.03), headband),
                shape("eye_l", "sphere", (-0.2, 0.1, -0.42), (0.16, 0.16, 0.1), [0.1, 0.1, 0.1, 1]),
                shape("eye_r", "sphere", (0.2, 0.1, -0.42), (0.16, 0.16, 0.1), [0.1, 0.1, 0.1, 1])]),
            pivot("left_arm", (-0.33, 0.56, 0), [
                shape("sleeve", "capsule", (0, -0.26, 0), (0.13, 0.28, 0.13), SKIN),
                shape("band", "cylinder", (0, -0.46, 0), (0.15, 0.05, 0.15), headband)]),
            pivot("right_arm", (0.33, 0.56, 0), [
                shape("sleeve", "capsule", (0, -0.26, 0), (0.13, 0.28, 0.13), SKIN),
                shape("hand", "sphere", (0, -0.56, 0), (0.12, 0.12, 0.12), SKIN),
                racket(headband)])]),
        pivot("left_leg", (-0.13, 0.95, 0), [
            shape("leg", "capsule", (0, -0.45, 0), (0.18, 0.44, 0.18), SKIN),
            shape("shoe", "box", (0, -0.9, -0.06), (0.2, 0.1, 0.32), [1, 1, 1, 1])]),
        pivot("right_leg", (0.13, 0.95, 0), [
            shape("leg", "capsule", (0, -0.45, 0), (0.18, 0.44, 0.18), SKIN),
            shape("shoe", "box", (0, -0.9, -0.06), (0.2, 0.1, 0.32), [1, 1, 1, 1])])])


def court():
    white = [1, 1, 1, 1]
    out = [box("ground", (0, -0.1, 0), (14, 0.2, 40), [0.36, 0.55, 0.33, 1], collider="solid",
               extra=[]),
           box("court", (0, 0.005, 0), (WALL_X * 2, 0.01, 21), [0.2, 0.42, 0.75, 1])]
    out[0]["components"][1]["bounciness"] = 0.7
    for name, pos, scale in (("base_near", (0, 0.012, -10.5), (WALL_X * 2, 0.01, 0.08)),
                             ("base_far", (0, 0.012, 10.5), (WALL_X * 2, 0.01, 0.08)),
                             ("service_near", (0, 0.012, -5), (WALL_X * 2 - 0.6, 0.01, 0.06)),
                             ("service_far", (0, 0.012, 5), (WALL_X * 2 - 0.6, 0.01, 0.06)),
                             ("centre", (0, 0.012, 0), (0.06, 0.01, 10)),
                             ("side_l", (-WALL_X + 0.3, 0.012, 0), (0.06, 0.01, 21)),
                             ("side_r", (WALL_X - 0.3, 0.012, 0), (0.06, 0.01, 21))):
        out.append(box(name, pos, scale, white))
    out += [box("net", (0, 0.45, 0), (WALL_X * 2, 0.9, 0.03), [0.1, 0.1, 0.12, 0.55]),
            box("net_band", (0, 0.9, 0), (WALL_X * 2, 0.06, 0.05), white),
            box("post_l", (-WALL_X, 0.5, 0), (0.08, 1, 0.08), [0.3, 0.3, 0.3, 1]),
            box("post_r", (WALL_X, 0.5, 0), (0.08, 1, 0.08), [0.3, 0.3, 0.3, 1])]
    # The glass side walls: triggers that send the ball back by who touched it last.
    for side, x, cls, tag, aim in (("left", -WALL_X, "tennis_left_wall", "left_wall",
                                    "left_wall_aim"),
                                   ("right", WALL_X, "tennis_right_wall", "right_wall",
                                    "right_wall_aim")):
        out.append(obj(side + "_wall", (x + (-0.1 if x < 0 else 0.1), 2, 0), tag=tag, comps=[
            comp("MeshRenderer", mesh="box", color=[0.75, 0.9, 1, 0.25]),
            comp("BoxCollider", trigger=True),
            comp(cls, aimtarget=ref(aim), force=14, up_force=4)], scale=(0.2, 4, 22)))
        out.append(box(side + "_frame", (x + (-0.1 if x < 0 else 0.1), 4, 0), (0.24, 0.1, 22),
                       [0.85, 0.85, 0.9, 1]))
    out += [obj("left_wall_aim", (0, 0, PLAYER_Z)), obj("right_wall_aim", (0, 0, BOT_Z))]
    # The crowd behind the far baseline.
    colors = [[0.9, 0.2, 0.2, 1], [0.2, 0.4, 0.9, 1], [1, 0.85, 0.2, 1], [1, 1, 1, 1],
              [0.2, 0.7, 0.3, 1], [0.9, 0.4, 0.8, 1]]
    out.append(box("stand", (0, 0.8, 14), (10, 1.6, 2.5), [0.45, 0.45, 0.5, 1]))
    for row in range(3):
        for i in range(14):
            out.append(obj("fan_%d_%d" % (row, i), (-4.5 + i * 0.7, 1.8 + row * 0.45,
                                                    13.3 + row * 0.5), children=[
                shape("shirt", "box", (0, 0, 0), (0.4, 0.4, 0.3), colors[(i + row) % 6]),
                shape("head", "sphere", (0, 0.32, 0), (0.26, 0.26, 0.26), SKIN)]))
    return out


def players():
    return [
        obj("player", (0, 0, PLAYER_Z), tag="Player", comps=[
            comp("BoxCollider", trigger=True, size=[1.4, 3, 0.8], center=[-0.3, 1.5, 0.2]),
            comp("RigidBody", kinematic=True, use_gravity=False),
            comp("AnimationController", controller="figure"),
            comp("tennis_player", speed=1.2, ball=ref("ball"), aimtarget=ref("long_aim"),
                 a2=ref("short_aim"), force=14, up_force=4, qq={"template": "hit"},
                 fire=ref("ball/fire"))],
            children=[figure([0.15, 0.4, 0.95, 1], [0.95, 0.95, 1, 1], [0.1, 0.8, 1, 1], 180)]),
        obj("long_aim", (0.15, 0, 0), comps=[comp("tennis_right_target", player=ref("player"))]),
        obj("short_aim", (-0.15, 0, 0), comps=[comp("tennis_right_target",
                                                   player=ref("player"))]),
        obj("bot", (0, 0, BOT_Z), tag="bot", comps=[
            comp("BoxCollider", trigger=True, size=[1.2, 3, 0.8], center=[0, 1.5, -0.3]),
            comp("RigidBody", kinematic=True, use_gravity=False),
            comp("AnimationController", controller="figure"),
            comp("tennis_bot", speed=6, ball=ref("ball"), aimtarget=ref("bot_aim"),
                 force=14, up_force=4, qq={"template": "hit"}, splash=ref("splash"),
                 final=ref("Canvas/won"), fire_trail=ref("ball/fire"), exp=ref("explosion"))],
            children=[figure([0.9, 0.15, 0.15, 1], [0.2, 0.05, 0.05, 1], [1, 0.85, 0.1, 1], 0)]),
        # Ends the match for a player without the C key: won after the knock-out, lost when
        # a ball leaves the court past the baselines (10.5) or the side walls (2.21).
        obj("umpire", comps=[comp("tennis_umpire", bot=ref("bot", "tennis_bot"),
                                  lost_panel=ref("Canvas/lost"), out_x=4, out_z=12,
                                  delay=1.5)]),
        obj("bot_aim", (0, 0, 0), comps=[comp("tennis_bot_right_target", player=ref("player"))]),
        # Discrete collision is enough for the ball. Shots move it at most 14 units/s across
        # the ground (0.28 in a 0.02 s step; the demo's fastest step is 0.31 in all), while
        # clearing a 0.2 glass wall takes 0.42 (wall plus the ball's 0.22) and a 0.8-deep reach
        # trigger 1.02; falling from the walls' top under the strongest gravity a scene leaves
        # (-40) it does 0.37 a step against the ground's 0.42. The net and rackets are looks.
        obj("ball", (0, 1.4, BOT_Z - 0.3), tag="ball", scale=(0.22, 0.22, 0.22), comps=[
            comp("MeshRenderer", mesh="sphere", color=[0.85, 1, 0.2, 1]),
            comp("SphereCollider", radius=0.5, bounciness=0.7, friction=0),
            comp("RigidBody", mass=0.06, continuous=False, angular_drag=1),
            comp("tennis_ball", crack={"template": "crack"})], children=[
            shape("seam", "sphere", (0, 0, 0), (1.02, 0.12, 1.02), [1, 1, 1, 1], rot=(0, 0, 30)),
            obj("fire", active=False, comps=[
                comp("ParticleEffect", count=60, size=0.16, speed=0.6, lifetime=0.5, gravity=-0.3,
                     color=[1, 0.75, 0.1, 1], end_color=[1, 0.1, 0, 0], loop=True,
                     interval=0.1)])]),
        obj("explosion", (0, 1.2, BOT_Z), active=False, comps=[
            comp("ParticleEffect", count=120, size=0.25, speed=5, lifetime=1.2, gravity=0.4,
                 color=[1, 0.6, 0.1, 1], end_color=[0.3, 0.3, 0.3, 0])]),
        obj("splash", (0, 2.5, 0), active=False, comps=[
            comp("ParticleEffect", count=90, size=0.14, speed=4, lifetime=1.5, gravity=0.5,
                 color=[0.3, 0.9, 1, 1], end_color=[1, 0.3, 0.8, 0])]),
    ]


def canvas():
    return obj("Canvas", comps=[comp("Canvas")], children=[
        label("title", "Tennis: reach the ball!", 40, (0, 580), (660, 70), (1, 1, 1, 1)),
        label("hint", "walk with the arrows; the seventh return is a fire shot", 24,
              (0, 535), (680, 40), (1, 1, 1, 1)),
        *arrow_pad("walk", 200, 220),
        key_pad("long", 470, 120, (110, 80), "A", "LONG", color=(0.2, 0.5, 1, 0.6)),
        key_pad("short", 600, 120, (110, 80), "S", "SHORT", color=(0.2, 0.8, 0.5, 0.6)),
        key_pad("splash_key", 600, 220, (110, 80), "X", "SPLASH", color=(0.6, 0.3, 1, 0.6)),
        level_panel("won", "Canvas/won", "KNOCK OUT!", (0.45, 0.1, 0, 1), "next_tap_jump_level",
                    "restart_quake_level", (1, 0.85, 0.25, 0.95)),
        level_panel("lost", "Canvas/lost", "MISSED!", (0.45, 0.1, 0.1, 1), "next_tap_jump_level",
                    "restart_quake_level", (1, 0.85, 0.8, 0.95)),
    ])


def main():
    objects = [
        obj("Main Camera", (0, 4.6, -15), rot=(18, 0, 0), tag="MainCamera", comps=[
            comp("Camera", field_of_view=55, background=[0.55, 0.78, 1, 1]),
            comp("tennis_cam", cam_point=ref("cam_point"), cam_point2=ref("bot"), move=3,
                 RotationSpeed=1.5)]),
        obj("cam_point", (1.5, 2.0, 3.5)),
    ]
    objects += court() + players() + [canvas()]
    write_scene("8.json", {
        "controllers": {"figure": FIGURE_CONTROLLER},
        "templates": {
            "hit": particles("hit", [1, 1, 0.6, 1], count=18, size=0.08, speed=2),
            "crack": obj("crack", comps=[comp("tennis_crack"), comp("play_panel_des",
                                                                     des_time=3)], children=[
                shape("split_%d" % i, "box", (0, 0, 0), (0.6 - i * 0.1, 0.03, 0.02),
                      [0.95, 0.98, 1, 1], rot=(0, 0, a))
                for i, a in enumerate((0, 55, 110, 160))])},
        "objects": objects})


if __name__ == "__main__":
    main()
