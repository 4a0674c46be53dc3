#!/usr/bin/env python3
"""Writes scenes/7.json, the football run to goal: the footballer dribbles up the pitch behind
the blue defender you steer; grey neutrals join your side, red chasers go for the ball and are
knocked away; at the goal the game slows down for the kick past the keeper. Around it stand the
other football pieces: two goal-side defenders that walk back to their posts, a bonus arch, a
ball boy behind the goal, a match ball dropped on the pitch and a linesman on the touchline."""
from scene_kit import (BLACK, box, comp, figure_parts, hold_pad, key_pad, label, level_panel, obj,
                       particles, ref, shape, write_scene)

GOAL_Z = 16.0
# The run's line, right of the goal's middle: the kick bends the ball to the left.
LANE_X = 0.45
BLUE, BLUE_SHORTS = [0.15, 0.4, 0.95, 1], [0.95, 0.95, 1, 1]
RED, RED_SHORTS = [0.9, 0.15, 0.15, 1], [0.2, 0.05, 0.05, 1]
GREY = [0.6, 0.6, 0.62, 1]

PLAYER_CONTROLLER = {
    "parameters": {"run": "bool", "attack_1": "trigger", "cover": "trigger", "death": "trigger"},
    "layers": [{"name": "Base Layer", "default": "Idle",
                "states": ["Idle", {"name": "Run", "length": 0.5},
                           {"name": "Attack_1", "length": 0.6, "loop": False},
                           "Cover", {"name": "Death", "length": 1, "loop": False}],
                "transitions": [
                    {"from": "Idle", "to": "Run", "when": ["run"]},
                    {"from": "Run", "to": "Idle", "when": ["!run"]},
                    {"from": "*", "to": "Attack_1", "when": ["attack_1"]},
                    {"from": "*", "to": "Cover", "when": ["cover"]},
                    {"from": "*", "to": "Death", "when": ["death"]}]}]}
MOTOR_CONTROLLER = {
    "parameters": {"MoveSpeed": "float", "Grounded": "bool", "Jump": "trigger", "Land": "trigger"},
    "layers": [{"name": "Base Layer", "default": "Idle",
                "states": ["Idle", "Run", "Airborne"],
                "transitions": [
                    {"from": "Idle", "to": "Run", "when": ["MoveSpeed > 0.1"]},
                    {"from": "*", "to": "Airborne", "when": ["Jump"]},
                    {"from": "Airborne", "to": "Run", "when": ["Land"]}]}]}


def player(name, pos, shirt, shorts, comps, tag=None, body=None, hair=(0.2, 0.12, 0.05, 1),
           children=()):
    """A 0.6-tall footballer with a capsule; `body` gives the rigid body's fields."""
    rb = {"mass": 1, "freeze_rotation_x": True, "freeze_rotation_y": True,
          "freeze_rotation_z": True}
    rb.update(body or {})
    return obj(name, pos, tag=tag, comps=[
        comp("CapsuleCollider", radius=0.12, height=0.6),
        comp("RigidBody", **rb),
        comp("AnimationController", controller="player")] + list(comps),
        children=figure_parts(shirt, shorts, height=0.6, hair=list(hair)) + list(children))


def ball_look(radius):
    s = radius * 2
    return [shape("patch_%d" % i, "sphere", (0, 0, 0), (s * 1.01, s * 0.35, s * 1.01), BLACK,
                  rot=(0, 0, a)) for i, a in enumerate((0, 60, 120))]


