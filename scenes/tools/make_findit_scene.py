#!/usr/bin/env python3
"""Writes scenes/17.json, find it in the jungle: a guitar, a gun and a football hidden in a
jungle picture seen through an orthographic camera, the found bar, the rising markers and
their inventory icons, the hint key, a pacing explorer, the intro panel and the level-finish
slide. Run make_findit_assets.py first for the pictures."""
import os

from scene_parts import button, key_control, label, mesh, rect, write_scene

HERE = os.path.dirname(os.path.abspath(__file__))
SCENES = os.path.join(HERE, "..")

LEAF = [(0.16, 0.5, 0.2, 1), (0.22, 0.62, 0.22, 1), (0.12, 0.42, 0.24, 1), (0.3, 0.7, 0.28, 1)]
BARK = (0.45, 0.3, 0.18, 1)
SKIN = (0.96, 0.76, 0.6, 1)


def item(name, tag, pos, root_scale, parts, cls, fields):
    """A hidden item: its root carries the pop, so its scale squashes every part; `parts` are
    given in world units about the root and divided by the root's scale here."""
    sx, sy, sz = root_scale
    children = []
    for i, (pname, offset, size, color, shape) in enumerate(parts):
        children.append(mesh(pname, (offset[0] / sx, offset[1] / sy, offset[2] / sz),
                             (size[0] / sx, size[1] / sy, size[2] / sz), color, shape=shape))
    bounds = fields.pop("bounds")
    comps = [{"class": "BoxCollider", "size": [bounds[0] / sx, bounds[1] / sy, bounds[2] / sz]},
             {"class": "RigidBody", "kinematic": True, "use_gravity": False},
             dict({"class": cls, "e": {"template": "sparkle"}}, **fields)]
    return {"name": name, "tag": tag, "position": list(pos), "scale": list(root_scale),
            "components": comps, "children": children}


def tree(name, x, y, z, h, crown):
    kids = [mesh("trunk", (0, h / 2, 0), (0.5, h / 2, 0.5), BARK, shape="cylinder")]
    for i, (dx, dy, r) in enumerate(crown):
        kids.append(mesh("leaves_%d" % (i + 1), (dx, h + dy, -0.2 * i), (r, r * 0.8, r), LEAF[i % 4],
                         shape="sphere"))
    return {"name": name, "position": [x, y, z], "children": kids}


def bush(name, x, y, z, w, color):
    return {"name": name, "position": [x, y, z], "children": [
        mesh("a", (-w * 0.3, 0, 0), (w * 0.7, w * 0.55, 0.6), color, shape="sphere"),
        mesh("b", (w * 0.3, 0.05, -0.05), (w * 0.65, w * 0.5, 0.6), LEAF[(int(x * 10)) % 4], shape="sphere"),
        mesh("c", (0, w * 0.2, -0.1), (w * 0.6, w * 0.5, 0.6), color, shape="sphere")]}


