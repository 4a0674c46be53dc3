#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the three small cup scenes and their demos: "cup_cannon" (aim with the arrows, fire
the cup with Z at a stack of cups), "falling_cup" (a sliding cup bottom reaches the sensor under
a held cup and the hand lets go) and "cup_drag" (drag the cup onto the shelf).

    python3 scenes/tools/make_cup_toys_scenes.py
"""
from cups_common import box, button, cup_look, key_control, label, rect, write_demo, write_scene

RED = (0.93, 0.25, 0.27, 1)
BLUE = (0.25, 0.5, 0.95, 1)
YELLOW = (0.99, 0.82, 0.2, 1)
SKIN = [0.98, 0.8, 0.65, 1]



def toy_bar(canvas, title, hint):
    """Title, hint, and the pause / restart buttons every small scene carries."""
    pause_path = canvas + "/pause_panel"
    return [
        label("title", title, 38, (0, 570), (660, 60), (0.15, 0.15, 0.25, 1)),
        label("hint", hint, 26, (0, 520), (680, 50), (0.25, 0.25, 0.35, 1)),
        {"name": "pause", "components": [
            rect((-80, -60), (110, 70), (1, 1)), {"class": "Image", "sprite": "rounded", "border": 20,
                                                   "color": [0.2, 0.22, 0.35, 0.9]},
            {"class": "pause_crush", "p": {"object": pause_path}},
            {"class": "Button", "on_click": [{"target": {"component": "pause_crush", "object": canvas + "/pause"},
                                              "operation": "selectscene"}]}],
         "children": [label("label", "II", 36, rsize=(100, 60))]},
        {"name": "pause_panel", "active": False, "components": [
            rect((0, 100), (560, 300)), {"class": "Image", "sprite": "rounded", "border": 32,
                                          "color": [0.12, 0.14, 0.25, 0.96]}],
         "children": [label("title", "PAUSED", 60, (0, 70), (520, 90)),
                      {"name": "resume", "components": [
                          rect((-120, -60), (200, 90)), {"class": "Image", "sprite": "rounded", "border": 24,
                                                          "color": [0.2, 0.72, 0.35, 1]},
                          {"class": "resume_crush", "p": {"object": pause_path}},
                          {"class": "Button", "on_click": [{"target": {"component": "resume_crush",
                                                                       "object": pause_path + "/resume"},
                                                            "operation": "selectscene"}]}],
                       "children": [label("label", "GO ON", 34, rsize=(190, 80))]},
                      button("restart", pause_path, (120, -60), (200, 90), (0.92, 0.45, 0.2, 1), "AGAIN",
                             "restart_quake_level", "selectscene")]},
    ]


def pause_key(canvas):
    """P presses the bar's own pause and resume buttons."""
    return {"pause": canvas + "/pause", "resume": canvas + "/pause_panel/resume"}


def camera(pos, rot, bg):
    return {"name": "Main Camera", "tag": "MainCamera", "position": list(pos), "rotation": list(rot),
            "components": [{"class": "Camera", "field_of_view": 60, "background": list(bg)}]}


# -- cup cannon ------------------------------------------------------------------------------
cannon_cups = []
for i, (x, y) in enumerate(((-0.8, 0), (0, 0), (0.8, 0), (-0.4, 1), (0.4, 1), (0, 2))):
    cannon_cups.append({"name": "target_%d" % (i + 1), "position": [x, 1.05 + y, 11],
                        "components": [{"class": "BoxCollider", "size": [0.7, 1, 0.7]},
                                       {"class": "RigidBody", "mass": 0.15}],
                        "children": cup_look((YELLOW, BLUE)[i % 2])})
cannon = {"name": "cannon", "position": [0, 0, 0], "children": [
    box("wheel_l", (-0.55, 0.35, 0), (0.7, 0.08, 0.7), (0.35, 0.22, 0.12, 1), collider=False, rot=(0, 0, 90),
        mesh="cylinder"),
    box("wheel_r", (0.55, 0.35, 0), (0.7, 0.08, 0.7), (0.35, 0.22, 0.12, 1), collider=False, rot=(0, 0, 90),
        mesh="cylinder"),
    box("carriage", (0, 0.45, -0.1), (0.9, 0.35, 1.2), (0.5, 0.32, 0.18, 1), collider=False),
    {"name": "barrel", "position": [0, 0.9, 0], "rotation": [-18, 0, 0],
     "components": [{"class": "cupvscannon", "speed": 45}],
     "children": [box("tube", (0, 0, 0.55), (0.5, 0.8, 0.5), (0.22, 0.24, 0.3, 1), collider=False,
                      rot=(90, 0, 0), mesh="cylinder"),
                  box("muzzle", (0, 0, 1.35), (0.62, 0.06, 0.62), (0.12, 0.13, 0.18, 1), collider=False,
                      rot=(90, 0, 0), mesh="cylinder")]}]}
