#!/usr/bin/env python3
"""Writes scenes/stretch.json, the stretch puzzle seen from the side, in a closed room: swipe
the blue cube along the floor under the ledge, STRETCH (Z) throws its glove up at the orange
cube on the ledge; where the glove meets the ledge's yellow underside (the one "wall") it
sticks, and
the orange cube, tied to the glove, takes over the swipes: slide it off the ledge and down
into the goal on the left. The arm is drawn between the glove and its cube; red bars spin
overhead; RESTART sets the puzzle up again."""
from scene_kit import (box, button, comp, key_pad, label, level_panel, obj, ref, shape,
                       write_scene)

FROZEN_PLANE = {"freeze_position_z": True, "freeze_rotation_x": True, "freeze_rotation_y": True,
                "freeze_rotation_z": True}
STONE = [0.55, 0.5, 0.62, 1]
# The room's inner faces: x -4.5..4.5, y 0..8.5, all in view.
LEDGE_X0, LEDGE_BOTTOM = 1.5, 2.0
GLOVE_LAYER, FLOOR_LAYER = 9, 10


def solid(name, pos, size, color=STONE, tag=None, layer=None):
    o = box(name, pos, size, color, collider="solid", tag=tag)
    if layer is not None:
        o["components"][1]["layer"] = layer
    return o


def cube(name, pos, color, cls, enabled=True, joint_to=None, anchor=(0, 0, 0), mass=2, tag=None):
    c = comp(cls, rb=ref(name, "RigidBody"), speed=8)
    if not enabled:
        c["enabled"] = False
    joint = comp("BallJoint", anchor=list(anchor), swing_limit=70, twist_limit=30)
    if joint_to:
        joint["connected_body"] = ref(joint_to, "RigidBody")
    return box(name, pos, (1, 1, 1), color, collider="solid", tag=tag, extra=[
        comp("RigidBody", mass=mass, **FROZEN_PLANE), joint, c],
        children=[shape("eye_l", "sphere", (-0.2, 0.15, -0.51), (0.16, 0.16, 0.05), [1, 1, 1, 1]),
                  shape("eye_r", "sphere", (0.2, 0.15, -0.51), (0.16, 0.16, 0.05), [1, 1, 1, 1])])


