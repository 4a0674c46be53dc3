#!/usr/bin/env python3
"""Writes scenes/4.json, the jump race: the blue runner's lane has water gaps to jump over,
the yellow rival hops along the lane beside it, coins hang over the course and the finish
block lies across both lanes. The rival runs on the player's own input and hops all the time
(each hop pushes it back a little), so it starts a few steps ahead, in view, with a block
behind it that keeps it hopping on the spot while the player waits (it used to hop back off
its lane); a fence closes the back of the runner's lane. The rival reaching the
finish first loses the race; so does a runner who falls off the course."""
from scene_kit import (BLACK, RUNNER_CONTROLLER, arrow_pad, box, comp, figure_parts, hold_pad,
                       label, level_panel, obj, particles, ref, shape, write_scene)

PLAYER_X, RIVAL_X = -0.5, 0.5
RIVAL_Z = 2.0        # the rival's start, ahead of the runner's
FENCE_Z = -2.9       # the back end of the runner's lane
FINISH_Z = 24
# Stretches of the runner's lane (z from, z to); water lies between them.
PLAYER_GROUND = [(-3, 5), (5.8, 10), (10.8, 15), (15.8, 30)]

CONTROLLER = RUNNER_CONTROLLER


def runner(name, motor, x, shirt, shorts, tag, speed):
    return obj(name, (x, 0.47, 0), tag=tag, comps=[
        comp("CapsuleCollider", radius=0.16, height=0.9, friction=1),
        comp("RigidBody", mass=1, drag=0.5, angular_drag=5, freeze_rotation_x=True,
             freeze_rotation_y=True, freeze_rotation_z=True),
        comp("AnimationController", controller="runner"),
        comp(motor, m_moveSpeed=speed, m_animator=ref(name, "AnimationController"),
             m_rigidBody=ref(name, "RigidBody"))],
        children=figure_parts(shirt, shorts, hair=[0.25, 0.15, 0.08, 1]))


def lane(prefix, x, stretches, color):
    out = []
    for i, (z0, z1) in enumerate(stretches):
        out.append(box("%s_%d" % (prefix, i + 1), (x, -0.25, (z0 + z1) / 2), (0.9, 0.5, z1 - z0),
                       color, collider="solid"))
    return out


def water(stretches, x):
    out = []
    for i in range(len(stretches) - 1):
        z0, z1 = stretches[i][1], stretches[i + 1][0]
        # A shallow pool: a runner who falls in wades on and jumps out.
        out.append(box("pool_%d" % (i + 1), (x, -0.55, (z0 + z1) / 2), (0.9, 0.1, z1 - z0),
                       [0.1, 0.35, 0.9, 1], collider="solid"))
        out.append(box("pool_wall_%d" % (i + 1), (x - 0.48, -0.3, (z0 + z1) / 2), (0.06, 0.6, z1 - z0),
                       [0.55, 0.55, 0.6, 1], collider="solid"))
    return out


def coins():
    out = []
    spots = []
    for z0, z1 in PLAYER_GROUND:
        z = max(z0, 0) + 1.5
        while z < min(z1, FINISH_Z) - 0.5:
            spots.append((z, 0.45))
            z += 1.5
    for i in range(len(PLAYER_GROUND) - 1):
        spots.append(((PLAYER_GROUND[i][1] + PLAYER_GROUND[i + 1][0]) / 2, 0.9))
    for i, (z, y) in enumerate(sorted(spots)):
        out.append(obj("coin_%d" % (i + 1), (PLAYER_X, y, z), comps=[
            comp("SphereCollider", radius=0.2, trigger=True),
            comp("coin_collect_jump_game", coin_effect={"template": "coin_effect"}),
            comp("Rotator", speed=180)],
            children=[shape("disc", "cylinder", (0, 0, 0), (0.24, 0.03, 0.24), [1, 0.8, 0.1, 1],
                            rot=(90, 0, 0)),
                      shape("face", "cylinder", (0, 0, 0), (0.15, 0.035, 0.15), [1, 0.92, 0.45, 1],
                            rot=(90, 0, 0))]))
    return out


def finish():
    squares = []
    for i in range(12):
        for j in range(2):
            squares.append(box("sq_%d_%d" % (i, j), (-1.1 + i * 0.2, 2.6 + j * 0.2, 0), (0.2, 0.2, 0.05),
                               BLACK if (i + j) % 2 else [1, 1, 1, 1]))
    return obj("finish", (0, 0, FINISH_Z), comps=[
        comp("BoxCollider", size=[2.4, 2, 0.6], center=[0, 1, 0], trigger=True),
        comp("jump_game_finish_cube", f=ref("Canvas/won"))],
        children=[box("post_l", (-1.25, 1.4, 0), (0.1, 2.8, 0.1), [0.9, 0.2, 0.2, 1]),
                  box("post_r", (1.25, 1.4, 0), (0.1, 2.8, 0.1), [0.9, 0.2, 0.2, 1]),
                  box("line", (0, 0.01, 0), (2, 0.02, 0.25), [1, 1, 1, 1])] + squares)