def pitch():
    out = [box("pitch", (0, -0.1, 8), (8, 0.2, 26), [0.3, 0.68, 0.28, 1], collider="solid",
               tag="ground")]
    for i in range(13):
        out.append(box("stripe_%d" % (i + 1), (0, 0.002, -4 + i * 2), (8, 0.004, 1),
                       [0.35, 0.75, 0.32, 1]))
    for name, pos, scale in (("line_l", (-2.6, 0.005, 8), (0.05, 0.01, 26)),
                             ("line_r", (2.6, 0.005, 8), (0.05, 0.01, 26)),
                             ("box_front", (0, 0.005, GOAL_Z - 2), (3.4, 0.01, 0.05)),
                             ("box_l", (-1.7, 0.005, GOAL_Z - 1), (0.05, 0.01, 2)),
                             ("box_r", (1.7, 0.005, GOAL_Z - 1), (0.05, 0.01, 2)),
                             ("goal_line", (0, 0.005, GOAL_Z), (5.2, 0.01, 0.05))):
        out.append(box(name, pos, scale, [1, 1, 1, 1]))
    # The crowd: rows of colourful heads and shirts along both sides.
    colors = [[0.9, 0.2, 0.2, 1], [0.2, 0.4, 0.9, 1], [1, 0.85, 0.2, 1], [1, 1, 1, 1],
              [0.2, 0.7, 0.3, 1]]
    for side, x in (("l", -3.6), ("r", 3.6)):
        out.append(box("stand_" + side, (x, 0.3, 8), (1.2, 0.6, 26), [0.45, 0.45, 0.5, 1]))
        for i in range(26):
            for row in range(2):
                px = x + (0.25 if row else -0.25) * (1 if x > 0 else -1)
                z = -4 + i + (0.5 if row else 0)
                out.append(obj("fan_%s%d_%d" % (side, i, row), (px, 0.75 + row * 0.2, z), children=[
                    shape("shirt", "box", (0, 0, 0), (0.22, 0.22, 0.16), colors[(i + row * 2) % 5]),
                    shape("head", "sphere", (0, 0.17, 0), (0.14, 0.14, 0.14), [0.95, 0.78, 0.6, 1])]))
    out.append(box("boards", (0, 0.2, GOAL_Z + 2.2), (8, 0.4, 0.1), [0.95, 0.95, 0.95, 1],
                   children=[box("ad_%d" % i, (-0.375 + i * 0.25, 0, -0.6), (0.2, 0.7, 0.2),
                                 [[0.9, 0.2, 0.2, 1], [0.2, 0.4, 0.9, 1], [1, 0.75, 0.1, 1], [0.2, 0.6, 0.3, 1]][i])
                             for i in range(4)]))
    return out


def goal_frame():
    white = [1, 1, 1, 1]
    net = [0.9, 0.9, 0.95, 0.45]
    parts = [
        obj("goal", (0, 0, GOAL_Z)),
        box("post_l", (-1.2, 0.45, GOAL_Z), (0.06, 0.9, 0.06), white, collider="solid"),
        box("post_r", (1.2, 0.45, GOAL_Z), (0.06, 0.9, 0.06), white, collider="solid"),
        box("bar", (0, 0.9, GOAL_Z), (2.46, 0.06, 0.06), white, collider="solid"),
        box("net_side_l", (-1.2, 0.45, GOAL_Z + 0.3), (0.02, 0.9, 0.6), net, collider="solid"),
        box("net_side_r", (1.2, 0.45, GOAL_Z + 0.3), (0.02, 0.9, 0.6), net, collider="solid"),
        box("net_top", (0, 0.9, GOAL_Z + 0.3), (2.4, 0.02, 0.6), net),
        box("net", (0, 0.45, GOAL_Z + 0.6), (2.4, 0.9, 0.05), net, collider="solid",
            extra=[comp("foot_goal", finished_panel=ref("Canvas/won"), splash=ref("splash")),
                   comp("f_d", n=ref("goal_text"))]),
        obj("goal_text", (0, 1.2, GOAL_Z), active=False,
            comps=[comp("TextLabel", text="GOAL!", size=50, color=[1, 0.9, 0.2, 1])]),
        obj("splash", (0, 0.4, GOAL_Z + 0.3), active=False, comps=[
            comp("ParticleEffect", count=80, size=0.1, speed=3, lifetime=1.6, gravity=0.3,
                 color=[1, 0.9, 0.2, 1], end_color=[1, 0.3, 0.6, 0], loop=True, interval=0.8)]),
    ]
    return parts


