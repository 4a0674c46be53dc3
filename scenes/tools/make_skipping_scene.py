#!/usr/bin/env python3
"""Writes scenes/19.json, the skipping rope: two turners swing a rope over a narrow platform
and the skipper jumps by itself; every landing scores, the rope turns faster at 10, 20, 30, 40
and 50, and a skipper knocked off the platform falls to the lose panel."""
from scene_kit import (RUNNER_CONTROLLER, arrow_pad, box, comp, figure_parts, label, level_panel, obj, particles,
                       ref, shape, write_scene)

PIVOT_Y = 1.15   # the rope's axle, at the turners' hands
RADIUS = 1.13    # the rope's bottom just skims the platform
HALF_WIDTH = 1.25

ROPE = [0.95, 0.25, 0.45, 1]


def skipper():
    return obj("skipper", (0, 0.47, 0), tag="Player", comps=[
        comp("CapsuleCollider", radius=0.16, height=0.9, friction=1),
        comp("RigidBody", mass=1, drag=0.2, angular_drag=5, freeze_rotation_x=True,
             freeze_rotation_y=True, freeze_rotation_z=True),
        comp("AnimationController", controller="skipper"),
        comp("p_move", m_moveSpeed=1.2, m_animator=ref("skipper", "AnimationController"),
             m_rigidBody=ref("skipper", "RigidBody")),
        comp("p_s", c={"template": "coin_effect"}, r=ref("Canvas/lost"))],
        children=figure_parts([0.2, 0.7, 0.95, 1], [0.15, 0.2, 0.45, 1], hair=[0.9, 0.6, 0.15, 1]))


def rope():
    """The rope turns about its own x axis: a bar that sweeps under the skipper, on two
    strands down from the axle. Only the bar is solid."""
    return obj("rope", (0, PIVOT_Y, 0), rot=(-15, 0, 0), comps=[
        comp("RigidBody", kinematic=True),
        comp("skipping_rotate_rope")], children=[
        shape("bar", "cylinder", (0, -RADIUS, 0), (0.06, HALF_WIDTH, 0.06), ROPE, rot=(0, 0, 90),
              extra=[comp("BoxCollider", size=[1, 2, 1])]),
        shape("strand_l", "cylinder", (-HALF_WIDTH, -RADIUS / 2, 0), (0.05, RADIUS / 2, 0.05), ROPE),
        shape("strand_r", "cylinder", (HALF_WIDTH, -RADIUS / 2, 0), (0.05, RADIUS / 2, 0.05), ROPE),
        shape("handle_l", "cylinder", (-HALF_WIDTH - 0.06, 0, 0), (0.07, 0.1, 0.07), [0.3, 0.2, 0.1, 1],
              rot=(0, 0, 90)),
        shape("handle_r", "cylinder", (HALF_WIDTH + 0.06, 0, 0), (0.07, 0.1, 0.07), [0.3, 0.2, 0.1, 1],
              rot=(0, 0, 90))])


def turner(name, x, shirt):
    """A friend at the rope's end, arm raised to the axle."""
    side = 1 if x > 0 else -1
    return obj(name, (x, 0.47 + 0.1, 0), rot=(0, -90 * side, 0), scale=(1.2, 1.2, 1.2),
               children=figure_parts(shirt, [0.3, 0.3, 0.35, 1], hair=[0.2, 0.12, 0.05, 1]) + [
                   shape("reach", "box", (0, 0.42, 0.15), (0.06, 0.06, 0.32), shirt)])


def coins():
    out = []
    for i, (x, y) in enumerate(((0, 1.55), (-0.6, 1.35), (0.6, 1.35))):
        out.append(obj("coin_%d" % (i + 1), (x, y, 0), tag="coinzzzz", comps=[
            comp("SphereCollider", radius=0.14, trigger=True), comp("Rotator", speed=150)],
            children=[shape("disc", "cylinder", (0, 0, 0), (0.2, 0.025, 0.2), [1, 0.8, 0.1, 1],
                            rot=(90, 0, 0)),
                      shape("face", "cylinder", (0, 0, 0), (0.13, 0.03, 0.13), [1, 0.93, 0.5, 1],
                            rot=(90, 0, 0))]))
    return out


def scenery():
    out = [
        box("platform", (0, -0.25, 0), (2.6, 0.5, 1.0), [0.95, 0.75, 0.45, 1], collider="solid",
            tag="ground"),
        box("platform_edge", (0, -0.52, 0), (2.7, 0.06, 1.1), [0.7, 0.45, 0.25, 1]),
        # Ledges the turners stand on, far below the pillar top of the skipper.
        box("ledge_l", (-1.9, -0.25, 0), (0.8, 0.5, 0.8), [0.5, 0.55, 0.65, 1], collider="solid"),
        box("ledge_r", (1.9, -0.25, 0), (0.8, 0.5, 0.8), [0.5, 0.55, 0.65, 1], collider="solid"),
        box("pillar", (0, -6, 0), (0.8, 11, 0.6), [0.6, 0.5, 0.4, 1]),
        box("sea", (0, -10, 0), (60, 0.2, 60), [0.2, 0.45, 0.8, 1]),
    ]
    for i in range(6):
        out.append(obj("cloud_%d" % (i + 1), (-6 + i * 2.6, 3 + (i % 3) * 0.8, 6 + (i % 2) * 3),
                       children=[shape("puff_a", "sphere", (0, 0, 0), (1.2, 0.6, 0.6), [1, 1, 1, 1]),
                                 shape("puff_b", "sphere", (0.5, 0.2, 0), (0.8, 0.6, 0.6), [1, 1, 1, 1])]))
    return out


def canvas():
    return obj("Canvas", comps=[comp("Canvas")], children=[
        label("title", "Skip the rope!", 44, (0, 580), (660, 70), (0.1, 0.15, 0.35, 1)),
        label("hint", "the skipper jumps by itself: steer to stay on", 24, (0, 530), (680, 50),
              (0.1, 0.15, 0.35, 1)),
        obj("score", comps=[comp("LayoutRect", anchored_position=[0, 420], size=[300, 140],
                                 anchor_min=[0.5, 0.5], anchor_max=[0.5, 0.5]),
                            comp("TextLabel", text="-1", size=110, color=[1, 1, 1, 1]),
                            comp("scorescript")]),
        *arrow_pad("pad", 360, 190),
        level_panel("lost", "Canvas/lost", "KNOCKED OFF!", (0.5, 0.05, 0.05, 1),
                    "helix_stack_next_level", "restart_skipping", (1, 0.8, 0.75, 0.95)),
    ])


def main():
    objects = [
        obj("Main Camera", (3.6, 2.1, -4.6), rot=(12, -38, 0), tag="MainCamera", comps=[
            comp("Camera", field_of_view=55, background=[0.55, 0.8, 0.98, 1])]),
    ]
    objects += scenery()
    objects.append(turner("turner_l", -1.9, [0.95, 0.55, 0.2, 1]))
    objects.append(turner("turner_r", 1.9, [0.4, 0.8, 0.35, 1]))
    objects.append(rope())
    objects += coins()
    objects.append(skipper())
    objects.append(canvas())
    write_scene("19.json", {
        "controllers": {"skipper": RUNNER_CONTROLLER},
        "templates": {"coin_effect": particles("coin_effect", [1, 0.85, 0.2, 1], count=10)},
        "objects": objects})


if __name__ == "__main__":
    main()