def scenery():
    out = [box("grass", (0, -0.8, 12), (14, 0.5, 50), [0.35, 0.7, 0.3, 1])]
    out += lane("rival_lane", RIVAL_X, [(-3, 30)], [0.85, 0.45, 0.35, 1])
    out += lane("lane", PLAYER_X, PLAYER_GROUND, [0.85, 0.45, 0.35, 1])
    out += water(PLAYER_GROUND, PLAYER_X)
    # Lane markings and trees along both sides.
    for i in range(16):
        z = -2 + i * 2
        out.append(box("mark_%d" % (i + 1), (0, 0.005, z), (0.06, 0.01, 0.8), [1, 1, 1, 1]))
    for i in range(12):
        z = -1 + i * 3
        for side, sx in (("l", -2.2), ("r", 2.2)):
            out.append(obj("tree_%s%d" % (side, i + 1), (sx + (0.3 if i % 2 else 0) * (1 if sx > 0 else -1), -0.55, z),
                           children=[shape("trunk", "cylinder", (0, 0.4, 0), (0.15, 0.4, 0.15), [0.45, 0.3, 0.15, 1]),
                                     shape("leaves", "sphere", (0, 1.0, 0), (0.8, 0.8, 0.8), [0.2, 0.55, 0.2, 1])]))
    return out


def canvas():
    return obj("Canvas", comps=[comp("Canvas")], children=[
        label("title", "Beat the yellow runner!", 40, (0, 580), (660, 70), (0.1, 0.15, 0.35, 1)),
        label("hint", "hold UP to run, JUMP over the water", 26, (0, 530), (660, 50), (0.1, 0.15, 0.35, 1)),
        *arrow_pad("pad", 150, 170),
        hold_pad("jump", 590, 170, (190, 190), "Jump", "JUMP", sprite="circle",
                 color=(1, 0.6, 0.2, 0.6)),
        level_panel("won", "Canvas/won", "YOU WIN!", (0.35, 0.2, 0, 1), "next_tap_jump_level",
                    "restart_quake_level", (1, 0.85, 0.25, 0.95)),
        level_panel("lost_race", "Canvas/lost_race", "YELLOW WINS!", (1, 1, 1, 1), "next_tap_jump_level",
                    "restart_quake_level", (0.15, 0.25, 0.5, 0.95)),
        level_panel("lost_fall", "Canvas/lost_fall", "OFF THE COURSE!", (1, 1, 1, 1), "next_tap_jump_level",
                    "restart_quake_level", (0.15, 0.25, 0.5, 0.95)),
    ])


def main():
    objects = [
        obj("Main Camera", (0, 2.4, -2.1), rot=(33, 0, 0), tag="MainCamera", comps=[
            comp("Camera", field_of_view=60, background=[0.6, 0.82, 0.98, 1]),
            comp("cam_jump_game", p=ref("runner"))]),
    ]
    objects += scenery()
    objects += coins()
    objects.append(finish())
    objects.append(runner("runner", "jump_race_move", PLAYER_X, [0.2, 0.45, 0.95, 1],
                          [0.1, 0.15, 0.4, 1], "Player", 2.5))
    rival = runner("rival", "jump_race_ai_yellow", RIVAL_X, [1, 0.85, 0.1, 1],
                   [0.55, 0.4, 0.05, 1], "rival", 2.5)
    rival["position"][2] = RIVAL_Z
    objects.append(rival)
    # A see-through gate: posts and a rail round a glass pane.
    for name, x, z in (("fence", PLAYER_X, FENCE_Z), ("start_block", RIVAL_X, RIVAL_Z - 0.45)):
        objects.append(box(name, (x, 0.6, z), (0.9, 1.2, 0.1), [0.9, 0.95, 1, 0.15], collider="solid",
                           children=[box("post_l", (-0.47, 0, 0), (0.06, 1, 1.2), [0.95, 0.95, 0.95, 1]),
                                     box("post_r", (0.47, 0, 0), (0.06, 1, 1.2), [0.95, 0.95, 0.95, 1]),
                                     box("rail", (0, 0.47, 0), (1, 0.06, 1.2), [0.9, 0.2, 0.2, 1])]))
    # The rival over the line first, or the runner off the course: the race is lost, and the
    # finish shows nothing more.
    for name, target, lost, other, box_min, box_max in (
            ("rival_watch", "rival", "lost_race", "lost_fall", [-1e5] * 3, [1e5, 1e5, FINISH_Z - 0.35]),
            ("fall_watch", "runner", "lost_fall", "lost_race", [-7, -2, -13], [7, 20, 37])):
        objects.append(obj(name, comps=[comp(
            "course_watch", target=ref(target), lost=ref("Canvas/" + lost),
            ends=[ref("Canvas/won"), ref("Canvas/" + other)], min=box_min, max=box_max,
            goals=[ref("finish", "jump_game_finish_cube")])]))
    objects.append(canvas())
    write_scene("4.json", {
        "controllers": {"runner": CONTROLLER},
        "templates": {"coin_effect": particles("coin_effect", [1, 0.85, 0.2, 1])},
        "objects": objects})


if __name__ == "__main__":
    main()