def team():
    out = [
        player("footballer", (LANE_X, 0.3, 0), [1, 1, 1, 1], [0.1, 0.1, 0.3, 1], tag="footballer",
               comps=[comp("foot_footballer", speed=1.4, goal=ref("goal"))], body={"mass": 2},
               children=[obj("ball", (0, -0.2, 0.32), tag="ball", comps=[
                   comp("MeshRenderer", mesh="sphere", color=[1, 1, 1, 1]),
                   comp("SphereCollider", radius=0.5, friction=0.6),
                   comp("RigidBody", mass=0.1, angular_drag=8),
                   comp("foot_soccer", force=0.47)], scale=(0.2, 0.2, 0.2),
                   children=ball_look(0.5))]),
        player("defender", (LANE_X, 0.3, 1), BLUE, BLUE_SHORTS, tag="Player",
               comps=[comp("foot_defender", footballer=ref("footballer"), speed=1.1,
                           rot_speed=10)], body={"mass": 4}),
    ]
    for i, (x, z) in enumerate([(0.7, 4.0), (0.9, 6.5), (-0.7, 9.5)]):
        name = "neutral_%d" % (i + 1)
        # The recruit's material lands on its first renderer (the left leg); the rest of its
        # kit follows it.
        out.append(player(name, (LANE_X + x, 0.3, z), GREY, [0.3, 0.3, 0.32, 1],
                          comps=[comp("foot_neutrals", m=BLUE, rot_speed=10,
                                      defender=ref("defender")),
                                 comp("foot_team_colour", parts=[ref(name + "/" + p) for p in
                                                                 ("leg_r", "body", "arm_l", "arm_r")])],
                          body={"kinematic": True}))
    for i, (x, z, xf) in enumerate([(0.1, 5.0, 1.5), (-0.15, 7.5, -1.5), (0.15, 10.0, 1.5),
                                    (-0.1, 12.0, -1.5)]):
        out.append(player("enemy_%d" % (i + 1), (LANE_X + x, 0.3, z), RED, RED_SHORTS, tag="enemy",
                          comps=[comp("foot_enemy", force=2.5, x_force=xf,
                                      player_ball=ref("footballer/ball"),
                                      p_text={"template": "pop_text"}, move=0.7, dist_ball=2.2,
                                      d2=0.25, RotationSpeed=4)]))
    out.append(player("keeper", (0, 0.3, GOAL_Z - 0.25), [0.1, 0.1, 0.1, 1], [0.1, 0.1, 0.1, 1],
                      comps=[comp("foot_goalchie", speed=0.45)], body={"kinematic": True},
                      children=[box("glove_l", (-0.2, 0.05, 0.05), (0.09, 0.09, 0.09), [0.2, 0.9, 0.3, 1]),
                                box("glove_r", (0.2, 0.05, 0.05), (0.09, 0.09, 0.09), [0.2, 0.9, 0.3, 1])]))
    return out


