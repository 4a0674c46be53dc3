#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the three small cup scenes and their demos: "cup_cannon" (aim with the arrows, fire
the cup with Z at a stack of cups: the cup rides on the barrel, so the aim decides which cups
it meets), "falling_cup" (drag the cup bottom under the held cup: it reaches the sensor, the
hand lets go and the cup is caught in it, or missed) and "cup_drag" (drag the cup onto the
green spot on the shelf). The last two end on a panel; the bar's AGAIN starts over any time.

    python3 scenes/tools/make_cup_toys_scenes.py
"""
import math

from cups_common import (box, button, cup_look, key_control, label, panel, rect, write_demo,
                         write_scene)

RED = (0.93, 0.25, 0.27, 1)
BLUE = (0.25, 0.5, 0.95, 1)
YELLOW = (0.99, 0.82, 0.2, 1)
SKIN = [0.98, 0.8, 0.65, 1]



def top_left(o):
    """The element anchored to the screen's top-left corner."""
    r = o["components"][0]
    r["anchor_min"] = r["anchor_max"] = [0, 1]
    return o


def end_panel(name, title, sub, won, pos):
    """The round's end: NEXT and AGAIN when won, AGAIN alone when not."""
    if won:
        return panel(name, "Canvas", title, (1, 0.86, 0.3, 0.96), (0.35, 0.2, 0, 1), sub=sub,
                     pos=pos, next_cls="helix_stack_next_level")
    return panel(name, "Canvas", title, (0.15, 0.15, 0.22, 0.95), (1, 1, 1, 1), next_button=False,
                 sub=sub, pos=pos)


def toy_bar(canvas, title, hint):
    """Title, hint, and the pause and restart buttons every small scene carries."""
    pause_path = canvas + "/pause_panel"
    return [
        label("title", title, 38, (0, 570), (660, 60), (0.15, 0.15, 0.25, 1)),
        label("hint", hint, 26, (0, 520), (680, 50), (0.25, 0.25, 0.35, 1)),
        top_left(button("again", canvas, (90, -60), (150, 70), (0.92, 0.45, 0.2, 0.9), "AGAIN",
                        "restart_quake_level", "selectscene", text_size=30)),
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
# The cup rides on the barrel's muzzle, so turning the barrel carries it sideways and pitching
# it raises or lowers it: the shot's impulse is the same every time (world axes), and where the
# cup starts from decides which cup of the stack it meets.
CUP = {"name": "cup", "position": [0, 0.42, 1.55],
       "components": [{"class": "BoxCollider", "size": [0.5, 0.6, 0.5]},
                      {"class": "RigidBody", "mass": 0.2, "kinematic": True},
                      {"class": "cup_cannon", "force_y": 1.1, "force_z": 1.9,
                       "smoke": {"template": "smoke"}}],
       "children": cup_look(RED, 0.6, 0.45)}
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
                      rot=(90, 0, 0), mesh="cylinder"),
                  CUP]}]}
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
    "0.5 touch_down 0 180 330   # aim: the up arrow pitches the barrel",
    "0.6 touch_up 0 180 330",
    "0.8 touch_down 0 90 200    # the left arrow turns it, carrying the cup with it",
    "1.1 touch_up 0 90 200",
    "1.8 touch_down 0 560 150   # FIRE: smoke, and the cup flies at the left of the stack",
    "1.9 touch_up 0 560 150",
    "5.0 touch_down 0 560 150   # FIRE again: the cup hops on from where it lies",
    "5.1 touch_up 0 560 150",
    "7 quit"], ["Cup cannon by touch: aims with the on-screen arrows, fires with FIRE into the left of the",
                "stack, then fires again from where the cup landed. Made by scenes/tools/make_cup_toys_scenes.py."])
