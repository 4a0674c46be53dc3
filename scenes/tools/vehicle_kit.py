"""What the vehicle, runner and ball scene scripts add to scene_kit: primitives placed with a
colour and an optional box collider, the arrow controls at the bottom corners and a won panel
that can sit at any height."""
import scene_kit
from scene_kit import ref, rect, label, button, hold_pad  # noqa: F401 (re-exported)


def write_scene(name, scene):
    """Writes scenes/<name>.json."""
    scene_kit.write_scene(name + ".json", scene)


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


# The arrow controls sit at the bottom corners: centres (150, 150) and (570, 150) on the
# 720 x 1280 reference screen, which the demo scripts press.
LEFT_ARROW = (150, 150)
RIGHT_ARROW = (570, 150)


def arrow_controls():
    """Hold controls for the "Horizontal" axis."""
    return [hold_pad("left_control", LEFT_ARROW[0], LEFT_ARROW[1], (200, 200), "Horizontal-",
                     sprite="ui_arrow_left", color=(1, 1, 1, 0.75)),
            hold_pad("right_control", RIGHT_ARROW[0], RIGHT_ARROW[1], (200, 200), "Horizontal+",
                     sprite="ui_arrow_right", color=(1, 1, 1, 0.75))]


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
