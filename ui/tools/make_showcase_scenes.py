#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Writes the showcase scenes scenes/panels.json and scenes/character_view.json. The scene files
# are the data the game ships; this script is how they were laid out, kept so a change of
# layout can be made in one place and written again:
#     python3 ui/tools/make_showcase_scenes.py
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scenes", "tools"))
import humanoid_clips  # noqa: E402

SCENES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scenes")


def fmt(v, ind=0, width=100, prefix=0):
    """JSON with small values kept on one line."""
    s = json.dumps(v)
    if ind + prefix + len(s) <= width or not isinstance(v, (list, dict)) or not v:
        return s
    pad = " " * (ind + 2)
    if isinstance(v, list):
        items = [pad + fmt(x, ind + 2, width) for x in v]
        return "[\n" + ",\n".join(items) + "\n" + " " * ind + "]"
    items = []
    for k, x in v.items():
        key = json.dumps(k) + ": "
        items.append(pad + key + fmt(x, ind + 2, width, len(key)))
    return "{\n" + ",\n".join(items) + "\n" + " " * ind + "}"


# Interface building blocks (canvas units: 720x1280, y up, anchored positions from the anchors).
def rect(pos, size, amin=(0.5,0.5), amax=None, pivot=(0.5,0.5)):
    amax = amax or amin
    return {"class": "LayoutRect", "anchored_position": list(pos), "size": list(size),
            "anchor_min": list(amin), "anchor_max": list(amax), "pivot": list(pivot)}

def image(color, sprite="rounded", raycast=True, **kw):
    d = {"class": "Image", "sprite": sprite, "color": color}
    if sprite == "rounded": d["border"] = 20
    if not raycast: d["raycast_target"] = False
    d.update(kw)
    return d

def text(t, size=30, color="#ffffff", align="center"):
    return {"class": "TextLabel", "text": t, "size": size, "color": color, "alignment": align}

def fill():
    return rect((0,0), (0,0), (0,0), (1,1))

def bind(cls, path, op):
    return {"target": {"component": cls, "object": path}, "operation": op}

def button(name, pos, size, label, bindings, amin=(0.5,0.5), pivot=(0.5,0.5), color="#e8eef7", textcolor="#1d2533", extra=()):
    comps = [rect(pos, size, amin, amin, pivot), image(color), {"class": "Button", "on_click": bindings}] + list(extra)
    cap = {"name": "caption", "components": [fill(), text(label, 28, textcolor)]}
    return {"name": name, "components": comps, "children": [cap]}


