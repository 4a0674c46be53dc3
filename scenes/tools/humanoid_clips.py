#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Pose clips for our primitive humanoid: idle, walk, run, bow, kick, swing, chop, flip, fall.

The humanoid is a root object (its feet) with pivots named as in PARTS below; a pivot's
children are the meshes, hanging down from it (arms and legs) or standing up (torso, head).
The figure looks along its local -z. Rotations are Euler degrees about the pivot: a positive
x swings an arm or leg forward, a negative x bends the torso or head forward.

Clips only turn pivots, so they fit any figure whatever its sizes; flip and fall also turn the
root: play those with root motion on (the object then turns by the clip) or on an object whose
own rotation the clip may set. Scene generators import this module:

    from humanoid_clips import clips, controller
    scene["controllers"] = {"figure": controller(["idle", "walk"], paths={...})}

Run as a script, it prints every clip as JSON (the form a controller's "clips" section takes),
or with --fixture writes the animation tests' figure playing each of them:

    python3 scenes/tools/humanoid_clips.py [--fixture]
"""
import json

# Part name -> path below the root in the standard figure (ui's character_view).
PARTS = {
    "torso": "torso",
    "head": "torso/head",
    "left_arm": "torso/left_arm",
    "right_arm": "torso/right_arm",
    "left_leg": "left_leg",
    "right_leg": "right_leg",
    "root": "",
}


def _rot(part, keys, ease="in_out_sine"):
    return {"part": part, "property": "rotation", "ease": ease,
            "keys": [[round(t, 4), [float(x), float(y), float(z)]] for t, (x, y, z) in keys]}


def _swing(part, length, degrees, phase=0.0, axis=0, offset=0.0):
    """A loop from +degrees to -degrees and back; phase 0.5 starts on the other side."""
    def at(s):
        v = [0.0, 0.0, 0.0]
        v[axis] = offset + degrees * (1 if ((s + phase) % 1.0) < 0.5 else -1)
        return v
    keys = [(0, at(0)), (length * 0.5, at(0.5)), (length, at(0))]
    return _rot(part, keys)


def _clip_defs():
    c = {}
    c["idle"] = (2.0, True, [
        _rot("torso", [(0, (0, 0, 0)), (1, (-2, 0, 0)), (2, (0, 0, 0))]),
        _rot("head", [(0, (0, 0, 0)), (0.5, (0, 10, 0)), (1.5, (0, -10, 0)), (2, (0, 0, 0))]),
        _rot("left_arm", [(0, (0, 0, -4)), (1, (3, 0, -6)), (2, (0, 0, -4))]),
        _rot("right_arm", [(0, (0, 0, 4)), (1, (3, 0, 6)), (2, (0, 0, 4))]),
        _rot("left_leg", [(0, (0, 0, 0)), (2, (0, 0, 0))]),
        _rot("right_leg", [(0, (0, 0, 0)), (2, (0, 0, 0))]),
    ])
    c["walk"] = (1.0, True, [
        _rot("torso", [(0, (-4, 4, 0)), (0.5, (-4, -4, 0)), (1, (-4, 4, 0))]),
        _rot("head", [(0, (2, 0, 0)), (1, (2, 0, 0))]),
        _swing("left_arm", 1.0, 28), _swing("right_arm", 1.0, 28, 0.5),
        _swing("left_leg", 1.0, 26, 0.5), _swing("right_leg", 1.0, 26),
    ])
    c["run"] = (0.6, True, [
        _rot("torso", [(0, (-14, 6, 0)), (0.3, (-14, -6, 0)), (0.6, (-14, 6, 0))]),
        _rot("head", [(0, (8, 0, 0)), (0.6, (8, 0, 0))]),
        _swing("left_arm", 0.6, 55, 0.0, offset=10), _swing("right_arm", 0.6, 55, 0.5, offset=10),
        _swing("left_leg", 0.6, 48, 0.5), _swing("right_leg", 0.6, 48),
    ])
    c["bow"] = (1.6, False, [
        _rot("torso", [(0, (0, 0, 0)), (0.5, (-55, 0, 0)), (1.1, (-55, 0, 0)), (1.6, (0, 0, 0))]),
        _rot("head", [(0, (0, 0, 0)), (0.5, (-20, 0, 0)), (1.1, (-20, 0, 0)), (1.6, (0, 0, 0))]),
        _rot("left_arm", [(0, (0, 0, 0)), (0.5, (20, 0, 10)), (1.1, (20, 0, 10)), (1.6, (0, 0, 0))]),
        _rot("right_arm", [(0, (0, 0, 0)), (0.5, (20, 0, -10)), (1.1, (20, 0, -10)), (1.6, (0, 0, 0))]),
    ])
    c["kick"] = (0.8, False, [
        _rot("right_leg", [(0, (0, 0, 0)), (0.25, (-35, 0, 0)), (0.42, (85, 0, 0)), (0.8, (0, 0, 0))],
             "out_quad"),
        _rot("left_leg", [(0, (0, 0, 0)), (0.42, (-10, 0, 0)), (0.8, (0, 0, 0))]),
        _rot("torso", [(0, (0, 0, 0)), (0.42, (12, 0, 0)), (0.8, (0, 0, 0))]),
        _rot("left_arm", [(0, (0, 0, 0)), (0.42, (35, 0, -30)), (0.8, (0, 0, 0))]),
        _rot("right_arm", [(0, (0, 0, 0)), (0.42, (-30, 0, 30)), (0.8, (0, 0, 0))]),
    ])
    c["swing"] = (0.6, False, [
        _rot("right_arm", [(0, (0, 0, 0)), (0.22, (150, 0, 10)), (0.4, (25, 0, -10)), (0.6, (0, 0, 0))],
             "in_out_quad"),
        _rot("torso", [(0, (0, 0, 0)), (0.22, (4, 25, 0)), (0.4, (-12, -25, 0)), (0.6, (0, 0, 0))]),
        _rot("left_arm", [(0, (0, 0, 0)), (0.22, (-20, 0, -20)), (0.6, (0, 0, 0))]),
    ])
    c["chop"] = (0.8, False, [
        _rot("left_arm", [(0, (0, 0, 0)), (0.35, (170, 0, 8)), (0.52, (40, 0, 0)), (0.8, (0, 0, 0))],
             "in_out_quad"),
        _rot("right_arm", [(0, (0, 0, 0)), (0.35, (170, 0, -8)), (0.52, (40, 0, 0)), (0.8, (0, 0, 0))],
             "in_out_quad"),
        _rot("torso", [(0, (0, 0, 0)), (0.35, (10, 0, 0)), (0.52, (-28, 0, 0)), (0.8, (0, 0, 0))]),
        _rot("head", [(0, (0, 0, 0)), (0.52, (-10, 0, 0)), (0.8, (0, 0, 0))]),
    ])
    c["flip"] = (0.8, False, [
        # Quarter turns, so every step between keys takes the intended way round.
        _rot("root", [(0, (0, 0, 0)), (0.2, (-90, 0, 0)), (0.4, (-180, 0, 0)), (0.6, (-270, 0, 0)),
                      (0.8, (-360, 0, 0))], "linear"),
        _rot("left_leg", [(0, (0, 0, 0)), (0.15, (95, 0, 0)), (0.65, (95, 0, 0)), (0.8, (0, 0, 0))]),
        _rot("right_leg", [(0, (0, 0, 0)), (0.15, (95, 0, 0)), (0.65, (95, 0, 0)), (0.8, (0, 0, 0))]),
        _rot("left_arm", [(0, (0, 0, 0)), (0.15, (60, 0, 0)), (0.65, (60, 0, 0)), (0.8, (0, 0, 0))]),
        _rot("right_arm", [(0, (0, 0, 0)), (0.15, (60, 0, 0)), (0.65, (60, 0, 0)), (0.8, (0, 0, 0))]),
    ])
    c["fall"] = (1.0, False, [
        _rot("root", [(0, (0, 0, 0)), (0.7, (85, 0, 0)), (1.0, (85, 0, 0))], "in_quad"),
        _rot("left_arm", [(0, (0, 0, 0)), (0.5, (-40, 0, -70)), (1.0, (-10, 0, -80))]),
        _rot("right_arm", [(0, (0, 0, 0)), (0.5, (-40, 0, 70)), (1.0, (-10, 0, 80))]),
        _rot("left_leg", [(0, (0, 0, 0)), (0.6, (30, 0, -10)), (1.0, (10, 0, -12))]),
        _rot("right_leg", [(0, (0, 0, 0)), (0.6, (20, 0, 10)), (1.0, (5, 0, 12))]),
        _rot("head", [(0, (0, 0, 0)), (0.7, (-25, 0, 0)), (1.0, (-5, 0, 0))]),
    ])
    return c


NAMES = ["idle", "walk", "run", "bow", "kick", "swing", "chop", "flip", "fall"]


def clips(names=None, paths=None, events=None):
    """The named clips (all by default) as a controller's "clips" section.

    paths maps part names to paths below the figure's root (PARTS by default); curves of parts
    it leaves out are dropped, so a figure without legs simply has none posed. events maps a
    clip name to a list of {"time", "operation", "argument"} events."""
    paths = PARTS if paths is None else paths
    defs = _clip_defs()
    out = {}
    for name in names or NAMES:
        length, _loop, curves = defs[name]
        clip = {"length": length, "curves": []}
        for curve in curves:
            if curve["part"] not in paths:
                continue
            c = {k: v for k, v in curve.items() if k != "part"}
            clip["curves"].append({"path": paths[curve["part"]], **c})
        if events and name in events:
            clip["events"] = events[name]
        out[name] = clip
    return out


def loops(name):
    """Whether the clip is meant to loop (idle, walk, run) or to hold its last pose."""
    return _clip_defs()[name][1]


def state(name, state_name=None):
    """A controller state playing the clip, looping or held as the clip is meant to be."""
    return {"name": state_name or name.capitalize(), "clip": name, "loop": loops(name)}


def fixture_scene():
    """A bare figure with every clip, picked by the int "clip" (1..9, NAMES order): the
    animation tests' fixture tests/scenes/humanoid.json."""
    def pivot(name, pos, children=()):
        return {"name": name, "position": pos, "children": list(children)}
    figure = {"name": "figure", "components": [
        {"class": "AnimationController", "controller": "humanoid"}], "children": [
        pivot("torso", [0, 0.95, 0], [pivot("head", [0, 0.86, 0]), pivot("left_arm", [-0.37, 0.58, 0]),
                                      pivot("right_arm", [0.37, 0.58, 0])]),
        pivot("left_leg", [-0.14, 0.95, 0]), pivot("right_leg", [0.14, 0.95, 0])]}
    states = ["Rest"] + [state(n) for n in NAMES]
    transitions = [{"from": "*", "to": state(n)["name"], "when": ["clip == %d" % (i + 1)]}
                   for i, n in enumerate(NAMES)]
    return {"controllers": {"humanoid": {"parameters": {"clip": "int"}, "clips": clips(),
                                         "layers": [{"name": "Base Layer", "states": states,
                                                     "transitions": transitions}]}},
            "objects": [figure]}


if __name__ == "__main__":
    import os
    import sys
    if sys.argv[1:] == ["--fixture"]:
        here = os.path.dirname(os.path.abspath(__file__))
        with open(os.path.join(here, "..", "..", "tests", "scenes", "humanoid.json"), "w") as f:
            json.dump(fixture_scene(), f, indent=1)
            f.write("\n")
    else:
        print(json.dumps(clips(), indent=1))
