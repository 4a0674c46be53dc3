#!/usr/bin/env python3
"""Writes the stack shooter variants of the ceiling surfer: scenes/wall_shoot.json, where the
rider's blaster fires while two or more crates are stacked, clearing the crystal pillars in its
way (each leaves a rising points label), and hurdles take the bottom crates."""
from make_surfer_scene import (BOARD, CONTROLLERS, CRATES, END_Z, FROZEN, GROUND, LANE, box,
                               camera, canvas, comp, crate, end_zone, ignored_pairs, kicker,
                               lane, obj, ref, shape, surfer, write_scene)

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
    objects += [crate("crate_%d" % (i + 1), x, z, cls="wall_shoot_collects",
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


def main():
    wall_shoot()


if __name__ == "__main__":
    main()
