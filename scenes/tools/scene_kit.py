"""Pieces the scene scripts share: primitives, interface elements, on-screen controls and the
won/lost panels with their level buttons."""
import json
import os

SKIN = [0.96, 0.78, 0.62, 1]
BLACK = [0.08, 0.08, 0.1, 1]

# The animation controller of the character motor's runners: the parameters it feeds.
RUNNER_CONTROLLER = {
    "parameters": {"MoveSpeed": "float", "Grounded": "bool", "Jump": "trigger", "Land": "trigger"},
    "layers": [{"name": "Base Layer", "default": "Idle",
                "states": ["Idle", {"name": "Run", "length": 0.5}, "Airborne",
                           {"name": "Landing", "length": 0.2, "loop": False}],
                "transitions": [
                    {"from": "Idle", "to": "Run", "when": ["MoveSpeed > 0.1", "Grounded"]},
                    {"from": "Run", "to": "Idle", "when": ["MoveSpeed < 0.1"]},
                    {"from": "*", "to": "Airborne", "when": ["Jump"]},
                    {"from": "*", "to": "Landing", "when": ["Land"]},
                    {"from": "Landing", "to": "Run", "exit_time": 1}]}]}


def comp(cls, **fields):
    d = {"class": cls}
    d.update(fields)
    return d


def ref(path, component=None):
    return {"component": component, "object": path} if component else {"object": path}


def obj(name, pos=(0, 0, 0), comps=(), children=(), rot=(0, 0, 0), scale=(1, 1, 1), tag=None,
        active=True):
    o = {"name": name, "position": list(pos), "rotation": list(rot), "scale": list(scale),
         "components": list(comps)}
    if children:
        o["children"] = list(children)
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    return o


def shape(name, mesh, pos, scale, color, rot=(0, 0, 0), collider=None, extra=(), tag=None,
          children=()):
    """A primitive with a colour; `collider` is None, "solid" or "trigger"."""
    comps = [comp("MeshRenderer", mesh=mesh, color=list(color))]
    if collider:
        kind = {"box": "BoxCollider", "sphere": "SphereCollider", "capsule": "CapsuleCollider",
                "cylinder": "BoxCollider"}[mesh]
        comps.append(comp(kind, trigger=collider == "trigger"))
    comps += list(extra)
    return obj(name, pos, comps, children, rot, scale, tag)


def box(name, pos, scale, color, **kw):
    return shape(name, "box", pos, scale, color, **kw)


# Interface ------------------------------------------------------------------------------------

def rect(pos, size, anchor=(0.5, 0.5)):
    return comp("LayoutRect", anchored_position=list(pos), size=list(size),
                anchor_min=list(anchor), anchor_max=list(anchor))


def label(name, text, size, pos=(0, 0), rsize=(300, 80), color=(1, 1, 1, 1), anchor=(0.5, 0.5)):
    return obj(name, comps=[rect(pos, rsize, anchor),
                            comp("TextLabel", text=text, size=size, color=list(color))])


def image(name, pos, size, color, sprite=None, anchor=(0.5, 0.5), children=(), rot=0,
          active=True):
    img = comp("Image", color=list(color))
    if sprite:
        img["sprite"] = sprite
    return obj(name, comps=[rect(pos, size, anchor), img], children=children,
               rot=(0, 0, rot), active=active)


def binding(cls, path, op):
    return {"target": ref(path, cls), "operation": op}


def button(name, pos, size, color, text, cls, path, op, text_size=34):
    """A button bound to operation `op` of a component `cls` on the button itself (`path`)."""
    return obj(name, comps=[rect(pos, size), comp("Image", color=list(color), sprite="rounded"),
                            comp(cls), comp("Button", on_click=[binding(cls, path, op)])],
               children=[label("label", text, text_size, rsize=(size[0] - 10, size[1] - 10))])


def level_panel(name, panel_path, title, title_color, next_cls, restart_cls, color, active=False):
    """A won or lost panel with the next-level and restart buttons; the restart button's object
    is named "restart", as the restart classes ask."""
    return obj(name, comps=[rect((0, 80), (560, 360)), comp("Image", color=list(color))],
               active=active, children=[
                   label("title", title, 64, (0, 90), (540, 120), title_color),
                   button("next", (-130, -80), (220, 100), (0.2, 0.75, 0.35, 1), "NEXT",
                          next_cls, panel_path + "/next", "yoyo"),
                   button("restart", (130, -80), (220, 100), (0.95, 0.5, 0.2, 1), "AGAIN",
                          restart_cls, panel_path + "/restart", "selectscene")])