cannon_canvas = "Canvas"
cannon_scene = {
    "templates": {"smoke": {"name": "smoke", "components": [
        {"class": "ParticleEffect", "count": 30, "lifetime": 0.9, "speed": 1.6, "size": 0.35, "end_size": 0.9,
         "color": [0.85, 0.85, 0.85, 0.9], "end_color": [0.6, 0.6, 0.6, 0], "spread": 60}]}},
    "objects": [
        camera((0, 3.2, -6.5), (14, 0, 0), (0.6, 0.8, 0.97, 1)),
        box("ground", (0, -0.5, 6), (30, 1, 40), (0.4, 0.7, 0.35, 1)),
        box("stand", (0, 0.275, 11), (3, 0.55, 1.4), (0.55, 0.36, 0.22, 1)),
        cannon,
        {"name": "cup", "position": [0, 1.35, 1.45],
         "components": [{"class": "BoxCollider", "size": [0.5, 0.6, 0.5]},
                        {"class": "RigidBody", "mass": 0.2, "kinematic": True},
                        {"class": "cup_cannon", "force_y": 1.1, "force_z": 1.9,
                         "smoke": {"template": "smoke"}}],
         "children": cup_look(RED, 0.6, 0.45)},
        *cannon_cups,
        {"name": cannon_canvas, "components": [{"class": "Canvas"}], "children": toy_bar(
            cannon_canvas, "Cup cannon", "aim with the arrows, FIRE (Z) knocks the stack") + [
            key_control("aim_left", "Left", (-270, 200), (140, 120), "<"),
            key_control("aim_right", "Right", (-90, 200), (140, 120), ">"),
            key_control("aim_up", "Up", (-180, 330), (140, 110), "^"),
            key_control("aim_down", "Down", (-180, 70), (140, 110), "v"),
            key_control("fire", "Z", (200, 150), (240, 200), "FIRE", color=(0.92, 0.3, 0.2, 0.85),
                        text_size=48)]}]}
cannon_scene["pause_key"] = pause_key(cannon_canvas)
write_scene("cup_cannon", cannon_scene)
write_demo("cup_cannon", [
    "0.5 key_down Left    # aim: the barrel turns left",
    "0.9 key_up Left",
    "1.0 key_down Right   # and back",
    "1.4 key_up Right",
    "1.6 touch_down 0 180 330   # a finger on the up control pitches the barrel",
    "2.0 touch_up 0 180 330",
    "2.5 key_tap Z        # fire: smoke, and the cup flies at the stack",
    "5.0 touch_down 0 560 150   # FIRE on screen: the cup hops again from where it lies",
    "5.1 touch_up 0 560 150",
    "7 quit"], ["Cup cannon: aims with the arrow keys and the on-screen arrows, fires with Z into the stack,",
                "then fires again from where the cup landed. Made by scenes/tools/make_cup_toys_scenes.py."])

# -- falling cup -----------------------------------------------------------------------------
hand = {"name": "hand", "position": [0, -0.35, 0], "children": [
    {"name": "palm", "scale": [0.55, 0.3, 0.45], "components": [{"class": "MeshRenderer", "mesh": "sphere", "color": SKIN}]},
    *[{"name": "finger_%d" % (i + 1), "position": [x, -0.25, z], "scale": [0.09, 0.18, 0.09],
       "components": [{"class": "MeshRenderer", "mesh": "capsule", "color": SKIN}]}
      for i, (x, z) in enumerate(((-0.22, 0), (0.22, 0), (0, -0.2), (0, 0.2)))],
    {"name": "cuff", "position": [0, 0.3, 0], "scale": [0.4, 0.15, 0.4],
     "components": [{"class": "MeshRenderer", "mesh": "cylinder", "color": [0.2, 0.45, 0.85, 1]}]}]}