def scene():
    objects = [{"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
                "components": [{"class": "Camera", "orthographic": True, "orthographic_size": 8,
                                "background": [0.62, 0.86, 0.78, 1]}]}]
    # Far to near: hills, ground, river, trees, vines, bushes.
    for i, (x, y, r, c) in enumerate([(-4, -1.5, 4.5, (0.35, 0.62, 0.45, 1)), (3.5, -2, 5, (0.3, 0.56, 0.42, 1)),
                                      (0, -3.5, 4, (0.4, 0.66, 0.4, 1))]):
        objects.append(mesh("hill_%d" % (i + 1), (x, y, 18), (r * 2, r * 1.3, 1), c, shape="sphere"))
    objects.append(mesh("ground", (0, -6.5, 12), (12, 6, 1), (0.42, 0.55, 0.25, 1)))
    objects.append(mesh("river", (0, -5.75, 11), (12, 0.6, 1), (0.35, 0.65, 0.85, 1)))
    objects += [
        tree("tree_left", -2.9, -4.6, 6, 6.5, [(0, 0, 2.4), (-1.0, -0.6, 1.8), (1.0, -0.4, 1.9), (0.2, 0.9, 1.7)]),
        tree("tree_right", 3.1, -4.2, 7, 5.5, [(0, 0, 2.2), (-0.9, -0.5, 1.7), (0.8, 0.6, 1.8)]),
        tree("tree_far", 0.4, -3.5, 9, 7.5, [(0, 0, 2.0), (-0.8, 0.4, 1.5), (0.9, 0.2, 1.6)]),
    ]
    for i, (x, top, length) in enumerate([(-1.2, 8, 4.5), (1.5, 8, 3.2), (-3.8, 8, 2.6), (3.9, 8, 5.0)]):
        objects.append(mesh("vine_%d" % (i + 1), (x, top - length / 2, 3), (0.08, length, 0.08), (0.2, 0.45, 0.15, 1)))
    # The items, half behind the leaves and bushes in front of them.
    objects.append(item("guitar", "guitar", (-2.6, 2.6, 2), (0.11, 0.08, 0.1), [
        ("body_low", (0, -0.35, 0), (0.75, 0.75, 0.2), (0.88, 0.48, 0.18, 1), "sphere"),
        ("body_high", (0, 0.12, 0), (0.58, 0.58, 0.2), (0.88, 0.48, 0.18, 1), "sphere"),
        ("hole", (0, -0.15, -0.11), (0.2, 0.2, 0.02), (0.2, 0.12, 0.08, 1), "sphere"),
        ("neck", (0, 0.75, -0.05), (0.12, 0.9, 0.06), (0.42, 0.25, 0.12, 1), "box"),
        ("head", (0, 1.25, -0.05), (0.2, 0.22, 0.07), (0.3, 0.17, 0.08, 1), "box"),
        ("bridge", (0, -0.5, -0.11), (0.26, 0.05, 0.02), (0.25, 0.15, 0.08, 1), "box"),
    ], "find_it_guitar_size", {"gun": {"object": "Canvas/found_bar/guitar_slot/found"},
                               "x_speed": 0.05, "y_speed": 0.15, "bounds": (0.8, 1.9, 0.3)}))
    objects.append(item("gun", "gun", (2.85, -0.9, 2), (0.055, 0.06, 0.1), [
        ("barrel", (0.1, 0.12, 0), (0.9, 0.2, 0.15), (0.35, 0.38, 0.45, 1), "box"),
        ("muzzle", (-0.38, 0.12, -0.01), (0.08, 0.16, 0.16), (0.12, 0.12, 0.15, 1), "box"),
        ("grip", (0.32, -0.15, 0), (0.2, 0.42, 0.14), (0.55, 0.32, 0.16, 1), "box"),
        ("trigger", (0.12, -0.06, -0.02), (0.06, 0.16, 0.06), (0.15, 0.15, 0.18, 1), "box"),
        ("sight", (-0.25, 0.25, 0), (0.06, 0.08, 0.08), (0.15, 0.15, 0.18, 1), "box"),
    ], "find_it_gun_size", {"gun": {"object": "Canvas/found_bar/gun_slot/found"},
                            "x_speed": 0.03, "y_speed": 0.08, "bounds": (1.0, 0.7, 0.3)}))
    patches = [("ball", (0, 0, 0), (0.9, 0.9, 0.9), (0.97, 0.97, 0.97, 1), "sphere"),
               ("patch_c", (0, 0, -0.42), (0.26, 0.26, 0.06), (0.12, 0.12, 0.14, 1), "sphere")]
    for i, (dx, dy) in enumerate([(0.3, 0.18), (-0.3, 0.18), (0.2, -0.3), (-0.2, -0.3), (0, 0.38)]):
        patches.append(("patch_%d" % (i + 1), (dx, dy, -0.32), (0.2, 0.2, 0.06), (0.12, 0.12, 0.14, 1), "sphere"))
    objects.append(item("football", "football", (0.7, -4.3, 2), (2, 3, 2), patches, "find_it_football_size",
                        {"gun": {"object": "Canvas/won"}, "fireworks": {"object": "fireworks"},
                         "x_speed": 4, "y_speed": 6, "bounds": (0.95, 0.95, 0.95)}))
    objects += [
        bush("bush_gun", 3.35, -1.25, 1.2, 1.5, LEAF[1]),
        bush("bush_ball", 1.35, -4.65, 1.2, 1.3, LEAF[0]),
        bush("bush_low", -2.6, -4.0, 1.2, 2.0, LEAF[3]),
        mesh("leaves_over_guitar", (-1.75, 1.75, 1.2), (1.2, 0.8, 0.5), LEAF[2], shape="sphere"),
        mesh("leaves_over_guitar_2", (-3.45, 3.55, 1.2), (1.0, 0.7, 0.5), LEAF[1], shape="sphere"),
        mesh("rock", (0.0, -4.85, 1.3), (1.1, 0.55, 0.5), (0.55, 0.55, 0.58, 1), shape="sphere"),
    ]
    # Hints shown by Z, one ring round each item; each ring hangs from its item (unscaled by
    # it, in front of it at z 0.5), so it goes when its item is found.
    by_name = {o["name"]: o for o in objects}
    for key, name in zip("sdo", ["guitar", "gun", "football"]):
        it = by_name[name]
        sx, sy, sz = it["scale"]
        it["children"].append({"name": "hint_" + key, "active": False,
                               "position": [0, 0, (0.5 - it["position"][2]) / sz],
                               "scale": [2.2 / sx, 2.2 / sy, 1 / sz],
                               "components": [{"class": "SpriteRenderer", "sprite": "findit_hint",
                                               "sorting_order": 5}]})
    objects.append({"name": "hints", "components": [{"class": "jungle_control", "s": {"object": "guitar/hint_s"},
                                                     "d": {"object": "gun/hint_d"},
                                                     "o": {"object": "football/hint_o"}}]})
    # The markers wait behind their items and rise when theirs is found.
    objects.append(mesh("ball_marker", (0.7, -4.3, 2.6), (0.45, 0.45, 0.45), (1, 0.85, 0.2, 1), shape="sphere",
                        extra=[{"class": "jungle_go_up", "x_speed": 0.9, "y_speed": 4.5, "h": 6.3,
                                "ui_gun": {"object": "Canvas/inventory/ui_gun"}}]))
    objects.append(mesh("gun_marker", (2.85, -0.9, 2.6), (0.45, 0.45, 0.45), (1, 0.6, 0.2, 1), shape="sphere",
                        rot=(0, -90, 0),
                        extra=[{"class": "jungle_go_up_torch", "x_speed": 0.4, "y_speed": 4.5, "h": 6.3,
                                "ui_torch": {"object": "Canvas/inventory/ui_torch"}}]))
    # The explorer pacing along the river bank; the backpack shows which way he faces.
    # He starts in the middle and walks towards -x first, so he starts facing that way.
    objects.append({"name": "explorer", "position": [0, -4.95, 3], "rotation": [0, -90, 0],
                    "components": [{"class": "jungle_men", "xx": 3.3, "speed": 0.7}],
                    "children": [
                        mesh("body", (0, 0, 0), (0.5, 0.45, 0.4), (0.78, 0.7, 0.45, 1), shape="capsule"),
                        mesh("head", (0, 0.72, 0), (0.42, 0.42, 0.42), SKIN, shape="sphere"),
                        mesh("hat", (0, 0.95, 0), (0.7, 0.06, 0.7), (0.6, 0.5, 0.3, 1), shape="cylinder"),
                        mesh("hat_top", (0, 1.05, 0), (0.4, 0.12, 0.4), (0.6, 0.5, 0.3, 1), shape="cylinder"),
                        mesh("nose", (0, 0.72, 0.24), (0.1, 0.1, 0.12), (0.9, 0.6, 0.5, 1), shape="sphere"),
                        mesh("pack", (0, 0.1, -0.3), (0.4, 0.5, 0.25), (0.4, 0.3, 0.55, 1))]})
    # The fireworks of the found football, high in the sky.
    bursts = []
    for i, (x, y, c) in enumerate([(-2.5, 5.0, (1, 0.3, 0.3, 1)), (2.3, 5.6, (0.3, 0.7, 1, 1)),
                                   (0, 4.2, (1, 0.9, 0.2, 1)), (-1, 6.4, (0.7, 0.4, 1, 1))]):
        bursts.append({"name": "burst_%d" % (i + 1), "position": [x, y, 0.2], "components": [
            {"class": "ParticleEffect", "count": 70, "lifetime": 1.1, "speed": 4.5, "size": 0.32,
             "end_size": 0.05, "color": list(c), "end_color": [1, 1, 1, 0], "gravity": -1.5,
             "spread": 180, "play_on_start": True, "loop": True, "interval": 0.7 + 0.15 * i}]})
    objects.append({"name": "fireworks", "active": False, "children": bursts})
    # The pointing hand, nearest of all.
    objects.append({"name": "hand", "position": [0, -1, -1], "rotation": [0, 0, 0],
                    "components": [{"class": "find_it_hand"}],
                    "children": [mesh("palm", (0.05, -0.55, 0), (0.42, 0.45, 0.3), SKIN, shape="sphere"),
                                 mesh("finger", (0, -0.15, 0), (0.13, 0.25, 0.13), SKIN, shape="capsule"),
                                 mesh("cuff", (0.08, -0.9, 0), (0.36, 0.2, 0.3), (0.25, 0.45, 0.85, 1))]})

    def slot(name, picture):
        return {"name": name, "components": [rect(({"guitar": -200, "gun": 0, "football": 200}[picture], 0), (112, 112)),
                                             {"class": "Image", "sprite": "findit_" + picture,
                                              "color": [1, 1, 1, 0.75]}],
                "children": [{"name": "found", "active": False,
                              "components": [rect((40, -40), (64, 64)), {"class": "Image", "sprite": "findit_tick"}]}]}

    # The football's found-state object is the level panel: the slot ticks itself when the
    # football has gone.
    football_slot = slot("football_slot", "football")
    football_slot["components"].append({"class": "jungle_found_tick", "item": {"object": "football"},
                                        "tick": {"object": "Canvas/found_bar/football_slot/found"}})
    won = {"name": "won", "active": False,
           "components": [dict(rect((-1060, 60), (550, 400)), pivot=[0.2, 0.5]),
                          {"class": "Image", "color": [0.98, 0.9, 0.6, 0.96]},
                          {"class": "find_level_finish", "speed": 1500}],
           "children": [
               label("title", "LEVEL COMPLETE!", 50, (0, 140), (520, 80), (0.45, 0.25, 0.05, 1)),
               label("text", "You found the football", 30, (0, 80), (520, 50), (0.35, 0.25, 0.1, 1)),
               {"name": "icon", "components": [rect((0, 0), (100, 100)), {"class": "Image", "sprite": "findit_football"}]},
               dict(button("next", (-125, -120), (210, 96), (0.2, 0.72, 0.35, 1), "NEXT",
                           "helix_stack_next_level", "Canvas/won/next", "yoyo")),
               button("restart", (125, -120), (210, 96), (0.92, 0.45, 0.2, 1), "AGAIN",
                      "restart_quake_level", "Canvas/won/restart", "selectscene")]}
    won["children"][3]["components"].insert(3, {"class": "jungle_next_button"})
    intro = {"name": "intro", "components": [rect((0, 80), (560, 380)), {"class": "Image", "color": [0.1, 0.25, 0.15, 0.92]},
                                             {"class": "jungle_shrink_center", "speed": 2}],
             "children": [label("title", "Find it!", 60, (0, 120), (520, 80), (1, 0.9, 0.4, 1)),
                          label("text", "A guitar, a gun and a football are hidden in the jungle. Tap them!", 30,
                                (0, 20), (500, 120)),
                          button("ok", (0, -120), (200, 90), (0.95, 0.6, 0.2, 1), "OK", "jungle_shrink_center",
                                 "Canvas/intro", "bb")]}
    # The intro's button is bound to the panel's own operation, not to a class on the button.
    intro["children"][2]["components"] = [c for c in intro["children"][2]["components"]
                                          if c["class"] != "jungle_shrink_center"]
    objects.append({"name": "clicks", "components": [{"class": "find_it_object"}]})
    objects.append({"name": "Canvas", "components": [{"class": "Canvas"}], "children": [
        label("title", "Find the hidden items", 40, (0, 590), (640, 70), (0.1, 0.25, 0.15, 1)),
        key_control("hint", (95, 1180), (150, 80), "HINT", "Z", anchor=(0, 0)),
        {"name": "inventory", "components": [rect((-110, -110), (200, 100), (1, 1))], "children": [
            {"name": "slot_1", "components": [rect((-50, 0), (84, 84)), {"class": "Image", "color": [1, 1, 1, 0.35]}]},
            {"name": "slot_2", "components": [rect((50, 0), (84, 84)), {"class": "Image", "color": [1, 1, 1, 0.35]}]},
            {"name": "ui_gun", "active": False, "components": [rect((-50, 0), (80, 80)),
                                                               {"class": "Image", "sprite": "findit_ui_gun"}]},
            {"name": "ui_torch", "active": False, "components": [rect((50, 0), (80, 80)),
                                                                 {"class": "Image", "sprite": "findit_ui_torch"}]}]},
        {"name": "found_bar", "components": [rect((0, 78), (660, 136), (0.5, 0)),
                                             {"class": "Image", "color": [0.12, 0.2, 0.12, 0.7]}],
         "children": [slot("guitar_slot", "guitar"), slot("gun_slot", "gun"), football_slot]},
        intro, won]})
    templates = {"sparkle": {"name": "sparkle", "components": [
        {"class": "ParticleEffect", "count": 30, "lifetime": 0.8, "speed": 2.5, "size": 0.25, "end_size": 0.02,
         "color": [1, 0.95, 0.4, 1], "end_color": [1, 1, 1, 0], "gravity": 0, "spread": 180, "play_on_start": True},
        {"class": "play_panel_des", "des_time": 1.2}]}}
    write_scene(os.path.join(SCENES, "17.json"), objects, templates)


if __name__ == "__main__":
    scene()
