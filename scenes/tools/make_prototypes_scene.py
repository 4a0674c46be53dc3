#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes scenes/prototypes.json and its demo: the small physics prototypes side by side under
one front-on orthographic camera. A bee flaps over its ledge (tap, or Left Ctrl) and leaves a
trail of dots, a zorb ball rolls down its slope steered by the arrows, its distance on the kick
meter, and shows a snapshot past the finish, a ball on the sling shelf is dragged and flung, a ball is pushed back to its line,
a fire wall follows a dragging finger, a mixer sprays balls that vanish after 10 s, a spinner
runs with SPIN and STOP, a man walks, a pole rises, and little drone cameras follow the bee, the
zorb and the sling ball.

    python3 scenes/tools/make_prototypes_scene.py
"""
import os

from humanoid_clips import clips, state
from scene_kit import (BLACK, SKIN, box, button, comp, figure_parts, label, obj, rect, ref, shape,
                       write_scene, arrow_pad)

YELLOW = (1, 0.82, 0.15, 1)
STRIPE = (0.12, 0.1, 0.08, 1)
GRASS = (0.35, 0.7, 0.35, 1)
WOOD = (0.6, 0.42, 0.25, 1)
RAIL = (0.6, 0.42, 0.25, 0.45)
STEEL = (0.55, 0.6, 0.68, 1)
ORANGE = (0.98, 0.55, 0.15, 1)
RED = (0.9, 0.22, 0.2, 1)
BLUE = (0.25, 0.5, 0.95, 1)
CANVAS = "Canvas"
ORTHO = 10  # half the visible height in world units; the view is 11.25 units wide
PX = 1280 / (2 * ORTHO)  # pixels a world unit


def screen(x, y):
    return 360 + x * PX, 640 + y * PX


def drone(name, pos, cls, **fields):
    """A little follower camera: a body, a lens and two rotors."""
    return obj(name, pos, [comp(cls, **fields)], children=[
        shape("body", "box", (0, 0, 0), (0.5, 0.22, 0.35), (0.2, 0.22, 0.28, 1)),
        shape("lens", "cylinder", (0, 0, -0.2), (0.16, 0.06, 0.16), (0.1, 0.6, 0.95, 1), rot=(90, 0, 0)),
        shape("rotor_l", "cylinder", (-0.3, 0.14, 0), (0.3, 0.02, 0.3), (0.85, 0.85, 0.9, 1)),
        shape("rotor_r", "cylinder", (0.3, 0.14, 0), (0.3, 0.02, 0.3), (0.85, 0.85, 0.9, 1))])


def bee():
    return obj("bee", (-3.6, 6.2, 0), [
        comp("SphereCollider", radius=0.35),
        comp("RigidBody", mass=0.2, freeze_rotation_x=True, freeze_rotation_y=True, freeze_rotation_z=True),
        comp("bee_script"), comp("trajectory", t={"template": "trail_dot"}),
        comp("bee_ledge_loop", from_z=-8, to_z=76)], children=[
        shape("body", "sphere", (0, 0, 0), (0.7, 0.6, 0.8), YELLOW),
        shape("stripe", "sphere", (0, 0, 0.05), (0.72, 0.62, 0.2), STRIPE),
        shape("wing_l", "sphere", (-0.3, 0.38, 0), (0.45, 0.12, 0.3), (0.9, 0.95, 1, 0.8), rot=(0, 0, 25)),
        shape("wing_r", "sphere", (0.3, 0.38, 0), (0.45, 0.12, 0.3), (0.9, 0.95, 1, 0.8), rot=(0, 0, -25)),
        shape("eye_l", "sphere", (-0.14, 0.1, -0.32), (0.12, 0.12, 0.08), BLACK),
        shape("eye_r", "sphere", (0.14, 0.1, -0.32), (0.12, 0.12, 0.08), BLACK)])


def zorb():
    return obj("zorb", (-2.3, 4.6, 0), [
        comp("SphereCollider", radius=0.6), comp("RigidBody", mass=1, angular_drag=0.5),
        comp("zorb_ball", speed=6, finish_line=ref("zorb_finish"), snapshot_ui=ref(CANVAS + "/snapshot"),
             end_wall=ref("zorb_end_wall"))], children=[
        shape("shell", "sphere", (0, 0, 0), (1.2, 1.2, 1.2), (0.55, 0.85, 1, 0.45)),
        shape("rider", "sphere", (0, -0.1, 0), (0.45, 0.45, 0.45), ORANGE),
        shape("band", "cylinder", (0, 0, 0), (1.22, 0.04, 1.22), (1, 1, 1, 0.7))])


SLING_LAYER = 12  # drawn by the top camera alone
LANE_Z = (-1.2, 0.25)  # the sling lane's depths: in the view's free band between the toys
LANE_MID, LANE_DEPTH = (LANE_Z[0] + LANE_Z[1]) / 2, LANE_Z[1] - LANE_Z[0]
RAIL_DARK = (0.4, 0.26, 0.14, 1)


def on_layer(o, layer=SLING_LAYER):
    """`o` and everything under it on `layer`."""
    o["layer"] = layer
    for c in o.get("children", []):
        on_layer(c, layer)
    return o


SLOPE = 6  # degrees: a positive x pitch turns the slope's +z end downwards
SLOPE_LEN = 34
templates = {
    "trail_dot": obj("trail_dot", comps=[comp("MeshRenderer", mesh="sphere", color=[1, 0.9, 0.4, 0.8]),
                                         comp("des_trajectory")], scale=(0.12, 0.12, 0.12), tag="trail"),
    "spray": obj("spray", comps=[comp("MeshRenderer", mesh="sphere", color=[0.4, 0.75, 1, 0.9]),
                                 comp("des_trajectory")], scale=(0.14, 0.14, 0.14), tag="spray"),
}
man_paths = {"torso": "look/body", "left_arm": "look/arm_l", "right_arm": "look/arm_r",
             "left_leg": "look/leg_l", "right_leg": "look/leg_r", "head": "look/head"}
controllers = {"walker": {
    "parameters": {"walk": "bool"}, "clips": clips(["idle", "walk"], man_paths),
    "layers": [{"name": "Base Layer", "default": "Idle", "states": [state("idle"), state("walk")],
                "transitions": [{"from": "Idle", "to": "Walk", "when": ["walk"], "duration": 0.2}]}]}}

objects = [
    obj("Main Camera", (0, 0, -12), [comp("Camera", orthographic=True, orthographic_size=ORTHO,
                                         background=[0.86, 0.92, 0.98, 1],
                                         culling_mask=-1 & ~(1 << SLING_LAYER))], tag="MainCamera"),
    # The sling lane seen from straight above, drawn over the front view at the same scale:
    # world (x, z) shows where the front camera shows world (x, y), which is where the sling
    # puts its ball for a press (at the press's x, at a depth of the press's height).
    obj("sling_view", (0, 20, 0), [comp("Camera", orthographic=True, orthographic_size=ORTHO, depth=1,
                                        clear_color=False, culling_mask=1 << SLING_LAYER)], rot=(90, 0, 0)),
    # Bee: a ledge running away along z, the bee hopping along it.
    box("bee_ledge", (-3.6, 5.2, 35), (2.4, 0.4, 90), GRASS, collider="solid"),
    bee(),  # sent back to the ledge's start before its far end (bee_ledge_loop)
    drone("bee_drone", (-1.8, 7, 0), "cam_wizard", a=ref("bee")),
    drone("bee_tail_drone", (-5.1, 7.6, 0), "yo_cam", car=ref("bee")),
    # Zorb: a slope down along z, a finish line and an end wall.
    box("zorb_slope", (-2.3, 4.6 - 0.75 - (SLOPE_LEN / 2 - 1) * 0.1051, SLOPE_LEN / 2 - 1), (3.4, 0.3, SLOPE_LEN),
        (0.95, 0.78, 0.45, 0.35), rot=(SLOPE, 0, 0), collider="solid"),
    box("zorb_rail_l", (-4.05, 4.2 - (SLOPE_LEN / 2 - 1) * 0.1051, SLOPE_LEN / 2 - 1), (0.15, 0.9, SLOPE_LEN),
        RAIL, rot=(SLOPE, 0, 0), collider="solid"),
    box("zorb_rail_r", (-0.55, 4.2 - (SLOPE_LEN / 2 - 1) * 0.1051, SLOPE_LEN / 2 - 1), (0.15, 0.9, SLOPE_LEN),
        RAIL, rot=(SLOPE, 0, 0), collider="solid"),
    obj("zorb_finish", (-2.3, 2.3, 22), [comp("p1", player_ball=ref("zorb"), dist_ball=1.5)], children=[
        shape("flag_pole", "cylinder", (1.7, 0.6, 0), (0.08, 1.2, 0.08), STEEL),
        shape("flag", "box", (1.95, 1.4, 0), (0.5, 0.35, 0.04), RED)]),
    box("zorb_end_wall", (-2.3, 2, SLOPE_LEN - 1.5), (3.4, 2, 0.3), WOOD, collider="solid"),
    zorb(),
    drone("zorb_drone", (-2.3, 7.7, 0), "anaconda_cam", car=ref("zorb")),
    # Mixer with a sprayer at its tip; a spinner with a glove stuck to its hand.
    obj("mixer", (3.4, 6.6, 0), [comp("mixer_script")], children=[
        shape("hub", "cylinder", (0, 0, 0), (0.5, 0.2, 0.5), STEEL, rot=(90, 0, 0)),
        shape("arm", "box", (0.9, 0, 0), (1.8, 0.2, 0.2), (0.35, 0.38, 0.45, 1)),
        obj("nozzle", (1.8, 0, 0), [comp("pressure_main", ball={"template": "spray"})], children=[
            shape("tip", "sphere", (0, 0, 0), (0.3, 0.3, 0.3), BLUE)])]),
    obj("spinner", (3.4, 2.6, 0), [comp("rotation", zRotation=2)], children=[
        shape("disc", "cylinder", (0, 0, 0), (1.8, 0.1, 1.8), (0.95, 0.85, 0.3, 1), rot=(90, 0, 0)),
        shape("spoke", "box", (0, 0, -0.08), (1.8, 0.12, 0.05), ORANGE),
        obj("hand", (0.8, 0, -0.1))]),
    obj("glove", (3.4, 2.6, -0.2), [comp("move_char_hand", hand=ref("spinner/hand"))], children=[
        shape("palm", "sphere", (0, 0, 0), (0.35, 0.3, 0.2), RED)]),
    # Sling lane: a shelf in the free band of the view (depths LANE_Z), seen by the top camera
    # only; a press that begins on it drags the ball (sling_gate), a release flings it, and
    # rails keep it on the shelf.
    on_layer(box("sling_shelf", (0, 0.2, LANE_MID), (11.2, 0.4, LANE_DEPTH), WOOD, collider="solid")),
    *[on_layer(box(n, p, sc, RAIL_DARK, collider="solid")) for n, p, sc in (
        ("sling_front", (0, 0.8, LANE_Z[0] - 0.1), (11.4, 0.8, 0.2)),
        ("sling_back", (0, 0.8, LANE_Z[1] + 0.1), (11.4, 0.8, 0.2)),
        ("sling_left", (-5.6, 0.8, LANE_MID), (0.2, 0.8, LANE_DEPTH + 0.4)),
        ("sling_right", (5.6, 0.8, LANE_MID), (0.2, 0.8, LANE_DEPTH + 0.4)))],
    on_layer(obj("sling_ball", (-3.5, 0.715662, LANE_MID), [
        comp("SphereCollider", radius=0.3), comp("RigidBody", mass=0.3, continuous=True),
        comp("sling_gate", sling=ref("sling_ball", "drag_boom"), min=[-5.5, LANE_Z[0]], max=[5.5, LANE_Z[1]]),
        comp("drag_boom", forcefactor=2.5)], children=[
        shape("look", "sphere", (0, 0, 0), (0.6, 0.6, 0.6), RED),
        shape("shine", "sphere", (-0.1, 0.12, 0.2), (0.18, 0.18, 0.1), (1, 1, 1, 0.8))])),
    drone("sling_drone", (0, 3.9, 0), "zone_game_cam", p=ref("sling_ball")),
    # Pushed-back ball on its track, and the touch-dragged fire wall.
    box("boom_track", (0.7, -3.2, 2), (5, 0.3, 6), STEEL),
    shape("boom_line", "box", (0.7, -2.4, 0.5), (0.05, 1.4, 0.05), RED),
    obj("boom", (-0.5, -2.6, 2), [
        comp("SphereCollider", radius=0.3),
        comp("RigidBody", mass=0.1, use_gravity=False, freeze_position_y=True),
        comp("boom_script", x_speed=0.6, z_speed=0.5)], children=[
        shape("look", "sphere", (0, 0, 0), (0.6, 0.6, 0.6), BLUE)]),
    obj("fire_wall", (-4.2, -2.6, 0), [comp("fire_walls_touch_move")], children=[
        shape("bricks", "box", (0, 0, 0), (0.5, 1.6, 0.5), (0.7, 0.2, 0.12, 1)),
        shape("flame", "sphere", (0, 1.0, 0), (0.5, 0.6, 0.5), ORANGE),
        shape("flame_core", "sphere", (0, 0.95, -0.1), (0.3, 0.35, 0.3), YELLOW)]),
    obj("spin_drone", (4.4, -2.4, 0), [comp("rotatecamera")], children=[
        shape("body", "box", (0, 0, 0), (0.6, 0.3, 0.4), (0.2, 0.22, 0.28, 1)),
        shape("lens", "cylinder", (0, 0, -0.25), (0.2, 0.08, 0.2), (0.1, 0.6, 0.95, 1), rot=(90, 0, 0))]),
    # The walking man, the rising pole, and the pieces that wait for the draw-football field.
    box("street", (0, -5.8, 2), (12, 0.4, 6), (0.45, 0.45, 0.5, 1)),
    obj("man", (-4.6, -5.6, 1), [comp("AnimationController", controller="walker"), comp("man_walk", speed=0.35),
                                 comp("among_player"), comp("skybridge_player")], rot=(0, 90, 0), children=[
        obj("look", (0, 0.55, 0), scale=(1.3, 1.3, 1.3), children=figure_parts(BLUE, (0.2, 0.2, 0.3, 1)))]),
    obj("pole", (4.3, -5.6, 1), [comp("pole_forward", s=0.12)], children=[
        shape("stick", "cylinder", (0, 0.8, 0), (0.25, 0.8, 0.25), (0.95, 0.95, 0.95, 1)),
        shape("cap", "sphere", (0, 1.65, 0), (0.4, 0.4, 0.4), RED)]),
    obj("field_piece", (2.6, -5.0, 1), [comp("set1_enemy")], children=[
        shape("look", "capsule", (0, 0, 0), (0.35, 0.5, 0.35), (0.55, 0.2, 0.6, 1))]),
    obj("checks", (-5, -9, 1), [comp("p2"), comp("p3"), comp("p4"), comp("drag_yo")]),
    obj(CANVAS, comps=[comp("Canvas")], children=[
        label("title", "PROTOTYPES", 40, (0, 600), (600, 60), (0.15, 0.15, 0.25, 1)),
        label("hint", "tap: bee flaps - arrows: zorb - drag the red ball along its lane", 22, (0, 560), (700, 40),
              (0.25, 0.25, 0.35, 1)),
        obj("shuttle", comps=[rect((200, 110), (60, 30), (0, 0)),
                                       comp("Image", color=[0.95, 0.5, 0.2, 1], sprite="rounded"),
                                       comp("h_m", speed=60)]),
        # The kick game's distance meter, which the zorb writes every frame.
        obj("zorb_meter", comps=[rect((-160, 300), (300, 60)),
                                 comp("TextLabel", text="0m", size=40, color=[0.15, 0.3, 0.6, 1]),
                                 comp("kick_meters")]),
        obj("snapshot", active=False, comps=[rect((-160, 200), (300, 80)),
                                             comp("Image", color=[1, 1, 1, 0.92], sprite="rounded")],
            children=[label("text", "SNAPSHOT!", 44, rsize=(290, 76), color=(0.9, 0.3, 0.2, 1))]),
        obj("spin_on", comps=[rect((455, 170), (120, 70), (0, 0)), comp("Image", color=[0.2, 0.7, 0.35, 1],
                                                                        sprite="rounded"),
                              comp("Button", on_click=[{"target": ref("spinner", "rotation"),
                                                        "operation": "clickOn"}])],
            children=[label("label", "SPIN", 30, rsize=(110, 60))]),
        obj("spin_off", comps=[rect((595, 170), (120, 70), (0, 0)), comp("Image", color=[0.9, 0.35, 0.2, 1],
                                                                         sprite="rounded"),
                               comp("Button", on_click=[{"target": ref("spinner", "rotation"),
                                                         "operation": "clickOff"}])],
            children=[label("label", "STOP", 30, rsize=(110, 60))]),
        button("next", (-200, -600), (150, 60), (0.2, 0.75, 0.35, 1), "NEXT", "helix_stack_next_level",
               CANVAS + "/next", "yoyo", text_size=26),
        button("restart", (200, -600), (150, 60), (0.95, 0.5, 0.2, 1), "AGAIN", "restart_quake_level",
               CANVAS + "/restart", "selectscene", text_size=26),
    ] + arrow_pad("zorb_pad", 130, 190, gap=60, size=(80, 80), vertical=False)),
]
write_scene("prototypes.json", {"templates": templates, "controllers": controllers, "objects": objects})

bx, by = screen(-3.5, LANE_MID)
demo = [
    "# Prototypes, by touch: taps flap the bee, the zorb's on-screen arrows steer it down its",
    "# slope past the finish (snapshot), the red ball is dragged along its lane and flung, a",
    "# finger drags the fire wall, SPIN doubles the spinner and STOP stops it; the trail dots and",
    "# the sprayed balls vanish 10 s after they appear. Made by scenes/tools/make_prototypes_scene.py.",
]
for i in range(6):
    t = 0.4 + 0.75 * i
    demo += ["%.2f touch_down 2 600 1000   # flap" % t, "%.2f touch_up 2 600 1000" % (t + 0.05)]
demo += ["0.5 touch_down 1 70 190    # steer the zorb", "1.2 touch_up 1 70 190",
         "1.5 touch_down 1 190 190", "2.1 touch_up 1 190 190"]
demo.append("4.2 pointer_down %.1f %.1f   # grab the red ball" % (bx, by))
for i in range(1, 9):
    demo.append("%.2f pointer_move %.1f %.1f" % ((4.2 + 0.05 * i,) + screen(-3.5 + 0.5 * i, LANE_MID + 0.05 * i)))
demo.append("4.7 pointer_up %.1f %.1f   # let go: flung by the drag" % screen(0.5, LANE_MID + 0.4))
wx, wy = screen(-4.2, -2.6)
demo.append("5.5 touch_down 0 %.1f %.1f   # a finger on the fire wall" % (wx, wy))
for i in range(1, 11):
    demo.append("%.2f touch_move 0 %.1f %.1f" % (5.5 + 0.05 * i, wx + 12 * i, wy))
demo.append("6.1 touch_up 0 %.1f %.1f" % (wx + 120, wy))
demo += ["7.0 click " + CANVAS + "/spin_on   # a second repeating call: twice as fast",
         "9.0 click " + CANVAS + "/spin_off  # stops both",
         "15 quit"]
here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(here, "..", "demos", "prototypes.txt"), "w") as f:
    f.write("\n".join(demo) + "\n")