def main():
    ledge_w = 4.5 - LEDGE_X0
    objects = [
        obj("Main Camera", (0, 4.0, -17), rot=(0, 0, 0), tag="MainCamera", comps=[
            comp("Camera", field_of_view=55, background=[0.85, 0.93, 1, 1])]),
        # Only the ledge is a "wall" the glove sticks to; the room's sides let it bump.
        # The glove passes through the floor (its own layer): a cube that lands is not
        # propped up on its rigid arm.
        solid("floor", (0, -0.5, 0), (10, 1, 2), [0.4, 0.7, 0.4, 1], layer=FLOOR_LAYER),
        solid("ceiling", (0, 9, 0), (10, 1, 2)),
        solid("left_wall", (-5, 4, 0), (1, 10, 2)),
        solid("right_wall", (5, 4, 0), (1, 10, 2)),
        solid("ledge", (LEDGE_X0 + ledge_w / 2, LEDGE_BOTTOM + 0.25, 0), (ledge_w, 0.4, 2),
              [0.7, 0.55, 0.4, 1]),
        # The ledge's sticky underside, the only "wall": the glove reaches it from below,
        # where its cube hangs just over the floor, and never from the side.
        solid("underside", (LEDGE_X0 + ledge_w / 2, LEDGE_BOTTOM + 0.025, 0), (ledge_w, 0.05, 2),
              [0.95, 0.85, 0.3, 1], tag="wall"),
        # The blue cube's glove hangs 1.1 above it and clears the ledge's underside by 0.1.
        cube("cube_1", (-1.5, 0.5, 0), [0.2, 0.5, 1, 1], "stretch_cube", joint_to="hand",
             anchor=(0, 1.1, 0), mass=0.2),
        cube("cube_2", (LEDGE_X0 + 0.8, LEDGE_BOTTOM + 0.95, 0), [1, 0.55, 0.15, 1],
             "stretch_cube_2", enabled=False, anchor=(0, -1.1, 0), tag="Player"),
        obj("hand", (-1.5, 1.6, 0), comps=[
            comp("SphereCollider", radius=0.5, layer=GLOVE_LAYER),
            comp("RigidBody", mass=3, **FROZEN_PLANE),
            comp("stretch_hand", cube=ref("cube_2"), move=4)], scale=(0.6, 0.6, 0.6),
            children=[shape("palm", "sphere", (0, 0, 0), (1, 1, 1), [1, 0.85, 0.7, 1]),
                      shape("thumb", "capsule", (0.45, 0.2, 0), (0.3, 0.5, 0.3), [1, 0.85, 0.7, 1],
                            rot=(0, 0, -40)),
                      shape("cuff", "cylinder", (0, -0.55, 0), (0.8, 0.15, 0.8), [0.2, 0.5, 1, 1])]),
        obj("arm", comps=[comp("LineRenderer", width=0.18, color=[1, 0.85, 0.7, 1]),
                          comp("stretch_arm", hand=ref("hand", "RigidBody"),
                               cubes=[ref("cube_1"), ref("cube_2")])]),
        # The goal in the far left corner: the orange cube landing in it ends the puzzle.
        box("goal_pad", (-3.75, 0.02, 0), (1.5, 0.04, 1.6), [0.2, 0.85, 0.3, 1]),
        obj("goal", (-3.75, 0.8, 0), comps=[
            comp("BoxCollider", size=[1.5, 1.6, 2], trigger=True),
            comp("obs_end", p=ref("Canvas/won_message"), l=ref("Canvas/won"))]),
    ]
    for i, (x, y, speed) in enumerate([(-2.5, 6.5, 90), (2.5, 6.8, -120)]):
        objects.append(box("red_bar_%d" % (i + 1), (x, y, 0), (1.6, 0.2, 0.4), [0.9, 0.12, 0.12, 1],
                           collider="solid", extra=[comp("stretch_red_obstacle", speed=speed)]))
    won = level_panel("won", "Canvas/won", "SOLVED!", (1, 0.85, 0.25, 1), "helix_stack_next_level",
                      "restart_quake_level", (0.12, 0.18, 0.35, 0.92))
    won["components"][0]["anchored_position"] = [0, -230]
    message = obj("won_message", active=False, comps=[
        comp("LayoutRect", anchored_position=[0, -30], size=[560, 90], anchor_min=[0.5, 0.5],
             anchor_max=[0.5, 0.5]),
        comp("Image", color=[1, 0.55, 0.15, 0.95])],
        children=[label("label", "In the goal!", 48, rsize=(540, 80))])
    restart = button("restart", (-250, -560), (180, 80), (0.95, 0.5, 0.2, 0.9), "RESTART",
                     "restart_quake_level", "Canvas/restart", "selectscene", text_size=28)
    objects.append(obj("Canvas", comps=[comp("Canvas")], children=[
        label("title", "Swipe to slide, STRETCH to throw the glove", 30, (0, 590), (700, 60),
              (0.1, 0.15, 0.35, 1)),
        label("hint", "stick the glove under the ledge; bring the orange cube to the goal", 22,
              (0, 545), (700, 50), (0.1, 0.15, 0.35, 1)),
        key_pad("stretch", 560, 150, (220, 120), "Z", "STRETCH", color=(0.2, 0.5, 1, 0.75)),
        restart, message, won]))
    write_scene("stretch.json", {"physics": {"ignore_layers": [[GLOVE_LAYER, FLOOR_LAYER]]},
                                 "objects": objects})


if __name__ == "__main__":
    main()
