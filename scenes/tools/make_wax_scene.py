#!/usr/bin/env python3
"""Writes scenes/wax_crowd.json, the wax crowd runner: an orange wax runner goes up the
course by himself; pale figures he touches turn orange and climb onto his shoulders, one level
each; red giants at the sides take one figure each, beams knock figures off, a pit across the
middle has to be passed at a side, and the finish line shows the won panel. Off the course
(or into the pit) the runner stops on the lost panel. VIEW (Z) flies the camera to the
finish."""
from scene_kit import (comp, figure_parts, hold_pad, key_pad, label, level_panel, obj, ref,
                       shape, write_scene)

from make_surfer_scene import FROZEN, RUN_CLIP, bar, ignored_pairs

FIGURES, RUNNER, BARS, GIANTS = 9, 10, 12, 13
COURSE = 20  # the ground: what off_course and the falling figures look for
PIT = 21     # the floor of the pit, where what falls in comes to rest
# The pit across the middle of the course (x, z ranges): the runner must swerve past it.
PIT_X, PIT_Z = (-1.6, 1.6), (39.5, 43.5)
LANE = 6.0
FINISH_Z = 78.0
WAX = [1, 0.55, 0.15, 1]
PALE = [0.93, 0.9, 0.82, 1]
LEVEL = 0.9  # a figure's height: one stack level


def look(shirt, height=0.9, hair=(0.3, 0.2, 0.1, 1)):
    """A figure whose origin is at its feet; its shirt is the first renderer."""
    parts = figure_parts(shirt, [0.25, 0.22, 0.2, 1], height=height, hair=list(hair))
    parts.sort(key=lambda p: p["name"] != "body")
    return obj("look", (0, 0.5 * height, 0), children=parts)


def figure(name, x, z, shirt, layer, comps, tag=None, height=0.9, kinematic=False):
    body = {"kinematic": True} if kinematic else dict(FROZEN)
    o = obj(name, (x, 0, z), tag=tag, comps=[
        comp("CapsuleCollider", radius=0.18 * height / 0.9, height=height,
             center=[0, 0.5 * height, 0]),
        comp("RigidBody", use_gravity=False, **body),
        comp("AnimationController", controller="wax")] + list(comps),
        children=[look(shirt, height)])
    o["layer"] = layer
    return o


def ground(name, x0, x1, z0, z1):
    o = shape(name, "box", ((x0 + x1) / 2, -0.25, (z0 + z1) / 2), (x1 - x0, 0.5, z1 - z0),
              [0.75, 0.55, 0.85, 1], collider="solid")
    o["layer"] = COURSE
    return o


def course():
    half = LANE / 2
    out = [ground("ground", -half, half, -10, PIT_Z[0]),
           ground("ground_far", -half, half, PIT_Z[1], 110),
           ground("ground_left", -half, PIT_X[0], PIT_Z[0], PIT_Z[1]),
           ground("ground_right", PIT_X[1], half, PIT_Z[0], PIT_Z[1])]
    floor = shape("pit_floor", "box", (0, -1.6, sum(PIT_Z) / 2),
                  (PIT_X[1] - PIT_X[0], 0.2, PIT_Z[1] - PIT_Z[0]), [0.2, 0.1, 0.25, 1],
                  collider="solid")
    floor["layer"] = PIT
    out.append(floor)
    for side, x in (("l", PIT_X[0] + 0.01), ("r", PIT_X[1] - 0.01)):
        out.append(shape("pit_wall_" + side, "box", (x, -0.8, sum(PIT_Z) / 2),
                         (0.02, 1.6, PIT_Z[1] - PIT_Z[0]), [0.4, 0.25, 0.45, 1]))
    for side, z in (("near", PIT_Z[0] + 0.01), ("far", PIT_Z[1] - 0.01)):
        out.append(shape("pit_wall_" + side, "box", (0, -0.8, z),
                         (PIT_X[1] - PIT_X[0], 1.6, 0.02), [0.4, 0.25, 0.45, 1]))
    for side in (-1, 1):
        out.append(shape("kerb_%d" % (side + 1), "box", (side * (LANE / 2 + 0.15), 0.2, 50),
                         (0.3, 0.4, 120), [1, 0.95, 0.85, 1]))
    for i, z in enumerate(range(2, 100, 5)):
        x = ((i * 7) % 5 - 2) * 0.8
        if PIT_Z[0] - 0.3 < z < PIT_Z[1] + 0.3 and PIT_X[0] - 0.3 < x < PIT_X[1] + 0.3:
            continue
        out.append(shape("drip_%d" % i, "sphere", (x, 0.01, z), (0.5, 0.02, 0.5),
                         [0.85, 0.65, 0.9, 1]))
    # Pale figures along the middle, a few off to the sides. A figure knocked off the tower, or
    # one whose lower neighbour is taken, comes down onto what is under it.
    for i, (x, z) in enumerate([(0, 6), (0, 10), (0.2, 14), (-0.2, 18), (0, 22), (1.3, 30),
                                (1.3, 34), (0, 48), (0, 51), (-1.3, 58), (0, 66)]):
        out.append(figure("walker_%d" % (i + 1), x, z, PALE, FIGURES, [
            comp("wax_neutrals", m=WAX, rot_speed=12, y_offset=LEVEL, defender=ref("runner")),
            comp("fall_to_rest", layers=[COURSE, PIT, FIGURES, RUNNER])]))
    # Giants at the sides: whichever figure brushes one is taken, and then the giant is calm.
    for i, (x, z) in enumerate([(-1.5, 26), (0.7, 44), (-1.5, 62)]):
        out.append(figure("giant_%d" % (i + 1), x, z, [0.85, 0.1, 0.12, 1], GIANTS, [],
                          tag="enemy", height=3.2))
    # Beams across half the lane at the height of the third level.
    for name, x, z in [("beam_1", -LANE / 4, 38), ("beam_2", LANE / 4, 54)]:
        for o in bar(name, x, z, LANE / 2, 2.0, 0.35):
            if o.get("tag") == "obstacle":
                o["layer"] = BARS
            out.append(o)
    finish = obj("finish", (0, 1.5, FINISH_Z), comps=[
        comp("BoxCollider", size=[LANE, 3, 0.6], trigger=True),
        comp("obs_end", p=ref("Canvas/won_message"), l=ref("Canvas/won"))],
        children=[shape("line", "box", (0, -1.49, 0), (LANE, 0.02, 0.6), [1, 1, 1, 1]),
                  shape("arch_l", "box", (-LANE / 2 - 0.2, 1.5, 0), (0.25, 6, 0.25), WAX),
                  shape("arch_r", "box", (LANE / 2 + 0.2, 1.5, 0), (0.25, 6, 0.25), WAX),
                  shape("arch_top", "box", (0, 4.5, 0), (LANE + 0.6, 0.4, 0.3), WAX)])
    out.append(finish)
    # Off the course the run is lost at once, while the runner is still in view (the camera
    # keeps its x): he stops and the lost panel offers the restart.
    out.append(obj("course_keeper", comps=[
        comp("off_course", runner=ref("runner"), stop=ref("runner", "wax_men"),
             lost=ref("Canvas/lost"), won=ref("Canvas/won"), layers=[COURSE], grace=0.05)]))
    return out


