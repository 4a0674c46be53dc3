#!/usr/bin/env python3
"""Writes scenes/stretch.json, the stretch puzzle seen from the side: swipe the blue cube along
the floor; Z sends its glove flying up to the orange cube on the ledge, the glove sticks to the
ledge and the orange cube takes over the swipes. Red bars spin in the way."""
from scene_kit import box, comp, key_pad, label, level_panel, obj, ref, shape, write_scene

FROZEN_PLANE = {"freeze_position_z": True, "freeze_rotation_x": True, "freeze_rotation_y": True,
                "freeze_rotation_z": True}
STONE = [0.55, 0.5, 0.62, 1]


def wall(name, pos, size, color=STONE):
    return box(name, pos, size, color, collider="solid", tag="wall")


def cube(name, pos, color, cls, enabled=True, joint_to=None, anchor=(0, 0, 0), mass=2):
    c = comp(cls, rb=ref(name, "RigidBody"), speed=8)
    if not enabled:
        c["enabled"] = False
    joint = comp("BallJoint", anchor=list(anchor), swing_limit=70, twist_limit=30)
    if joint_to:
        joint["connected_body"] = ref(joint_to, "RigidBody")
    return box(name, pos, (1, 1, 1), color, collider="solid", extra=[
        comp("RigidBody", mass=mass, **FROZEN_PLANE), joint, c],
        children=[shape("eye_l", "sphere", (-0.2, 0.15, -0.51), (0.16, 0.16, 0.05), [1, 1, 1, 1]),
                  shape("eye_r", "sphere", (0.2, 0.15, -0.51), (0.16, 0.16, 0.05), [1, 1, 1, 1])])


def main():
    objects = [
        obj("Main Camera", (0, 3.0, -19), rot=(2, 0, 0), tag="MainCamera", comps=[
            comp("Camera", field_of_view=55, background=[0.85, 0.93, 1, 1])]),
        wall("floor", (0, -0.5, 0), (14, 1, 2), [0.4, 0.7, 0.4, 1]),
        wall("left_wall", (-6.5, 3, 0), (1, 7, 2)),
        wall("right_wall", (6.5, 3, 0), (1, 7, 2)),
        wall("step", (3.5, 0.5, 0), (1, 1, 2)),
        wall("ledge", (2.5, 4.5, 0), (3, 0.6, 2), [0.7, 0.55, 0.4, 1]),
        cube("cube_1", (-4.5, 0.5, 0), [0.2, 0.5, 1, 1], "stretch_cube", joint_to="hand",
             anchor=(0, 1.1, 0), mass=0.2),
        cube("cube_2", (2.5, 5.3, 0), [1, 0.55, 0.15, 1], "stretch_cube_2", enabled=False),
        obj("hand", (-4.5, 1.6, 0), tag="Player", comps=[
            comp("SphereCollider", radius=0.5),
            comp("RigidBody", mass=3, **FROZEN_PLANE),
            comp("stretch_hand", cube=ref("cube_2"), move=4)], scale=(0.6, 0.6, 0.6),
            children=[shape("palm", "sphere", (0, 0, 0), (1, 1, 1), [1, 0.85, 0.7, 1]),
                      shape("thumb", "capsule", (0.45, 0.2, 0), (0.3, 0.5, 0.3), [1, 0.85, 0.7, 1],
                            rot=(0, 0, -40)),
                      shape("cuff", "cylinder", (0, -0.55, 0), (0.8, 0.15, 0.8), [0.2, 0.5, 1, 1])]),
        # The glove sticks where it meets the ledge: that ends the level.
        obj("ledge_zone", (2.5, 4.5, 0), comps=[
            comp("BoxCollider", size=[3.4, 1.1, 2], trigger=True),
            comp("obs_end", p=ref("Canvas/won_message"), l=ref("Canvas/won"))]),
    ]
    for i, (x, y, speed) in enumerate([(-1.5, 3.2, 90), (5.2, 3.0, -120)]):
        objects.append(box("red_bar_%d" % (i + 1), (x, y, 0), (1.6, 0.2, 0.4), [0.9, 0.12, 0.12, 1],
                           collider="solid", extra=[comp("stretch_red_obstacle", speed=speed)]))
    won = level_panel("won", "Canvas/won", "STUCK!", (1, 0.85, 0.25, 1), "helix_stack_next_level",
                      "restart_quake_level", (0.12, 0.18, 0.35, 0.92))
    won["components"][0]["anchored_position"] = [0, -230]
    message = obj("won_message", active=False, comps=[
        comp("LayoutRect", anchored_position=[0, -30], size=[560, 90], anchor_min=[0.5, 0.5],
             anchor_max=[0.5, 0.5]),
        comp("Image", color=[1, 0.55, 0.15, 0.95])],
        children=[label("label", "The glove holds!", 48, rsize=(540, 80))])
    objects.append(obj("Canvas", comps=[comp("Canvas")], children=[
        label("title", "Swipe to slide, STRETCH to throw the glove", 30, (0, 590), (700, 60),
              (0.1, 0.15, 0.35, 1)),
        key_pad("stretch", 560, 150, (220, 120), "Z", "STRETCH", color=(0.2, 0.5, 1, 0.75)),
        message, won]))
    write_scene("stretch.json", {"objects": objects})


if __name__ == "__main__":
    main()
