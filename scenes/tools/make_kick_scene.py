#!/usr/bin/env python3
"""Writes scenes/10.json, the kick: a character walks along a jetty while a big glove bobs in
front of it; KICK (Z) sends its body flying over the field, AGAIN (X) kicks it once more in
the air. Every crate it crashes into fills a third of the OUCH bar; the distance label counts
the metres. When the closing ring has shrunk, the rank panel stops the game. Two rivals on the
side lanes are kicked with it. KICK shows while the character walks, AGAIN once it flies."""
import humanoid_clips
from scene_kit import (BLACK, comp, hold_pad, image, key_pad, label, level_panel, obj, particles,
                       ref, shape, write_scene)

START_Z = 677.0  # 677 units along z read 0 m
JETTY_END = START_Z + 4
FIELD_Y = -2.0
FIGURE_PATHS = {k: v for k, v in humanoid_clips.PARTS.items() if k != "root"}
WALKER = {"clips": humanoid_clips.clips(["walk"], paths=FIGURE_PATHS),
          "layers": [{"name": "Base Layer", "states": [humanoid_clips.state("walk")]}]}
SKIN = [0.96, 0.78, 0.62, 1]


def figure(shirt, trousers):
    """Our humanoid standing on its feet at the object's origin - 0.9."""
    def pivot(name, pos, children):
        return obj(name, pos, children=children)
    return [
        pivot("torso", (0, 0.05, 0), [
            shape("body", "capsule", (0, 0.33, 0), (0.5, 0.36, 0.32), shirt),
            shape("head", "sphere", (0, 0.84, 0), (0.34, 0.36, 0.34), SKIN, children=[
                shape("eye_l", "sphere", (-0.2, 0.1, 0.42), (0.16, 0.16, 0.1), BLACK),
                shape("eye_r", "sphere", (0.2, 0.1, 0.42), (0.16, 0.16, 0.1), BLACK)]),
            pivot("left_arm", (-0.33, 0.56, 0), [
                shape("sleeve", "capsule", (0, -0.26, 0), (0.13, 0.28, 0.13), shirt),
                shape("hand", "sphere", (0, -0.56, 0), (0.12, 0.12, 0.12), SKIN)]),
            pivot("right_arm", (0.33, 0.56, 0), [
                shape("sleeve", "capsule", (0, -0.26, 0), (0.13, 0.28, 0.13), shirt),
                shape("hand", "sphere", (0, -0.56, 0), (0.12, 0.12, 0.12), SKIN)])]),
        pivot("left_leg", (-0.13, 0.05, 0), [
            shape("leg", "capsule", (0, -0.45, 0), (0.18, 0.44, 0.18), trousers),
            shape("shoe", "box", (0, -0.88, 0.06), (0.2, 0.1, 0.32), BLACK)]),
        pivot("right_leg", (0.13, 0.05, 0), [
            shape("leg", "capsule", (0, -0.45, 0), (0.18, 0.44, 0.18), trousers),
            shape("shoe", "box", (0, -0.88, 0.06), (0.2, 0.1, 0.32), BLACK)])]


def character(name, x, faller, spine, shirt, trousers, tag=None, extra_children=()):
    return obj(name, (x, 0.95, START_Z), tag=tag, comps=[
        comp("CapsuleCollider", radius=0.3, height=1.9),
        comp("RigidBody", mass=20, freeze_rotation_x=True, freeze_rotation_y=True,
             freeze_rotation_z=True, continuous=True),
        comp("AnimationController", controller="walker"),
        faller, comp(spine)], children=figure(shirt, trousers) + list(extra_children))


def glove():
    red = [0.9, 0.12, 0.1, 1]
    return obj("glove", (0, 0.6, 1.1), comps=[
        comp("kick_hand", top=ref("hand_top"), bottom=ref("hand_bottom"), speed=4)], children=[
        shape("fist", "sphere", (0, 0, 0), (0.7, 0.6, 0.6), red),
        shape("thumb", "sphere", (0.3, 0.1, -0.1), (0.25, 0.3, 0.25), red),
        shape("cuff", "cylinder", (0, 0, -0.4), (0.5, 0.2, 0.5), [1, 1, 1, 1], rot=(90, 0, 0))])