def runner():
    # Over the pit he drops in (and the run is lost: off_course stops him there).
    o = figure("runner", 0, 0, WAX, RUNNER, [comp("wax_men", speed=4.5, rot_speed=8),
                                             comp("fall_to_rest", layers=[COURSE, PIT])],
               tag="Player",
               kinematic=True)
    return o


def camera():
    return [
        # Far enough back that the whole width of the course is in view: the camera keeps its x.
        obj("Main Camera", (0, 5.5, -9.5), rot=(22, 0, 0), tag="MainCamera", comps=[
            comp("Camera", field_of_view=62, background=[0.98, 0.88, 0.75, 1]),
            comp("wax_cam", footballer=ref("runner"), cam_point=ref("cam_point"),
                 cam_point2=ref("cam_point2"), z_offset=-9.5, move=8, RotationSpeed=3)]),
        obj("cam_point", (4.5, 7, FINISH_Z - 8)),
        obj("cam_point2", (0, 3, FINISH_Z + 16)),
        obj("stack_counter", comps=[comp("ceiling_position")]),
    ]


def canvas():
    won = level_panel("won", "Canvas/won", "WAX RUN DONE!", (1, 0.85, 0.25, 1),
                      "helix_stack_next_level", "restart_quake_level", (0.25, 0.12, 0.3, 0.92))
    won["components"][0]["anchored_position"] = [0, 300]
    message = obj("won_message", active=False, comps=[
        comp("LayoutRect", anchored_position=[0, 520], size=[520, 100],
             anchor_min=[0.5, 0.5], anchor_max=[0.5, 0.5]),
        comp("Image", color=[1, 0.55, 0.15, 0.95])],
        children=[label("label", "FINISH!", 70, rsize=(500, 90), color=(1, 1, 1, 1))])
    lost = level_panel("lost", "Canvas/lost", "OFF THE COURSE!", (1, 0.5, 0.4, 1),
                       "helix_stack_next_level", "restart_quake_level", (0.25, 0.08, 0.12, 0.92))
    lost["components"][0]["anchored_position"] = [0, 300]
    return obj("Canvas", comps=[comp("Canvas")], children=[
        label("title", "Gather the wax crowd!", 40, (0, 590), (680, 60), (0.35, 0.15, 0.3, 1)),
        hold_pad("left", 110, 160, (170, 170), "Horizontal-", sprite="triangle", rot=90),
        hold_pad("right", 310, 160, (170, 170), "Horizontal+", sprite="triangle", rot=-90),
        key_pad("view", 600, 170, (160, 110), "Z", "VIEW", color=(0.3, 0.2, 0.4, 0.7)),
        message, won, lost])


CONTROLLERS = {
    "wax": {"parameters": {"run": "bool"}, "clips": {"run": RUN_CLIP},
            "layers": [{"name": "Base Layer", "default": "Idle",
                        "states": ["Idle", {"name": "Run", "clip": "run"}],
                        "transitions": [{"from": "Idle", "to": "Run", "when": ["run"]}]}]},
}


def main():
    meets = [(FIGURES, RUNNER), (FIGURES, BARS), (FIGURES, GIANTS), (RUNNER, 0),
             (COURSE, FIGURES)]
    layers = ignored_pairs(meets)
    write_scene("wax_crowd.json", {"physics": {"ignore_layers": layers},
                                   "controllers": CONTROLLERS,
                                   "objects": camera() + course() + [runner(), canvas()]})


if __name__ == "__main__":
    main()
