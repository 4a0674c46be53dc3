#!/usr/bin/env python3
"""Writes scenes/cricket.json, the cricket shot: the camera glides down to the pitch and the
bowler starts his run-up swing; BOWL (Z) releases the ball, the game slows as it reaches the
batsman, who swings (a swipe to the right swings too) and strikes it away; a second camera
with a fire trail takes the flight and then chases the ball, and the panel follows. BOWL
shows only while the ball waits in the bowler's hand; X shows the panel at once (a key
shortcut, no control on screen)."""
import humanoid_clips
from scene_kit import (BLACK, SKIN, comp, key_pad, label, named_scene_panel, obj, ref, shape,
                       write_scene)

FIGURE_PATHS = {k: v for k, v in humanoid_clips.PARTS.items() if k != "root"}
BATSMAN = {"parameters": {"attack_1": "trigger"},
           "clips": humanoid_clips.clips(["idle", "swing"], paths=FIGURE_PATHS),
           "layers": [{"name": "Base Layer", "default": "Idle",
                       "states": [humanoid_clips.state("idle"),
                                  humanoid_clips.state("swing")],
                       "transitions": [
                           {"from": "Idle", "to": "Swing", "when": ["attack_1"], "duration": 0.05},
                           {"from": "Swing", "to": "Idle", "exit_time": 1, "duration": 0.3}]}]}
BOWLER = {"clips": humanoid_clips.clips(["swing"], paths=FIGURE_PATHS),
          "layers": [{"name": "Base Layer",
                      "states": [{"name": "Bowl", "clip": "swing", "loop": True}]}]}
BOWLER_Z = 17.0


def figure(name, pos, rot_y, shirt, comps, extra_right=()):
    white = [0.97, 0.97, 0.95, 1]

    def pivot(n, p, children):
        return obj(n, p, children=children)
    return obj(name, pos, rot=(0, rot_y, 0), comps=comps, children=[
        pivot("torso", (0, 0.95, 0), [
            shape("body", "capsule", (0, 0.33, 0), (0.5, 0.36, 0.32), shirt),
            shape("head", "sphere", (0, 0.84, 0), (0.34, 0.36, 0.34), SKIN, children=[
                shape("cap", "sphere", (0, 0.25, 0), (1.05, 0.6, 1.05), [0.1, 0.2, 0.55, 1]),
                shape("peak", "box", (0, 0.12, -0.5), (0.8, 0.06, 0.5), [0.1, 0.2, 0.55, 1])]),
            pivot("left_arm", (-0.33, 0.56, 0), [
                shape("sleeve", "capsule", (0, -0.26, 0), (0.13, 0.28, 0.13), shirt),
                shape("hand", "sphere", (0, -0.56, 0), (0.12, 0.12, 0.12), SKIN)]),
            pivot("right_arm", (0.33, 0.56, 0), [
                shape("sleeve", "capsule", (0, -0.26, 0), (0.13, 0.28, 0.13), shirt),
                shape("hand", "sphere", (0, -0.56, 0), (0.12, 0.12, 0.12), SKIN)] +
                list(extra_right))]),
        pivot("left_leg", (-0.13, 0.95, 0), [
            shape("leg", "capsule", (0, -0.45, 0), (0.18, 0.44, 0.18), white),
            shape("shoe", "box", (0, -0.9, -0.06), (0.2, 0.1, 0.32), BLACK)]),
        pivot("right_leg", (0.13, 0.95, 0), [
            shape("leg", "capsule", (0, -0.45, 0), (0.18, 0.44, 0.18), white),
            shape("shoe", "box", (0, -0.9, -0.06), (0.2, 0.1, 0.32), BLACK)])])


def ground():
    out = [shape("field", "box", (0, -0.1, 30), (120, 0.2, 160), [0.3, 0.62, 0.28, 1],
                 collider="solid"),
           shape("pitch", "box", (0, 0.003, 8.5), (2.6, 0.006, 22), [0.85, 0.78, 0.55, 1]),
           shape("crease_near", "box", (0, 0.008, -1), (2.6, 0.006, 0.06), [1, 1, 1, 1]),
           shape("crease_far", "box", (0, 0.008, 18), (2.6, 0.006, 0.06), [1, 1, 1, 1])]
    out[0]["components"][1]["bounciness"] = 0.5
    for end, z in (("near", -1.4), ("far", 18.4)):
        for i, x in enumerate((-0.15, 0, 0.15)):
            out.append(shape("stump_%s_%d" % (end, i), "cylinder", (x, 0.4, z), (0.05, 0.4, 0.05),
                             [0.95, 0.9, 0.75, 1]))
    # The boundary rope and the crowd round the ground.
    for i in range(40):
        out.append(shape("rope_%d" % i, "box", (-40 + i * 2, 0.1, 70), (1.6, 0.2, 0.2),
                         [1, 1, 1, 1]))
    colors = [[0.9, 0.2, 0.2, 1], [0.2, 0.4, 0.9, 1], [1, 0.85, 0.2, 1], [0.2, 0.7, 0.3, 1]]
    for i in range(30):
        out.append(obj("fan_%d" % i, (-36 + i * 2.5, 1.2, 74), children=[
            shape("shirt", "box", (0, 0, 0), (1.2, 1.2, 0.8), colors[i % 4]),
            shape("head", "sphere", (0, 0.9, 0), (0.7, 0.7, 0.7), SKIN)]))
    out.append(shape("stand", "box", (0, 0.5, 76), (90, 1, 4), [0.5, 0.5, 0.55, 1]))
    return out