def world():
    wood, grass = [0.6, 0.42, 0.25, 1], [0.35, 0.7, 0.3, 1]
    out = []
    for i, x in enumerate((-3, 0, 3)):
        out.append(shape("jetty_%d" % i, "box", (x, -0.25, START_Z - 3), (1.6, 0.5, 14), wood,
                         collider="solid"))
        for j in range(7):
            out.append(shape("plank_%d_%d" % (i, j), "box", (x, 0.005, START_Z - 9 + j * 2),
                             (1.6, 0.01, 0.08), [0.4, 0.27, 0.15, 1]))
    out.append(shape("field", "box", (0, FIELD_Y - 0.5, JETTY_END + 100), (16, 1, 200), grass,
                     collider="solid", extra=[comp("kick_ground")]))
    out[-1]["components"][1]["friction"] = 0.15
    for i in range(18):
        out.append(shape("line_%d" % i, "box", (0, FIELD_Y + 0.005, JETTY_END + 5 + i * 5),
                         (16, 0.01, 0.12), [1, 1, 1, 0.8]))
        out.append(obj("mark_%d" % i, (-6.5, FIELD_Y + 0.6, JETTY_END + 5 + i * 5),
                       comps=[comp("TextLabel", text="%dm" % (int(JETTY_END) - 677 + 5 + i * 5),
                                   size=30, color=[1, 1, 1, 1])]))
    crate = [0.75, 0.5, 0.2, 1]
    for i, (x, z) in enumerate(((0, JETTY_END + 8), (2.5, JETTY_END + 18), (-0.5, JETTY_END + 28))):
        out.append(obj("crate_%d" % (i + 1), (x, FIELD_Y + 1.1, z), comps=[
            comp("MeshRenderer", mesh="box", color=crate),
            comp("BoxCollider"), comp("RigidBody", mass=1),
            comp("kick_obs", ouch={"template": "ouch"})], scale=(3, 2.2, 0.3), children=[
            shape("band_a", "box", (0, 0.3, -0.51), (1.0, 0.08, 0.02), [0.45, 0.28, 0.1, 1]),
            shape("band_b", "box", (0, -0.3, -0.51), (1.0, 0.08, 0.02), [0.45, 0.28, 0.1, 1])]))
    out += [obj("hand_top", (0, 3.2, 0)), obj("hand_bottom", (0, 1.3, 0))]
    return out


def canvas():
    return obj("Canvas", comps=[comp("Canvas"), comp("kick_controls", kick=ref("Canvas/kick"),
                                                     again=ref("Canvas/again"),
                                                     rank=ref("Canvas/won"))], children=[
        obj("top", children=[
            label("title", "Kick him far!", 44, (0, 590), (660, 70), (1, 1, 1, 1)),
            label("hint", "KICK (Z) when the glove is up, AGAIN (X) in the air", 24,
                  (0, 545), (680, 40), (1, 1, 1, 1))]),
        obj("metres", comps=[rect_at((0, 470), (400, 80)),
                             comp("TextLabel", text="0m", size=60, color=[1, 0.95, 0.3, 1]),
                             comp("kick_meters")]),
        image("ouch_back", (0, 400), (420, 44), (0.15, 0.1, 0.1, 0.7), sprite="rounded"),
        image("ouch_fill", (0, 400), (400, 30), (1, 0.25, 0.2, 1), children=[]),
        label("ouch_label", "OUCH", 26, (-250, 400), (120, 44), (1, 1, 1, 1)),
        image("ring", (0, -60), (130, 130), (1, 1, 1, 0.8), sprite="ring"),
        hold_pad("left", 110, 160, (150, 150), "Horizontal-", sprite="triangle", rot=90),
        hold_pad("right", 290, 160, (150, 150), "Horizontal+", sprite="triangle", rot=-90),
        key_pad("kick", 590, 170, (170, 170), "Z", "KICK", sprite="circle",
                color=(1, 0.4, 0.2, 0.8)),
        dict(key_pad("again", 590, 350, (130, 90), "X", "AGAIN", color=(0.9, 0.6, 0.1, 0.7)),
             active=False),
        key_pad("wave", 440, 100, (110, 70), "S", "WAVE", color=(0.3, 0.3, 0.5, 0.6)),
        obj("ouch_panel", active=False, comps=[rect_at((0, -250), (520, 150)),
                                                comp("Image", color=[0.95, 0.3, 0.2, 0.9])],
            children=[label("text", "OUCH x3!", 64, (0, 0), (500, 120), (1, 1, 1, 1))]),
        obj("wave_text", active=False, comps=[rect_at((0, 330), (500, 80)),
                                               comp("TextLabel", text="Bye bye!", size=44,
                                                    color=[1, 1, 1, 1])]),
        won_panel(),
    ])