def pieces():
    """The goal-side defenders, the bonus arch, the ball boy, the dropped match ball and the
    linesman."""
    out = []
    for side, x in (("l", -1.5), ("r", 1.5)):
        post = "post_%s_mark" % side
        out.append(obj(post, (x, 0.3, GOAL_Z - 3.5)))
        out.append(player("guard_" + side, (x, 0.3, GOAL_Z - 3.5), [1, 0.55, 0.1, 1],
                          [0.2, 0.1, 0.05, 1], body={"kinematic": True},
                          comps=[comp("f_enemy_follow", player_ball=ref("footballer/ball"),
                                      RotationSpeed=0.08, r=ref("guard_%s/alert" % side),
                                      e=ref("guard_%s/calm" % side)),
                                 comp("go_back", player_ball=ref("footballer/ball"),
                                      defender_pos=ref(post))],
                          children=[obj("alert", (0, 0.55, 0), active=False, comps=[
                                        comp("TextLabel", text="!", size=40, color=[1, 0.2, 0.1, 1])]),
                                    shape("calm", "sphere", (0, 0.5, 0), (0.06, 0.06, 0.06), [0.3, 1, 0.4, 1])]))
    # The bonus arch: the defender running through it sets off the celebration.
    arch_z = 7.0
    out += [
        box("arch_l", (-2.3, 1.1, arch_z), (0.12, 2.2, 0.12), [1, 0.8, 0.1, 1]),
        box("arch_r", (2.3, 1.1, arch_z), (0.12, 2.2, 0.12), [1, 0.8, 0.1, 1]),
        box("arch_top", (0, 2.25, arch_z), (4.72, 0.12, 0.12), [1, 0.8, 0.1, 1]),
        obj("arch", (0, 0.5, arch_z), comps=[
            comp("BoxCollider", size=[4.6, 1, 0.3], trigger=True),
            comp("goal", s=ref("arch_streamers"), f1=ref("arch_firework_l"),
                 f2=ref("arch_firework_r"), g=ref("arch_text"), color_sp=ref("arch_colours"),
                 path=ref("path"))]),
        obj("arch_streamers", (0, 1.3, arch_z), active=False, comps=[
            comp("ParticleEffect", count=40, size=0.08, speed=1.5, lifetime=1.2, gravity=0.2,
                 color=[0.3, 0.8, 1, 1], end_color=[1, 1, 1, 0])]),
        obj("arch_firework_l", (-2.3, 1.3, arch_z), active=False, comps=[
            comp("ParticleEffect", count=30, size=0.1, speed=2, lifetime=1, color=[1, 0.3, 0.3, 1],
                 end_color=[1, 0.9, 0.2, 0])]),
        obj("arch_firework_r", (2.3, 1.3, arch_z), active=False, comps=[
            comp("ParticleEffect", count=30, size=0.1, speed=2, lifetime=1, color=[1, 0.3, 0.3, 1],
                 end_color=[1, 0.9, 0.2, 0])]),
        obj("arch_colours", (0, 0.2, arch_z), active=False, comps=[
            comp("ParticleEffect", count=50, size=0.12, speed=2.5, lifetime=0.8, spread=60,
                 color=[0.9, 0.3, 1, 1], end_color=[0.3, 1, 0.6, 0])]),
        obj("arch_text", (0, 1.4, arch_z), active=False,
            comps=[comp("TextLabel", text="NICE RUN!", size=30, color=[1, 1, 1, 1])]),
        obj("path", children=[box("dot_%d" % (i + 1), (0, 0.006, 1.5 + i * 0.5), (0.08, 0.005, 0.2),
                                  [1, 1, 1, 0.7]) for i in range(11)]),
    ]
    # A ball boy sliding behind the goal.
    out.append(player("ball_boy", (0, 0.3, GOAL_Z + 1.6), [0.95, 0.8, 0.1, 1], [0.1, 0.1, 0.1, 1],
                      comps=[comp("goalchie", speed=0.3)], body={"kinematic": True}))
    # The match ball dropped on the pitch at the start: it marks where it lands and cracks it.
    out.append(obj("match_ball", (-1.6, 2.5, 2.5), comps=[
        comp("MeshRenderer", mesh="sphere", color=[1, 1, 1, 1]),
        comp("SphereCollider", radius=0.5),
        comp("SphereCollider", radius=0.6, trigger=True),
        comp("RigidBody", mass=0.4),
        comp("detect_football_ground", n=ref("drop_ring"), b=ref("drop_arrow")),
        comp("obs_foot", crackz={"template": "crack"})], scale=(0.24, 0.24, 0.24),
        children=ball_look(0.5)))
    out.append(obj("drop_ring", (-1.6, 0.01, 2.5), active=False,
                   children=[shape("ring", "cylinder", (0, 0, 0), (0.5, 0.005, 0.5), [1, 1, 0.4, 0.7])]))
    out.append(obj("drop_arrow", (-1.6, 0.6, 2.5), children=[
        shape("arrow", "box", (0, 0, 0), (0.04, 0.3, 0.04), [1, 1, 0.4, 1])]))
    # The linesman runs along the touchline by himself.
    out.append(obj("linesman", (-2.75, 0.3, -1), comps=[
        comp("CapsuleCollider", radius=0.12, height=0.6),
        comp("RigidBody", mass=1, freeze_rotation_x=True, freeze_rotation_y=True,
             freeze_rotation_z=True),
        comp("AnimationController", controller="motor"),
        comp("football_enemy", v=0.55, h=0, m_moveSpeed=1.6,
             m_animator=ref("linesman", "AnimationController"),
             m_rigidBody=ref("linesman", "RigidBody"))],
        children=figure_parts([1, 0.9, 0.1, 1], BLACK, height=0.6) + [
            box("flag_stick", (0.2, 0.05, 0.05), (0.02, 0.35, 0.02), [0.4, 0.3, 0.2, 1]),
            box("flag", (0.27, 0.18, 0.05), (0.12, 0.09, 0.01), [1, 0.3, 0.1, 1])]))
    return out