def panels_scene():
    # name, effect, title, note, ease in, ease out (ease curve names), resting position,
    # colour, class, close operation, intro delay
    panels = [
        ("left", 1, "From left", "slides in from the left, out_back", "out_back", "in_back", (-177, 300), "#3465a4", "TweenMe", "CloseDisable", 0.0),
        ("right", 2, "From right", "slides in from the right, out_cubic", "out_cubic", "in_cubic", (177, 300), "#4e9a06", "TweenMe", "CloseDisable", 0.08),
        ("up", 3, "From up", "drops from above, out_bounce", "out_bounce", "in_quad", (-177, 75), "#b8860b", "TweenMe", "CloseDisable", 0.16),
        ("bottom", 4, "From bottom", "rises from below, out_quad", "out_quad", "in_quad", (177, 75), "#75507b", "TweenMe", "CloseDisable", 0.24),
        ("grow", 5, "Grow", "grows from nothing; backgrounds wait", "out_elastic", "in_back", (-177, -150), "#204a87", "PlaneTweener", "Close", 0.32),
        ("fade", 6, "Fade", "fades in and out, stays active", "in_out_sine", "in_out_sine", (177, -150), "#a40000", "TweenMe", "Close", 0.40),
    ]

    objects = [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"class": "Camera", "field_of_view": 60, "background": "#2b3445"}]},
        {"name": "world", "children": [
            {"name": "rays", "position": [0, -3.2, 6], "scale": [5, 5, 1],
             "components": [{"class": "SpriteRenderer", "sprite": "ui_rays", "color": [1, 1, 1, 0.7]},
                            {"class": "RotatingBackground", "rotationSpeed": 20}]},
            {"name": "coin", "position": [-2.6, -3.2, 0], "rotation": [-90, 0, 0], "scale": [0.8, 0.08, 0.8],
             "components": [{"class": "MeshRenderer", "mesh": "cylinder", "color": "#f5c211"},
                            {"class": "coin_rotate"}]},
            {"name": "propeller", "position": [-1.5, -3.2, 0],
             "components": [{"class": "propeller_rotate", "rot_speed": 280}],
             "children": [
                {"name": "blade_a", "scale": [1.0, 0.14, 0.05], "components": [{"class": "MeshRenderer", "mesh": "box", "color": "#d3d7cf"}]},
                {"name": "blade_b", "scale": [0.14, 1.0, 0.05], "components": [{"class": "MeshRenderer", "mesh": "box", "color": "#d3d7cf"}]},
                {"name": "hub", "position": [0, 0, -0.05], "scale": [0.22, 0.22, 0.22], "components": [{"class": "MeshRenderer", "mesh": "sphere", "color": "#cc0000"}]}]},
            {"name": "wheel", "position": [-0.4, -3.2, 0], "rotation": [0, 60, 0],
             "components": [{"class": "wheel_rotate", "speed": 120}],
             "children": [
                {"name": "tyre", "rotation": [0, 0, 90], "scale": [0.9, 0.12, 0.9], "components": [{"class": "MeshRenderer", "mesh": "cylinder", "color": "#2e3436"}]},
                {"name": "spoke", "scale": [0.26, 0.84, 0.08], "components": [{"class": "MeshRenderer", "mesh": "box", "color": "#edd400"}]}]},
            {"name": "motor", "position": [0.6, -3.2, 0],
             "components": [{"class": "motor_rotate"}],
             "children": [
                {"name": "rotor", "scale": [0.8, 0.3, 0.3], "components": [{"class": "MeshRenderer", "mesh": "box", "color": "#73d216"}]}]},
            {"name": "beacon", "position": [1.5, -3.2, 0],
             "components": [{"class": "light_rotate", "speed": 90}],
             "children": [
                {"name": "beam", "position": [0, 0.3, 0], "scale": [0.12, 0.6, 0.12], "components": [{"class": "MeshRenderer", "mesh": "box", "color": "#fce94f"}]},
                {"name": "lamp", "scale": [0.3, 0.3, 0.3], "components": [{"class": "MeshRenderer", "mesh": "sphere", "color": "#f57900"}]}]},
            {"name": "sign", "position": [2.55, -3.15, 0], "scale": [10, 10, 10], "children": [
                # Starts at a tenth of this scale and grows to about 0.085: it must begin below.
                {"name": "warning", "scale": [0.1, 0.1, 0.1],
                 "components": [{"class": "SpriteRenderer", "sprite": "ui_warning"},
                                                   {"class": "warning_symbol", "x_speed": 0.12, "y_speed": 0.12}]}]},
            {"name": "perfect_spawner", "position": [-1.6, -3.7, -0.8],
             "components": [{"class": "showcase_repeat", "model": {"template": "perfect"}, "interval": 2.0}]},
            {"name": "spicy_spawner", "position": [1.1, -3.7, -0.8],
             "components": [{"class": "showcase_repeat", "model": {"template": "spicy"}, "interval": 2.0, "delay": 1.0}]},
        ]},
    ]

    canvas_children = []
    # Top bar: title, a blinking star, pause (the frame's own button leads back to "0").
    canvas_children.append({"name": "top_bar", "components": [rect((0,0), (0,110), (0,1), (1,1), (0.5,1)), image("#1d2533", "white")],
        "children": [
            {"name": "title", "components": [rect((-40,0), (260,70)), text("Panels", 44)]},
            {"name": "badge", "components": [rect((-186, 0), (76, 76), (1,0.5), (1,0.5), (1,0.5)),
                                              image("#ffffff", "ui_star_1", raycast=False),
                                              {"class": "ImageBlinker", "images": ["ui_star_1", "ui_star_2", "ui_star_3"], "blinkTime": 0.5}]},
            button("pause", (-16, 0), (150, 70), "Pause", [bind("pause_crush", "ui/top_bar/pause", "selectscene")], (1,0.5), (1,0.5),
                   color="#fcaf3e", extra=[{"class": "pause_crush", "p": {"object": "ui/paused"}}]),
        ]})
    # Pause banner: fades in on real time when the pause button shows it.
    canvas_children.append({"name": "paused", "active": False, "components": [
            # Right of the frame's button back to the start screen, in the top left corner.
            rect((38,-120), (612,100), (0.5,1), (0.5,1), (0.5,1)), image("#5c3566"), {"class": "GroupOpacity"},
            {"class": "TweenMe", "showEffect": 6, "showOnEnable": True, "showTime": 0.3}],
        "children": [
            {"name": "label", "components": [rect((-85,0), (-190,0), (0,0), (1,1)), text("Paused: time scale 0", 30)]},
            button("resume", (-14, 0), (160, 70), "Resume", [bind("resume_crush", "ui/paused/resume", "selectscene")], (1,0.5), (1,0.5),
                   color="#8ae234", extra=[{"class": "resume_crush", "p": {"object": "ui/paused"}}]),
        ]})
    for name, effect, title, note, ein, eout, pos, colour, cls, closeop, delay in panels:
        path = "ui/panel_" + name
        tw = {"class": cls, "showEffect": effect, "showOnEnable": True, "showDelay": delay,
              "enableTweenType": ein, "disableTweenType": eout}
        if name == "up": tw["showTime"] = 0.7
        if name == "grow": tw["showTime"] = 0.6
        if name == "fade": tw["showTime"] = 0.5
        comps = [rect(pos, (330, 190)), image(colour)]
        children = []
        if name == "grow":
            tw["themeBg"] = {"component": "Image", "object": path + "/theme"}
            tw["rotatingBg"] = {"component": "Image", "object": path + "/rays"}
            children.append({"name": "theme", "components": [rect((0,0), (-16,-16), (0,0), (1,1)), image("#ffffff", "ui_stripes", raycast=False)]})
            children.append({"name": "rays", "components": [rect((0,-6), (170,170)), image([1,1,1,0.8], "ui_rays", raycast=False),
                                                             {"class": "RotatingBackground", "rotationSpeed": 45}]})
            children.append({"name": "star", "components": [rect((-38,-24), (64,64), (1,1), (1,1), (0.5,0.5)), image("#ffffff", "ui_star_3", raycast=False),
                                                             {"class": "ImageBlinker", "images": ["ui_star_1", "ui_star_2", "ui_star_3"], "blinkTime": 0.35}]})
        if name == "fade":
            comps.append({"class": "GroupOpacity"})
        comps.append(tw)
        children.append({"name": "title", "components": [rect((0,-14), (-20,50), (0,1), (1,1), (0.5,1)), text(title, 36)]})
        children.append({"name": "note", "components": [rect((0,-64), (-24,60), (0,1), (1,1), (0.5,1)), text(note, 20, "#eeeeec")]})
        children.append(button("close_" + name, (-12, 12), (130, 54), "Close", [bind(cls, path, closeop)], (1,0), (1,0), color="#eeeeec"))
        children.append({"name": "how", "components": [rect((14, 12), (150, 54), (0,0), (0,0), (0,0)), text(closeop, 20, "#d3d7cf", "left")]})
        canvas_children.append({"name": "panel_" + name, "components": comps, "children": children})
    # Open buttons along the bottom.
    cols = [-236, 0, 236]
    for i, (name, _, _, _, _, _, _, _, cls, _, _) in enumerate(panels):
        x = cols[i % 3]
        y = 92 if i < 3 else 16
        canvas_children.append(button("open_" + name, (x, y), (220, 64), "Open " + name,
                                      [bind(cls, "ui/panel_" + name, "Show")], (0.5,0), (0.5,0), color="#babdb6"))

    objects.append({"name": "ui", "components": [{"class": "Canvas"}], "children": canvas_children})

    templates = {
        "perfect": {"components": [text("PERFECT!", 44, "#fce94f"), {"class": "text_perfect", "speed": 0.5}]},
        "spicy": {"components": [text("SPICY!", 44, "#ef2929"), {"class": "text_spicy"}]},
    }
    return {"templates": templates, "objects": objects}