def hold_pad(name, x, y, size, button_name, text=None, sprite="rounded", rot=0,
             color=(1, 1, 1, 0.35)):
    """An on-screen control that holds the named input button while a finger (or the mouse)
    that went down on it is held. (x, y) is its centre on the 720x1280 canvas from the
    bottom-left; the canvas scales it with the screen."""
    return _pad(name, x, y, size, text, sprite, rot, color,
                comp("VirtualButton", button=button_name))


def key_pad(name, x, y, size, key, text=None, sprite="rounded", color=(1, 1, 1, 0.35)):
    """An on-screen control that holds the keyboard key `key` while it is pressed."""
    return _pad(name, x, y, size, text, sprite, 0, color, comp("VirtualKey", key=key))


def _pad(name, x, y, size, text, sprite, rot, color, control):
    children = [label("label", text, 36, rsize=(size[0], size[1]))] if text else []
    return obj(name, comps=[rect((x, y), size, (0, 0)),
                            comp("Image", color=list(color), sprite=sprite), control],
               children=children, rot=(0, 0, rot))


def arrow_pad(prefix, cx, cy, gap=105, size=(110, 110), vertical=True, horizontal=True):
    """Arrows holding "Vertical+/-" and "Horizontal+/-" around (cx, cy)."""
    pads = []
    if vertical:
        pads += [hold_pad(prefix + "_up", cx, cy + gap, size, "Vertical+", sprite="triangle"),
                 hold_pad(prefix + "_down", cx, cy - gap, size, "Vertical-", sprite="triangle",
                          rot=180)]
    if horizontal:
        pads += [hold_pad(prefix + "_left", cx - gap, cy, size, "Horizontal-", sprite="triangle",
                          rot=90),
                 hold_pad(prefix + "_right", cx + gap, cy, size, "Horizontal+", sprite="triangle",
                          rot=-90)]
    return pads


def write_scene(file_name, scene):
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "..", file_name), "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")


def figure_parts(shirt, shorts, height=0.9, skin=SKIN, hair=None):
    """The look of a runner, as children of an object whose origin is at its middle: legs,
    body, arms and head, sized to `height`."""
    s = height / 0.9
    parts = [
        shape("leg_l", "box", (-0.07 * s, -0.28 * s, 0), (0.09 * s, 0.34 * s, 0.1 * s), shorts),
        shape("leg_r", "box", (0.07 * s, -0.28 * s, 0), (0.09 * s, 0.34 * s, 0.1 * s), shorts),
        shape("shoe_l", "box", (-0.07 * s, -0.43 * s, 0.03 * s), (0.1 * s, 0.05 * s, 0.16 * s), BLACK),
        shape("shoe_r", "box", (0.07 * s, -0.43 * s, 0.03 * s), (0.1 * s, 0.05 * s, 0.16 * s), BLACK),
        shape("body", "capsule", (0, 0.05 * s, 0), (0.26 * s, 0.2 * s, 0.18 * s), shirt),
        shape("arm_l", "box", (-0.17 * s, 0.05 * s, 0), (0.06 * s, 0.3 * s, 0.07 * s), shirt,
              rot=(0, 0, -12)),
        shape("arm_r", "box", (0.17 * s, 0.05 * s, 0), (0.06 * s, 0.3 * s, 0.07 * s), shirt,
              rot=(0, 0, 12)),
        shape("head", "sphere", (0, 0.33 * s, 0), (0.19 * s, 0.19 * s, 0.19 * s), skin),
    ]
    if hair:
        parts.append(shape("hair", "sphere", (0, 0.37 * s, -0.02 * s), (0.2 * s, 0.13 * s, 0.2 * s), hair))
    return parts


def particles(name, color, count=16, size=0.12, speed=2.5, lifetime=0.6, gravity=0.5, extra=()):
    """A one-shot burst that removes itself once it is over."""
    return obj(name, comps=[comp("ParticleEffect", count=count, size=size, speed=speed,
                                 lifetime=lifetime, gravity=gravity, color=list(color),
                                 end_color=[color[0], color[1], color[2], 0]),
                            comp("play_panel_des", des_time=lifetime + 0.2)] + list(extra))


def named_scene_panel(name, panel_path, title, title_color, color, next_cls, active=False):
    """A won or lost panel for a scene reached by name: NEXT moves on to the next scene in the
    start screen's gallery order (the next-level button past its chain), carrying `next_cls`
    too where the scene names its own; AGAIN restarts the scene."""
    p = level_panel(name, panel_path, title, title_color, "helix_stack_next_level",
                    "restart_quake_level", color, active)
    if next_cls != "helix_stack_next_level":
        for b in p["children"]:
            if b["name"] == "next":
                b["components"].insert(3, comp(next_cls))
    return p
