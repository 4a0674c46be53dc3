# SPDX-License-Identifier: MIT
"""Pieces shared by the cup games' scene scripts: interface rectangles, labels, buttons, on-screen
controls that hold a keyboard key, the won and lost panels with their level buttons, and the
look of a cup."""
import json
import os

SCENES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5)):
    return {"class": "LayoutRect", "anchored_position": list(pos), "size": list(size),
            "anchor_min": list(anchor), "anchor_max": list(anchor)}


def fill():
    return {"class": "LayoutRect", "size": [0, 0], "anchor_min": [0, 0], "anchor_max": [1, 1]}


def label(name, text, size, pos=(0, 0), rsize=(400, 80), color=(1, 1, 1, 1), anchor=(0.5, 0.5), extra=()):
    return {"name": name, "components": [rect(pos, rsize, anchor),
                                         {"class": "TextLabel", "text": text, "size": size, "color": list(color)}]
            + list(extra)}


def binding(cls, path, op):
    return {"target": {"component": cls, "object": path}, "operation": op}


def button(name, parent_path, pos, size, color, text, cls, op, text_size=36):
    """A button whose own component `cls` carries the operation it is bound to."""
    path = parent_path + "/" + name
    return {"name": name, "components": [
        rect(pos, size), {"class": "Image", "sprite": "rounded", "border": 24, "color": list(color)},
        {"class": cls}, {"class": "Button", "on_click": [binding(cls, path, op)]}],
        "children": [label("label", text, text_size, rsize=(size[0] - 10, size[1] - 10))]}


def key_control(name, key, pos, size, text, color=(1, 1, 1, 0.3), text_size=34, anchor=(0.5, 0)):
    """An on-screen control that holds the keyboard key `key` while pressed."""
    return {"name": name, "components": [
        rect(pos, size, anchor), {"class": "Image", "sprite": "rounded", "border": 24, "color": list(color)},
        {"class": "VirtualKey", "key": key}],
        "children": [label("label", text, text_size, rsize=(size[0] - 8, size[1] - 8))]}


def panel(name, canvas, title, color, text_color, next_button=True, sub=None, pos=(0, 120),
          next_cls="next_tap_jump_level"):
    """A won or lost panel: a banner, and the next-level (of class `next_cls`) and restart
    buttons of the level."""
    path = canvas + "/" + name
    children = [label("title", title, 64, (0, 90), (560, 100), text_color)]
    if sub:
        children.append(label("sub", sub, 32, (0, 20), (560, 60), text_color))
    if next_button:
        children.append(button("next", path, (-130, -80), (220, 96), (0.2, 0.72, 0.35, 1), "NEXT",
                               next_cls, "yoyo"))
    children.append(button("restart", path, (130 if next_button else 0, -80), (220, 96),
                           (0.92, 0.45, 0.2, 1), "AGAIN", "restart_quake_level", "selectscene"))
    return {"name": name, "active": False,
            "components": [rect(pos, (620, 340)),
                           {"class": "Image", "sprite": "rounded", "border": 32, "color": list(color)}],
            "children": children}


def box(name, pos, scale, color, collider=True, trigger=False, rot=(0, 0, 0), tag=None, mesh="box",
        extra=(), children=()):
    comps = []
    if color is not None:
        comps.append({"class": "MeshRenderer", "mesh": mesh, "color": list(color)})
    if collider:
        comps.append({"class": "BoxCollider", "trigger": trigger})
    comps += list(extra)
    o = {"name": name, "position": list(pos), "rotation": list(rot), "scale": list(scale), "components": comps}
    if tag:
        o["tag"] = tag
    if children:
        o["children"] = list(children)
    return o


def cup_look(colour, h=1.0, w=0.7, upside_down=False):
    """A plastic cup of height h and width w about its object's origin: body, rim, a white band,
    and for an upside-down cup (stacked mouth down) its base on top."""
    w = round(w, 4)
    dark = [c * 0.75 for c in colour[:3]] + [1]
    rim_y = -h / 2 + 0.05 if upside_down else h / 2 - 0.04
    parts = [
        {"name": "body", "scale": [w, h / 2 - 0.02, w],
         "components": [{"class": "MeshRenderer", "mesh": "cylinder", "color": list(colour)}]},
        {"name": "rim", "position": [0, rim_y, 0], "scale": [round(w + 0.08, 4), 0.05 if upside_down else 0.04, round(w + 0.08, 4)],
         "components": [{"class": "MeshRenderer", "mesh": "cylinder", "color": dark}]},
        {"name": "band", "position": [0, (0.12 if upside_down else -0.1) * h, -0.01],
         "scale": [round(w + 0.01, 4), round(0.05 * h, 4), round(w + 0.01, 4)],
         "components": [{"class": "MeshRenderer", "mesh": "cylinder", "color": [1, 1, 1, 1]}]},
    ]
    if upside_down:
        parts.insert(2, {"name": "base", "position": [0, h / 2 - 0.03, 0], "scale": [round(w - 0.2, 4), 0.03, round(w - 0.2, 4)],
                         "components": [{"class": "MeshRenderer", "mesh": "cylinder", "color": dark}]})
    return parts


def write_scene(name, scene):
    with open(os.path.join(SCENES, name + ".json"), "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")


def write_demo(name, lines, header):
    path = os.path.join(SCENES, "demos", name + ".txt")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        for h in header:
            f.write("# " + h + "\n")
        for line in lines:
            f.write(line + "\n")