fall_canvas = "Canvas"
fall_scene = {"objects": [
    camera((0, 2.4, -7), (6, 0, 0), (0.95, 0.88, 0.78, 1)),
    box("table", (0, -0.25, 0), (9, 0.5, 3), (0.55, 0.36, 0.22, 1)),
    box("wall", (0, 4, 2.2), (20, 12, 0.2), (0.88, 0.8, 0.68, 1), collider=False),
    box("bumper", (2.6, 0.35, 0), (0.3, 0.7, 1.4), (0.3, 0.3, 0.35, 1)),
    {"name": "arm", "position": [0, 3.6, 0], "components": [{"class": "Rotator", "speed": 60}],
     "children": [box("sleeve", (0, 0.5, 0), (0.42, 0.6, 0.42), (0.2, 0.45, 0.85, 1), collider=False,
                      mesh="cylinder"), hand]},
    {"name": "held_cup", "position": [0, 2.65, 0],
     "components": [{"class": "BoxCollider", "size": [0.7, 1, 0.7]},
                    {"class": "RigidBody", "mass": 0.3, "freeze_position_x": True, "freeze_position_y": True,
                     "freeze_position_z": True, "freeze_rotation_x": True, "freeze_rotation_y": True,
                     "freeze_rotation_z": True},
                    {"class": "make_fall_cup"}],
     "children": cup_look(RED)},
    {"name": "sensor", "position": [0, 0.35, 0],
     "components": [{"class": "BoxCollider", "size": [0.4, 0.7, 1.2], "trigger": True},
                    {"class": "make_fall_bottom_touch", "hitz": {"object": "hit"}, "hand": {"object": "arm/hand"}}],
     "children": [box("mark", (0, -0.34, 0), (0.9, 0.02, 0.9), (0.9, 0.9, 0.95, 1), collider=False,
                      mesh="cylinder")]},
    {"name": "striker", "tag": "cup_bottom_touch", "position": [-2.2, 0.22, 0], "rotation": [0, 0, 90],
     "components": [{"class": "BoxCollider", "size": [0.42, 0.7, 0.7]},
                    {"class": "RigidBody", "mass": 0.5, "use_gravity": False, "freeze_rotation_x": True,
                     "freeze_rotation_y": True, "freeze_rotation_z": True},
                    {"class": "hit_cup_fall", "x": 260, "y": 0}],
     "children": cup_look(BLUE, 0.42, 0.4)},
    {"name": "hit", "active": False, "position": [0, 1.9, -0.6],
     "components": [{"class": "ParticleEffect", "count": 36, "lifetime": 0.7, "speed": 4, "size": 0.2,
                     "color": [1, 0.85, 0.2, 1], "end_color": [1, 0.4, 0.1, 0]}],
     "children": [{"name": "text", "position": [0, 0.7, 0], "components": [
         {"class": "TextLabel", "text": "LET GO!", "size": 55, "color": [0.9, 0.25, 0.15, 1]}]}]},
    {"name": fall_canvas, "components": [{"class": "Canvas"}], "children": toy_bar(
        fall_canvas, "Falling cup", "a cup bottom slides in: the hand lets go")}]}
fall_scene["pause_key"] = pause_key(fall_canvas)
write_scene("falling_cup", fall_scene)
write_demo("falling_cup", ["4 quit"],
           ["Falling cup: nothing to press; the blue cup bottom slides under the hand, the sensor fires,",
            "the hand lets go and the red cup falls. Made by scenes/tools/make_cup_toys_scenes.py."])

# -- cup drag --------------------------------------------------------------------------------
CAM_D = 6.5  # the camera's distance in front of the cup's plane, level with y = 1.5
drag_canvas = "Canvas"
drag_scene = {"objects": [
    camera((0, 1.5, -CAM_D), (0, 0, 0), (0.82, 0.9, 0.96, 1)),
    box("wall", (0, 2, 1.6), (20, 14, 0.2), (0.86, 0.9, 0.95, 1), collider=False),
    box("table", (0, -0.25, 0.5), (8, 0.5, 2.2), (0.55, 0.36, 0.22, 1), collider=False),
    box("shelf", (1.3, 1.0, 0.6), (1.5, 0.12, 1.6), (0.95, 0.95, 0.98, 1), collider=False),
    box("shelf_post", (1.3, 0.45, 0.9), (0.12, 1, 0.12), (0.6, 0.6, 0.65, 1), collider=False),
    box("spot", (1.3, 1.07, 0), (0.85, 0.02, 0.85), (0.3, 0.8, 0.4, 1), collider=False, mesh="cylinder"),
    {"name": "stack", "position": [-0.2, 0.3, 0.9], "scale": [0.6, 0.6, 0.6], "children": cup_look(YELLOW)},
    {"name": "stack2", "position": [0.3, 0.3, 1.0], "scale": [0.6, 0.6, 0.6], "children": cup_look(BLUE)},
    {"name": "cup", "position": [-1.3, 0.5, 0],
     "components": [{"class": "BoxCollider", "size": [0.8, 1, 0.8]}, {"class": "cup_drag"}],
     "children": cup_look(RED)},
    {"name": drag_canvas, "components": [{"class": "Canvas"}], "children": toy_bar(
        drag_canvas, "Cup drag", "drag the cup onto the green spot")}]}
drag_scene["pause_key"] = pause_key(drag_canvas)
write_scene("cup_drag", drag_scene)
PX = 640 / (CAM_D * 0.5773503)  # pixels a unit in the cup's plane (60 degrees of view)


def screen(x, y):
    return 360 + x * PX, 640 + (y - 1.5) * PX


steps = ["0.5 pointer_down %.1f %.1f   # press on the cup, a little off its centre" % screen(-1.2, 0.4)]
for i in range(1, 21):
    f = i / 20
    x, y = -1.2 + f * 2.6, 0.4 + f * 1.08 + 0.8 * f * (1 - f)
    steps.append("%.2f pointer_move %.1f %.1f" % ((0.5 + 0.05 * i,) + screen(x, y)))
steps += ["1.6 pointer_up %.1f %.1f" % screen(1.4, 1.48), "2.5 quit"]
write_demo("cup_drag", steps, ["Cup drag: the pointer presses on the cup and drags it in an arc onto the green spot on",
                               "the shelf. Made by scenes/tools/make_cup_toys_scenes.py."])