def main():
    bat = shape("bat", "box", (0, -0.8, -0.1), (0.12, 0.7, 0.04), [0.85, 0.7, 0.45, 1],
                rot=(15, 0, 0))
    objects = [
        obj("cam1", (6, 9, -12), rot=(20, -10, 0), tag="MainCamera", comps=[
            comp("Camera", field_of_view=55, background=[0.55, 0.78, 1, 1]),
            comp("cricket_start_cam", start_cam_postion=ref("start_cam_point"),
                 baller=ref("bowler"), swipe_text=ref("Canvas/swipe_text"), speed=0.15)]),
        obj("start_cam_point", (1.2, 2.6, -5.5)),
        obj("cam2", (-1, 3, -7), rot=(-8, 22, 0), active=False, comps=[
            comp("Camera", field_of_view=55, background=[0.55, 0.78, 1, 1]),
            comp("cricket_hit_follow", ball=ref("ball"), speed=0.5, RotationSpeed=0.08)]),
        figure("batsman", (-0.35, 0, 0), 180, [0.97, 0.97, 0.95, 1], [
            comp("AnimationController", controller="batsman"), comp("cricket_swipe")],
            extra_right=[bat]),
        figure("bowler", (0.3, 0, BOWLER_Z), 0, [0.2, 0.5, 0.95, 1], [
            comp("AnimationController", controller="bowler", enabled=False)]),
        obj("ball", (0.55, 1.9, BOWLER_Z - 0.4), tag="ball", scale=(0.14, 0.14, 0.14), comps=[
            comp("MeshRenderer", mesh="sphere", color=[0.8, 0.1, 0.1, 1]),
            comp("SphereCollider", radius=0.5, bounciness=0.5),
            comp("RigidBody", mass=1, kinematic=True, continuous=True),
            comp("cricket_ball", force_y=3, force_z=-15, hit_force_x=8, hit_force_y=16,
                 hit_force_z=34, batsman=ref("batsman"), hit_effect={"template": "hit"},
                 cam1=ref("cam1"), cam2=ref("cam2"), fire=ref("ball/fire"),
                 finish_panel=ref("Canvas/won"), ball_distance=9)], children=[
            shape("seam", "sphere", (0, 0, 0), (1.02, 0.1, 1.02), [1, 1, 1, 1]),
            obj("fire", active=False, comps=[
                comp("ParticleEffect", count=80, size=0.25, speed=0.8, lifetime=0.6,
                     gravity=-0.2, color=[1, 0.75, 0.1, 1], end_color=[1, 0.1, 0, 0],
                     loop=True, interval=0.1)])]),
        obj("round", comps=[comp("cricket_round", ball=ref("ball", "cricket_ball"),
                                 opening=ref("cam1", "cricket_start_cam"),
                                 bowl=ref("Canvas/bowl"), finish_delay=2)]),
        obj("Canvas", comps=[comp("Canvas")], children=[
            label("title", "Cricket: hit it for six!", 42, (0, 580), (660, 70), (1, 1, 1, 1)),
            obj("swipe_text", active=False, children=[
                label("text", "BOWL, then swipe right to swing!", 34, (0, 300), (660, 60),
                      (1, 1, 0.6, 1))]),
            dict(key_pad("bowl", 590, 170, (170, 170), "Z", "BOWL", sprite="circle",
                         color=(0.9, 0.2, 0.2, 0.8)), active=False),
            named_scene_panel("won", "Canvas/won", "SIX!", (0.1, 0.2, 0.5, 1),
                              (0.85, 0.92, 1, 0.95), "helix_stack_next_level")]),
    ]
    objects[3:3] = []
    objects += ground()
    write_scene("cricket.json", {
        "controllers": {"batsman": BATSMAN, "bowler": BOWLER},
        "templates": {"hit": obj("hit", comps=[
            comp("ParticleEffect", count=40, size=0.12, speed=4, lifetime=0.6, gravity=0.4,
                 color=[1, 1, 0.6, 1], end_color=[1, 0.5, 0.1, 0]),
            comp("play_panel_des", des_time=1)])},
        "objects": objects})


if __name__ == "__main__":
    main()
