#!/usr/bin/env python3
"""Writes the stack shooter variants of the ceiling surfer: scenes/wall_shoot.json, where the
rider's blaster fires while two or more crates are stacked, clearing the crystal pillars in its
way (each leaves a rising points label), and hurdles take the bottom crates; and
scenes/crossy_stack.json, where guards slide across the lane and knock crates off unless the
board waits (hold WAIT, or Space) for them to pass."""
from make_surfer_scene import (BARS, BOARD, CONTROLLERS, END_Z, FROZEN, LANE, RED, box, camera,
                               canvas, comp, crate, end_zone, figure_look, hold_pad,
                               ignored_pairs, kicker, lane, obj, ref, shape, surfer, write_scene)

CRATES = 8

PILLARS, BULLETS, HURDLES = 15, 16, 17
CRYSTAL = [0.55, 0.3, 0.95, 1]


def blaster():
    """The shooter in the rider's hands: bullets leave its muzzle along +z."""
    return obj("blaster", (0.12, 0.55, 0.25), comps=[
        comp("stack_shooter_bullets", bullets_prefab={"template": "bullet"})],
        children=[shape("barrel", "box", (0, 0.1, 0), (0.08, 0.08, 0.4), [0.15, 0.15, 0.2, 1]),
                  shape("grip", "box", (0, 0.02, -0.1), (0.06, 0.14, 0.08), [0.3, 0.3, 0.35, 1])])


def templates():
    bullet = obj("bullet", scale=(0.12, 0.12, 0.12), comps=[
        comp("MeshRenderer", mesh="sphere", color=[1, 0.9, 0.2, 1]),
        comp("SphereCollider", radius=0.5),
        comp("RigidBody", use_gravity=False, **FROZEN),
        comp("stack_shooter_bulletzz", speed=14, points={"template": "points"})])
    bullet["layer"] = BULLETS
    points = obj("points", comps=[
        comp("TextLabel", text="+10", size=70, color=[1, 0.85, 0.1, 1]),
        comp("wall_shoot_points", speed=1.5, destroy_time=0.6)])
    return {"bullet": bullet, "points": points}


def pillar(name, x, z):
    o = box(name, (x, 1.5, z), (0.8, 3.0, 0.8), CRYSTAL, tag="obstacle", collider="solid",
            children=[shape("facet", "box", (0, 0, 0), (1.05, 0.1, 1.05), [0.85, 0.7, 1, 1]),
                      shape("cap", "box", (0, 0.52, 0), (0.7, 0.05, 0.7), [0.85, 0.7, 1, 1])])
    o["layer"] = PILLARS
    return o


def hurdle(name, z, y=0.55):
    o = box(name, (0, y, z), (LANE, 0.16, 0.25), [0.1, 0.75, 0.35, 1], tag="stack_base",
            collider="solid")
    o["layer"] = HURDLES
    return [o] + [box(name + "_leg_%d" % i, (x, (y - 0.08) / 2, z), (0.12, y - 0.08, 0.12),
                      [0.3, 0.3, 0.35, 1])
                  for i, x in enumerate((-LANE / 2 + 0.1, LANE / 2 - 0.1))]


def wall_shoot():
    objects = camera() + lane()
    spots = [(0, 6), (0, 9), (0, 12), (0, 15), (0, 48), (0, 52), (0, 56), (0, 84), (0, 88)]
    # A stacked crate shrinks and keeps its level's height: the gaps below 0.1 stay.
    objects += [crate("crate_%d" % (i + 1), x, z, cls="wall_shoot_collects", gap=0.1,
                      boxx=ref("surfer/board")) for i, (x, z) in enumerate(spots)]
    # Pillars in the line of fire block the board until they are shot; those aside stay.
    for i, (x, z) in enumerate([(0, 26), (0, 34), (-1.7, 38), (0, 62), (1.7, 66), (0, 72),
                                (0, 96), (-1.7, 100)]):
        objects.append(pillar("pillar_%d" % (i + 1), x, z))
    objects += hurdle("hurdle_1", 42) + hurdle("hurdle_2", 78, 1.2)
    objects += end_zone()
    objects += [surfer(comp("wall_shoot_main", speed=350, x_speed=200), rider_extra=[blaster()]),
                kicker(),
                canvas("Stack two crates and the blaster fires!")]
    write_scene("wall_shoot.json", {
        "physics": {"ignore_layers": ignored_pairs([(PILLARS, BOARD), (PILLARS, BULLETS),
                                                    (HURDLES, CRATES)])},
        "controllers": CONTROLLERS, "templates": templates(), "objects": objects})


def guard(name, z, speed):
    """A guard on a sledge sliding across the lane: the sledge knocks crates off the stack."""
    o = obj(name, (0, 0, z), tag="obstacle", comps=[
        comp("BoxCollider", size=[0.9, 2.2, 0.5], center=[0, 1.1, 0]),
        comp("RigidBody", use_gravity=False, **FROZEN),
        comp("crossy_stack_enemy", speed=speed, lerp_pos1=ref(name + "_left"),
             lerp_pos2=ref(name + "_right"))],
        children=[shape("sledge", "box", (0, 0.08, 0), (0.9, 0.16, 0.5), [0.2, 0.2, 0.25, 1]),
                  dict(figure_look(RED, [0.2, 0.05, 0.05, 1]), position=[0, 0.16, 0])])
    o["layer"] = BARS
    marks = [obj(name + "_left", (-LANE / 2 + 0.5, 0, z)), obj(name + "_right", (LANE / 2 - 0.5, 0, z))]
    stripe = shape(name + "_track", "box", (0, 0.004, z), (LANE, 0.006, 0.5), [0.95, 0.9, 0.3, 1])
    return [o, stripe] + marks


def crossy_stack():
    objects = camera() + lane()
    spots = [(0, 6), (0, 9), (0, 12), (0, 15), (0, 18), (0, 40), (0, 44), (0, 70), (0, 74),
             (0, 90)]
    objects += [crate("crate_%d" % (i + 1), x, z) for i, (x, z) in enumerate(spots)]
    for i, (z, speed) in enumerate([(28, 1.6), (55, 2.0), (82, 1.4)]):
        objects += guard("guard_%d" % (i + 1), z, speed)
    objects += end_zone()
    objects += [surfer(comp("crossy_stack", speed=420, x_speed=200)), kicker(),
                canvas("Wait for the guards to pass!", extra=[
                    hold_pad("wait", 590, 400, (170, 130), "Jump", "WAIT",
                             color=(0.2, 0.6, 1, 0.75))])]
    write_scene("crossy_stack.json", {"physics": {"ignore_layers": ignored_pairs()},
                                      "controllers": CONTROLLERS, "objects": objects})


def main():
    wall_shoot()
    crossy_stack()


if __name__ == "__main__":
    main()