write_demo("cup_cannon_keys", [
    "0.5 key_down Right   # aim: the barrel turns right",
    "0.8 key_up Right",
    "1.5 key_tap Z        # fire at the right of the stack",
    "4 quit"], ["Cup cannon from the keyboard: the arrow keys aim, Z fires. Made by",
                "scenes/tools/make_cup_toys_scenes.py."])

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
    {"name": "arm", "position": [0, 3.6, 0], "components": [{"class": "Rotator", "speed": 60}],
     "children": [box("sleeve", (0, 0.5, 0), (0.42, 0.6, 0.42), (0.2, 0.45, 0.85, 1), collider=False,
                      mesh="cylinder"), hand]},
    {"name": "held_cup", "position": [0, 2.65, 0],
     "components": [{"class": "BoxCollider", "size": [0.7, 1, 0.7]},
                    {"class": "RigidBody", "mass": 0.3, "freeze_position_x": True, "freeze_position_y": True,
                     "freeze_position_z": True, "freeze_rotation_x": True, "freeze_rotation_y": True,
                     "freeze_rotation_z": True},
                    {"class": "make_fall_cup"},
                    {"class": "cup_catch", "catcher": {"object": "cup_bottom"}, "above": 0.6,
                     "won": {"object": "Canvas/won"}, "lost": {"object": "Canvas/lost"}}],
     "children": cup_look(RED)},
    {"name": "sensor", "position": [0, 0.35, 0],
     "components": [{"class": "BoxCollider", "size": [0.4, 0.7, 1.2], "trigger": True},
                    {"class": "make_fall_bottom_touch", "hitz": {"object": "hit"}, "hand": {"object": "arm/hand"}}],
     "children": [box("mark", (0, -0.34, 0), (0.9, 0.02, 0.9), (0.9, 0.9, 0.95, 1), collider=False,
                      mesh="cylinder")]},
    # The player's cup bottom, dragged along the table: into the sensor, and still under the
    # hand when the cup comes down, or the cup is missed.
    {"name": "cup_bottom", "tag": "cup_bottom_touch", "position": [-2.2, 0.3, 0],
     "components": [{"class": "BoxCollider", "size": [0.9, 0.6, 0.9]},
                    {"class": "RigidBody", "mass": 0.5, "freeze_rotation_x": True, "freeze_rotation_y": True,
                     "freeze_rotation_z": True, "freeze_position_z": True},
                    {"class": "cup_drag"}],
     "children": cup_look(BLUE, 0.6, 0.9)},
    # The steady mover: a toy car crossing the back of the table.
    {"name": "toy_car", "position": [-5.5, 0.2, 1.0],
     "components": [{"class": "BoxCollider", "size": [0.7, 0.4, 0.45]},
                    {"class": "RigidBody", "mass": 0.5, "use_gravity": False, "freeze_rotation_x": True,
                     "freeze_rotation_y": True, "freeze_rotation_z": True},
                    {"class": "hit_cup_fall", "x": 50, "y": 0}],
     "children": [box("body", (0, 0, 0), (0.7, 0.25, 0.45), (0.3, 0.75, 0.4, 1), collider=False),
                  box("top", (-0.05, 0.2, 0), (0.35, 0.18, 0.4), (0.85, 0.95, 1, 1), collider=False)]},
    {"name": "hit", "active": False, "position": [0, 1.9, -0.6],
     "components": [{"class": "ParticleEffect", "count": 36, "lifetime": 0.7, "speed": 4, "size": 0.2,
                     "color": [1, 0.85, 0.2, 1], "end_color": [1, 0.4, 0.1, 0]}],
     "children": [{"name": "text", "position": [0, 0.7, 0], "components": [
         {"class": "TextLabel", "text": "LET GO!", "size": 55, "color": [0.9, 0.25, 0.15, 1]}]}]},
    {"name": fall_canvas, "components": [{"class": "Canvas"}], "children": toy_bar(
        fall_canvas, "Falling cup", "drag the cup bottom under the hand") + [
        end_panel("won", "CAUGHT!", "the cup landed in the cup bottom", True, (0, 200)),
        end_panel("lost", "MISSED", "the cup fell beside the cup bottom", False, (0, 200))]}]}
fall_scene["pause_key"] = pause_key(fall_canvas)
write_scene("falling_cup", fall_scene)
FALL_CAM = ((0, 2.4, -7), 6)  # the camera's place and its pitch down, degrees


def fall_screen(x, y, z=0):
    """Screen pixels of a world point for the falling cup's camera (60 degrees of view)."""
    (cx, cy, cz), pitch = FALL_CAM
    s, c = math.sin(math.radians(pitch)), math.cos(math.radians(pitch))
    dx, dy, dz = x - cx, y - cy, z - cz
    up, fwd = dy * c + dz * s, -dy * s + dz * c
    f = 640 / math.tan(math.radians(30))
    return 360 + f * dx / fwd, 640 + f * up / fwd


def fall_drag(to_x, hold):
    """The cup bottom pressed where it waits and dragged to `to_x` in 0.6 s, held `hold` s."""
    x0, y0 = fall_screen(-2.2, 0.3)
    lines = ["1.0 touch_down 0 %.1f %.1f   # press on the cup bottom" % (x0, y0)]
    for i in range(1, 13):
        x, y = fall_screen(-2.2 + (to_x + 2.2) * i / 12, 0.3)
        lines.append("%.2f touch_move 0 %.1f %.1f" % (1.0 + 0.05 * i, x, y))
    lines.append("%.2f touch_up 0 %.1f %.1f" % ((1.6 + hold,) + fall_screen(to_x, 0.3)))
    return lines


write_demo("falling_cup", fall_drag(0, 2.5) + ["5 quit"],
           ["Falling cup by touch: the blue cup bottom is dragged under the hand and held there; it",
            "reaches the sensor, the hand lets go and the red cup lands in it: CAUGHT!. Made by",
            "scenes/tools/make_cup_toys_scenes.py."])
write_demo("falling_cup_missed", fall_drag(1.6, 1) + ["5 quit"],
           ["Falling cup, missed: the cup bottom is dragged on past the hand, so the red cup falls on",
            "the table: MISSED. Made by scenes/tools/make_cup_toys_scenes.py."])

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
    # Where the cup stands on the green spot; let go within 0.3 of it and the round is won.
    {"name": "spot_place", "position": [1.3, 1.58, 0]},
    {"name": "cup", "position": [-1.3, 0.5, 0],
     "components": [{"class": "BoxCollider", "size": [0.8, 1, 0.8]}, {"class": "cup_drag"},
                    {"class": "cup_on_spot", "spot": {"object": "spot_place"}, "radius": 0.3,
                     "panel": {"object": "Canvas/won"}}],
     "children": cup_look(RED)},
    {"name": drag_canvas, "components": [{"class": "Canvas"}], "children": toy_bar(
        drag_canvas, "Cup drag", "drag the cup onto the green spot") + [
        end_panel("won", "ON THE SPOT!", "the cup stands on the shelf", True, (0, -330))]}]}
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
