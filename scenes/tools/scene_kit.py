"""Building blocks shared by the scene scripts of the vehicle, runner and ball mini-games:
primitives with colours, interface rectangles, labels, buttons, the arrow controls and the won
panel with its level buttons."""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def mesh(name, shape, pos=(0, 0, 0), scale=(1, 1, 1), color=(1, 1, 1, 1), rot=(0, 0, 0), **extra):
    o = {"name": name, "position": list(pos), "rotation": list(rot), "scale": list(scale),
         "components": [{"class": "MeshRenderer", "mesh": shape, "color": list(color)}]}
    o.update(extra)
    return o


def box(name, pos, scale, color, rot=(0, 0, 0), tag=None, collider=True, trigger=False,
        comps=(), children=(), active=True):
    o = mesh(name, "box", pos, scale, color, rot)
    if collider:
        o["components"].append({"class": "BoxCollider", "trigger": trigger})
    o["components"] += list(comps)
    if tag:
        o["tag"] = tag
    if children:
        o["children"] = list(children)
    if not active:
        o["active"] = False
    return o


def ref(path):
    return {"object": path}


def comp_ref(cls, path):
    return {"component": cls, "object": path}


def rect(pos, size, anchor=(0.5, 0.5)):
    return {"class": "LayoutRect", "anchored_position": list(pos), "size": list(size),
            "anchor_min": list(anchor), "anchor_max": list(anchor)}


def label(name, text, size, pos=(0, 0), rsize=(300, 80), color=(1, 1, 1, 1), anchor=(0.5, 0.5)):
    return {"name": name, "components": [rect(pos, rsize, anchor),
                                         {"class": "TextLabel", "text": text, "size": size,
                                          "color": list(color)}]}


def button(name, pos, size, color, text, cls, path, op, text_size=34):
    return {"name": name, "components": [
        rect(pos, size), {"class": "Image", "color": list(color)}, {"class": cls},
        {"class": "Button", "on_click": [{"target": comp_ref(cls, path), "operation": op}]}],
        "children": [label("label", text, text_size, rsize=(size[0] - 10, size[1] - 10))]}


# The arrow controls sit at the bottom corners: centres (150, 150) and (570, 150) on the
# 720 x 1280 reference screen, which the demo scripts press.
LEFT_ARROW = (150, 150)
RIGHT_ARROW = (570, 150)


def arrow_controls():
    """Hold controls for the "Horizontal" axis: the virtual buttons "Left" and "Right"."""
    out = []
    for name, button_name, picture, (x, y) in (("left_control", "Left", "ui_arrow_left", LEFT_ARROW),
                                               ("right_control", "Right", "ui_arrow_right", RIGHT_ARROW)):
        out.append({"name": name, "components": [
            rect((x, y), (200, 200), (0, 0)),
            {"class": "Image", "sprite": picture, "color": [1, 1, 1, 0.75]},
            {"class": "VirtualButton", "button": button_name}]})
    return out


def won_panel(name, title, next_cls="helix_stack_next_level", next_op="yoyo", y=60):
    """The won panel: a title and the level buttons (next, and the restart named "restart")."""
    path = "Canvas/" + name
    return {"name": name, "active": False,
            "components": [rect((0, y), (560, 300)), {"class": "Image", "color": [0.1, 0.14, 0.26, 0.92]}],
            "children": [
                label("label", title, 54, (0, 80), (540, 100), (1, 0.85, 0.25, 1)),
                button("next", (-130, -60), (220, 100), (0.2, 0.75, 0.35, 1), "NEXT",
                       next_cls, path + "/next", next_op),
                button("restart", (130, -60), (220, 100), (0.9, 0.45, 0.2, 1), "AGAIN",
                       "restart_quake_level", path + "/restart", "selectscene")]}


def write_scene(name, scene):
    with open(os.path.join(HERE, "..", name + ".json"), "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")