def canvas():
    return obj("Canvas", comps=[
        comp("Canvas"),
        comp("foot_round_watch", ball=ref("footballer/ball"), kick_pad=ref("Canvas/kick"),
             won=ref("Canvas/won"), lost=ref("Canvas/lost"))], children=[
        label("title", "Clear the way, then kick!", 40, (0, 580), (660, 70), (1, 1, 1, 1)),
        label("hint", "arrows steer the blue defender; KICK (A) at the goal", 24,
              (0, 535), (680, 40), (1, 1, 1, 1)),
        hold_pad("left", 110, 160, (160, 160), "Horizontal-", sprite="triangle", rot=90),
        hold_pad("right", 300, 160, (160, 160), "Horizontal+", sprite="triangle", rot=-90),
        # Shown once the footballer stops at the goal, where a kick counts (foot_round_watch).
        dict(key_pad("kick", 590, 170, (180, 180), "A", "KICK", sprite="circle",
                     color=(1, 0.5, 0.2, 0.75)), active=False),
        key_pad("view", 620, 360, (120, 80), "Z", "VIEW", color=(0.2, 0.2, 0.3, 0.6)),
        level_panel("won", "Canvas/won", "GOAL!", (0.35, 0.2, 0, 1), "next_tap_jump_level",
                    "restart_quake_level", (1, 0.85, 0.25, 0.95)),
        level_panel("lost", "Canvas/lost", "MISSED!", (1, 0.9, 0.85, 1), "next_tap_jump_level",
                    "restart_quake_level", (0.7, 0.2, 0.15, 0.95)),
    ])


def main():
    objects = [
        obj("Main Camera", (0, 2.0, -2.3), rot=(28, 0, 0), tag="MainCamera", comps=[
            comp("Camera", field_of_view=60, background=[0.5, 0.75, 1, 1]),
            comp("foot_cam", footballer=ref("footballer"), cam_point=ref("cam_point"),
                 cam_point2=ref("cam_point2"), z_offset=-2.3, move=2.5, RotationSpeed=2)]),
        obj("cam_point", (-2.2, 1.9, GOAL_Z - 5.8)),
        obj("cam_point2", (0.4, 0.3, GOAL_Z - 1.2)),
    ]
    objects += pitch() + goal_frame() + team() + pieces() + [canvas()]
    write_scene("7.json", {
        "controllers": {"player": PLAYER_CONTROLLER, "motor": MOTOR_CONTROLLER},
        "templates": {
            "pop_text": obj("pop_text", comps=[
                comp("TextLabel", text="POW!", size=40, color=[1, 0.95, 0.2, 1]),
                comp("text_perfect", speed=0.4)]),
            "crack": obj("crack", children=[
                shape("dent", "cylinder", (0, 0.004, 0), (0.35, 0.004, 0.35), [0.25, 0.2, 0.1, 1]),
                shape("split_a", "box", (0, 0.008, 0), (0.5, 0.004, 0.03), [0.15, 0.1, 0.05, 1], rot=(0, 30, 0)),
                shape("split_b", "box", (0, 0.008, 0), (0.4, 0.004, 0.03), [0.15, 0.1, 0.05, 1], rot=(0, -50, 0))])},
        "objects": objects})


if __name__ == "__main__":
    main()