def rect_at(pos, size):
    return comp("LayoutRect", anchored_position=list(pos), size=list(size),
                anchor_min=[0.5, 0.5], anchor_max=[0.5, 0.5])


def won_panel():
    p = level_panel("won", "Canvas/won", "RANK", (0.1, 0.2, 0.45, 1), "next_wizard_button",
                    "restart_quake_level", (0.85, 0.92, 1, 0.95))
    # The rank ladder: the marker slides left in surges to the mark.
    p["children"] += [
        image("ladder", (0, 10), (440, 16), (0.3, 0.4, 0.6, 1), sprite="rounded"),
        image("mark", (-120, 10), (10, 50), (0.1, 0.7, 0.2, 1)),
        obj("marker", comps=[rect_at((200, 10), (60, 60)),
                             comp("Image", color=[1, 0.8, 0.1, 1], sprite="star"),
                             comp("kick_rank", speed=3, rank_mark=ref("Canvas/won/mark"))])]
    return p


def main():
    objects = [
        obj("Main Camera", (0, 11, START_Z - 7), rot=(50, 0, 0), tag="MainCamera", comps=[
            comp("Camera", field_of_view=55, background=[0.55, 0.8, 1, 1]),
            comp("kick_cam", player_ball=ref("faller"), player_ball2=ref("faller"),
                 RotationSpeed=3)]),
        character("faller", 0, comp("kick_faller", speed=5, front_speed=0.012,
                                    smoke={"template": "smoke"}, s=ref("Canvas/wave_text")),
                  "kick_spine", [0.2, 0.5, 0.95, 1], [0.15, 0.15, 0.3, 1], tag="Player",
                  extra_children=[glove()]),
        character("rival_1", -3, comp("kick_faller_io1", speed=0, front_speed=0.012,
                                      smoke={"template": "smoke"}),
                  "kick_spine_io1", [0.95, 0.6, 0.1, 1], [0.3, 0.2, 0.1, 1]),
        character("rival_2", 3, comp("kick_faller_io2", speed=0, front_speed=0.012,
                                     smoke={"template": "smoke"}),
                  "kick_spine_io2", [0.6, 0.2, 0.8, 1], [0.2, 0.1, 0.25, 1]),
        obj("parts", comps=[comp("kick_parts", ouch={"template": "ouch"})]),
    ]
    objects += world() + [canvas()]
    c = objects[-1]["children"]
    for o in c:
        if o["name"] == "ouch_fill":
            o["components"].append(comp("kick_fill", s=ref("Canvas/ouch_panel"),
                                        score_top=ref("Canvas/top")))
        if o["name"] == "ring":
            o["scale"] = [2.5, 2.5, 2.5]
            o["components"].append(comp("kick_last", speed=0.15, p=ref("Canvas/ring"),
                                        rank=ref("Canvas/won")))
    write_scene("10.json", {
        "controllers": {"walker": WALKER},
        "templates": {
            "smoke": particles("smoke", [0.8, 0.8, 0.8, 1], count=30, size=0.4, speed=1.5,
                               lifetime=1.2, gravity=-0.2),
            "ouch": obj("ouch", comps=[
                comp("TextLabel", text="OUCH!", size=50, color=[1, 0.3, 0.2, 1]),
                comp("ParticleEffect", count=20, size=0.2, speed=3, lifetime=0.6,
                     color=[1, 0.9, 0.2, 1], end_color=[1, 0.2, 0.1, 0]),
                comp("play_panel_des", des_time=1.5)])},
        "objects": objects})


if __name__ == "__main__":
    main()