def character_view_scene():
    def mesh(name, shape, pos, scale, colour, rot=None, children=None):
        o = {"name": name, "position": pos, "scale": scale,
             "components": [{"class": "MeshRenderer", "mesh": shape, "color": colour}]}
        if rot: o["rotation"] = rot
        if children: o["children"] = children
        return o

    def pivot(name, pos, children):
        return {"name": name, "position": pos, "children": children}

    skin, shirt, trousers, shoe, cap = "#f1c27d", "#3465a4", "#2e3436", "#8f5902", "#cc0000"
    # The figure looks along its local -z (towards the camera at yaw 0).
    figure = {"name": "character", "position": [0, 0, 0], "rotation": [0, 0, 0],
      "components": [{"class": "AnimationController", "controller": "figure"},
                     {"class": "showcase_character",
                      "animator": {"component": "AnimationController", "object": "character"},
                      "state_label": {"component": "TextLabel", "object": "ui/state_label"}}],
      "children": [
        pivot("torso", [0, 0.95, 0], [
            mesh("body", "capsule", [0, 0.33, 0], [0.56, 0.36, 0.36], shirt),
            mesh("belt", "cylinder", [0, 0.03, 0], [0.5, 0.04, 0.34], "#2e3436"),
            mesh("backpack", "box", [0, 0.36, 0.24], [0.42, 0.46, 0.16], "#c17d11",
                 children=[mesh("flap", "box", [0, 0.28, 0.1], [0.9, 0.3, 0.6], "#8f5902")]),
            mesh("badge", "sphere", [0.13, 0.45, -0.17], [0.09, 0.09, 0.04], "#fce94f"),
            mesh("head", "sphere", [0, 0.86, 0], [0.36, 0.38, 0.36], skin, children=[
                mesh("eye_l", "sphere", [-0.22, 0.1, -0.42], [0.18, 0.18, 0.12], "#111111"),
                mesh("eye_r", "sphere", [0.22, 0.1, -0.42], [0.18, 0.18, 0.12], "#111111"),
                mesh("nose", "sphere", [0, -0.08, -0.5], [0.16, 0.16, 0.16], "#e9967a"),
                mesh("cap", "cylinder", [0, 0.42, 0], [1.04, 0.14, 1.04], cap),
                mesh("brim", "box", [0, 0.32, -0.55], [0.9, 0.05, 0.5], cap)]),
            pivot("left_arm", [-0.37, 0.58, 0], [
                mesh("sleeve", "capsule", [0, -0.26, 0], [0.15, 0.28, 0.15], shirt),
                mesh("hand", "sphere", [0, -0.58, 0], [0.14, 0.14, 0.14], skin)]),
            pivot("right_arm", [0.37, 0.58, 0], [
                mesh("sleeve", "capsule", [0, -0.26, 0], [0.15, 0.28, 0.15], shirt),
                mesh("hand", "sphere", [0, -0.58, 0], [0.14, 0.14, 0.14], skin)])]),
        pivot("left_leg", [-0.14, 0.95, 0], [
            mesh("leg", "capsule", [0, -0.45, 0], [0.2, 0.44, 0.2], trousers),
            mesh("shoe", "box", [0, -0.9, -0.06], [0.2, 0.1, 0.32], shoe)]),
        pivot("right_leg", [0.14, 0.95, 0], [
            mesh("leg", "capsule", [0, -0.45, 0], [0.2, 0.44, 0.2], trousers),
            mesh("shoe", "box", [0, -0.9, -0.06], [0.2, 0.1, 0.32], shoe)]),
      ]}

    # The humanoid's own clips; the triggers cross-fade between them.
    moves = ["idle", "walk", "run", "bow"]
    controllers = {"figure": {
        "parameters": {"idleTrigger": "trigger", "walkTrigger": "trigger",
                       "runTrigger": "trigger", "bowTrigger": "trigger"},
        "clips": humanoid_clips.clips(moves),
        "layers": [{"name": "Base Layer", "default": "Idle",
                    "states": [humanoid_clips.state(m) for m in moves],
                    "transitions": [
                        {"from": "*", "to": "Idle", "when": ["idleTrigger"], "duration": 0.2},
                        {"from": "*", "to": "Walk", "when": ["walkTrigger"], "duration": 0.2},
                        {"from": "*", "to": "Run", "when": ["runTrigger"], "duration": 0.2},
                        {"from": "*", "to": "Bow", "when": ["bowTrigger"], "duration": 0.2},
                        {"from": "Bow", "to": "Idle", "exit_time": 1, "duration": 0.25}]}]}}

    ui_children = [
        {"name": "top_bar", "components": [rect((0,0), (0,110), (0,1), (1,1), (0.5,1)), image("#1d2533", "white")],
         "children": [
            {"name": "title", "components": [rect((40,0), (420,70)), text("Character view", 40)]}]},
        {"name": "view_label", "components": [rect((0,-150), (600,70), (0.5,1), (0.5,1), (0.5,1)), text("Turn me round", 48)]},
        {"name": "state_label", "components": [rect((0,-215), (600,50), (0.5,1), (0.5,1), (0.5,1)), text("Playing: Idle", 28, "#d3d7cf")]},
        {"name": "left_arrow", "components": [rect((24,60), (120,120), (0,0.5), (0,0.5), (0,0.5)), image("#555753", "circle"),
            {"class": "Button", "on_click": [bind("UIManager", "ui", "LeftArrow")]}],
         "children": [{"name": "icon", "components": [rect((0,0), (70,70)), image("#ffffff", "ui_arrow_left", raycast=False)]}]},
        {"name": "right_arrow", "components": [rect((-24,60), (120,120), (1,0.5), (1,0.5), (1,0.5)), image("#555753", "circle"),
            {"class": "Button", "on_click": [bind("UIManager", "ui", "RightArrow")]}],
         "children": [{"name": "icon", "components": [rect((0,0), (70,70)), image("#ffffff", "ui_arrow_right", raycast=False)]}]},
    ]
    for i, (name, op) in enumerate([("Idle", "TriggerIdle"), ("Walk", "TriggerWalk"), ("Run", "TriggerRun"), ("Bow", "TriggerBow")]):
        ui_children.append(button(name.lower(), (-264 + 176 * i, 40), (160, 84), name, [bind("UIManager", "ui", op)],
                                  (0.5,0), (0.5,0), color="#babdb6"))

    objects = [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1.15, -5.2], "rotation": [4, 0, 0],
         "components": [{"class": "Camera", "field_of_view": 50, "background": "#3c4a5e"}]},
        mesh("floor", "cylinder", [0, -0.05, 0], [2.6, 0.05, 2.6], "#555753"),
        mesh("floor_ring", "cylinder", [0, -0.04, 0], [2.2, 0.05, 2.2], "#888a85"),
        figure,
        {"name": "ui", "components": [{"class": "Canvas"},
            {"class": "UIManager", "character": {"object": "character"},
             "characterAnimator": {"component": "AnimationController", "object": "character"},
             "viewStatusText": {"component": "TextLabel", "object": "ui/view_label"}}],
         "children": ui_children},
    ]
    return {"controllers": controllers, "objects": objects}


def write(name, scene):
    with open(os.path.join(SCENES, name + ".json"), "w") as f:
        f.write(fmt(scene) + "\n")


if __name__ == "__main__":
    write("panels", panels_scene())
    write("character_view", character_view_scene())
