#!/usr/bin/env python3
"""Writes scenes/businessman.json and scenes/salesman.json. The businessman sits at his desk
under a stock chart that draws itself (green above where it started, red below) and crashes to
the fail panel; SMILE makes him smile, X shows the final panel. The salesman walks up to a
door: KNOCK (X) brings his hand, which knocks twice and the door opens; DEAL (Z) closes the sale
in his sharp second suit."""
from scene_kit import (SKIN, binding, box, comp, figure_parts, key_pad, label, level_panel,
                       obj, rect, shape, write_scene)

SUIT = [0.15, 0.18, 0.3, 1]
TROUSERS = [0.1, 0.1, 0.15, 1]

# Chart points in canvas units from the chart's centre: up, up, a wobble, then the crash.
CHART = [(-220, 20), (-160, 70), (-100, 40), (-40, 110), (20, 60), (80, 10), (140, -60),
         (200, -150), (250, -175)]
CHART_START = (-280, 0)


def face(children=()):
    return [shape("eye_l", "sphere", (-0.035, 0.35, 0.085), (0.025, 0.03, 0.02), [0.1, 0.1, 0.1, 1]),
            shape("eye_r", "sphere", (0.035, 0.35, 0.085), (0.025, 0.03, 0.02), [0.1, 0.1, 0.1, 1])] + \
        list(children)


# Businessman --------------------------------------------------------------------------------------

def businessman():
    arm = obj("wave", (-0.17, 0.17, 0), rot=(0, 180, -30), comps=[
        comp("businessman_hand", speed=4, z1=-45, z2=-10)], children=[
        shape("sleeve", "box", (0, 0.16, 0), (0.07, 0.3, 0.08), SUIT),
        shape("palm", "sphere", (0, 0.34, 0), (0.08, 0.09, 0.05), SKIN)])
    parts = [p for p in figure_parts(SUIT, TROUSERS, hair=[0.3, 0.2, 0.1, 1]) if p["name"] != "arm_l"]
    return obj("businessman", (0, 0.85, 0.3), rot=(0, 180, 0), comps=[
        comp("businessman_smile", smile=ref_("businessman/smile"), final_panel=ref_("Canvas/final"))],
        children=parts + face([
            shape("mouth", "box", (0, 0.29, 0.09), (0.05, 0.008, 0.01), [0.45, 0.15, 0.15, 1]),
            obj("smile", active=False, children=[
                shape("grin", "sphere", (0, 0.285, 0.088), (0.07, 0.03, 0.02), [0.85, 0.2, 0.25, 1]),
                shape("teeth", "box", (0, 0.292, 0.097), (0.05, 0.01, 0.005), [1, 1, 1, 1])]),
            shape("tie", "box", (0, 0.12, 0.095), (0.04, 0.16, 0.01), [0.8, 0.1, 0.15, 1]),
            shape("shirt", "box", (0, 0.16, 0.093), (0.09, 0.1, 0.005), [0.95, 0.95, 0.95, 1])]) + [arm])


def ref_(path, component=None):
    return {"component": component, "object": path} if component else {"object": path}


def office():
    return [
        box("floor", (0, -0.05, 0), (8, 0.1, 8), [0.55, 0.45, 0.35, 1]),
        box("back_wall", (0, 2, 1.2), (8, 4, 0.1), [0.85, 0.88, 0.92, 1]),
        box("desk", (0, 0.6, -0.3), (1.6, 0.08, 0.7), [0.45, 0.28, 0.15, 1]),
        box("desk_front", (0, 0.32, -0.62), (1.6, 0.55, 0.05), [0.38, 0.22, 0.12, 1]),
        box("laptop", (-0.35, 0.66, -0.3), (0.4, 0.02, 0.28), [0.6, 0.62, 0.66, 1]),
        box("screen", (-0.35, 0.8, -0.17), (0.4, 0.26, 0.02), [0.2, 0.22, 0.28, 1]),
        shape("mug", "cylinder", (0.55, 0.7, -0.35), (0.08, 0.06, 0.08), [0.9, 0.3, 0.2, 1]),
        obj("pen", (0.25, 0.75, -0.45), rot=(0, 0, 70), comps=[
            comp("businessman_pen", speed=3, y_change=0.06)], children=[
            shape("barrel", "cylinder", (0, 0, 0), (0.025, 0.11, 0.025), [0.1, 0.3, 0.85, 1]),
            shape("tip", "cylinder", (0, -0.12, 0), (0.012, 0.02, 0.012), [0.85, 0.8, 0.3, 1])]),
        box("window", (1.9, 2.2, 1.14), (1.2, 1.4, 0.02), [0.6, 0.8, 0.95, 1]),
    ]


def chart():
    points = [obj("point_%d" % (i + 1), comps=[rect(p, (6, 6))]) for i, p in enumerate(CHART)]
    grid = [obj("grid_%d" % i, comps=[rect((0, -150 + i * 75), (600, 2)),
                                      comp("Image", color=[1, 1, 1, 0.12], raycast_target=False)])
            for i in range(5)]
    return obj("chart", comps=[rect((0, 330), (640, 440)),
                               comp("Image", color=[0.08, 0.1, 0.16, 0.95], raycast_target=False)],
               children=grid + [
                   label("ticker", "ACME CORP", 30, (-200, 185), (240, 50), (0.9, 0.9, 0.95, 1)),
                   obj("start_line", comps=[rect((0, 0), (600, 2)),
                                            comp("Image", color=[1, 1, 0.6, 0.4], raycast_target=False)]),
                   obj("points", children=points),
                   obj("dots", comps=[rect((0, 0), (640, 440))]),
                   obj("marker", comps=[
                       rect(CHART_START, (18, 18)),
                       comp("Image", color=[1, 1, 1, 1], sprite="circle", raycast_target=False),
                       comp("businessman_stock",
                            points=[ref_("Canvas/chart/points/point_%d" % (i + 1)) for i in range(len(CHART))],
                            stock_line={"template": "stock_dot"}, a=ref_("Canvas/chart/dots"),
                            fail_panel=ref_("Canvas/lost"), g=ref_("Canvas/chart"), speed=110)])])


def business_canvas():
    smile = obj("smile_button", comps=[
        rect((0, -420), (240, 100)), comp("Image", color=[1, 0.8, 0.2, 1], sprite="rounded"),
        comp("Button", on_click=[binding("businessman_smile", "businessman", "smile_face")])],
        children=[label("label", "SMILE", 36, rsize=(230, 90))])
    return obj("Canvas", comps=[comp("Canvas")], children=[
        label("title", "Big business", 44, (0, 590), (660, 70), (0.1, 0.15, 0.35, 1)),
        chart(), smile,
        level_panel("lost", "Canvas/lost", "MARKET CRASH!", (0.55, 0.05, 0.05, 1),
                    "helix_stack_next_level", "restart_quake_level", (1, 0.82, 0.78, 0.96)),
        level_panel("final", "Canvas/final", "CLOSING BELL", (0.1, 0.2, 0.45, 1),
                    "helix_stack_next_level", "restart_quake_level", (0.85, 0.92, 1, 0.96)),
    ])


def businessman_scene():
    objects = [obj("Main Camera", (0, 1.35, -2.4), rot=(8, 0, 0), tag="MainCamera", comps=[
        comp("Camera", field_of_view=50, background=[0.8, 0.85, 0.9, 1])])]
    objects += office()
    objects.append(businessman())
    objects.append(business_canvas())
    write_scene("businessman.json", {
        "templates": {"stock_dot": obj("stock_dot", comps=[
            rect((0, 0), (7, 7)), comp("Image", color=[1, 1, 1, 100 / 255], sprite="circle",
                                        raycast_target=False)])},
        "objects": objects})


# Salesman -----------------------------------------------------------------------------------------

DOOR_X = 0.86           # the door's face, looking along -x
HAND_START = (0.12, 0.92, 0.12)
KNOCK = (DOOR_X - 0.06, 1.02, 0.12)
SWING_BACK = (0.45, 1.02, 0.12)
HAND_END = (0.1, 0.62, 0.3)

HEAD_CONTROLLER = {
    "parameters": {},
    "clips": {"talk": {"length": 1.2, "curves": [
        {"path": "mouth", "property": "scale", "ease": "in_out_sine",
         "keys": [[0, [0.05, 0.01, 0.01]], [0.3, [0.05, 0.035, 0.01]], [0.6, [0.05, 0.01, 0.01]],
                  [0.9, [0.05, 0.03, 0.01]], [1.2, [0.05, 0.01, 0.01]]]}],
        # Half way through his pitch the salesman starts rocking his head.
        "events": [{"time": 0.6, "operation": "move_head"}]}},
    "layers": [{"name": "Base Layer", "default": "Talk",
                "states": [{"name": "Talk", "clip": "talk", "loop": True}]}]}


def suit(name, jacket, tie, active=True):
    return obj(name, active=active, children=[
        shape("jacket", "capsule", (0, 0.05, 0), (0.26, 0.2, 0.18), jacket),
        shape("arm_l", "box", (-0.17, 0.05, 0), (0.06, 0.3, 0.07), jacket, rot=(0, 0, -12)),
        shape("arm_r", "box", (0.17, 0.12, 0.06), (0.06, 0.22, 0.07), jacket, rot=(60, 0, 0)),
        shape("shirt", "box", (0, 0.16, 0.093), (0.09, 0.1, 0.005), [0.95, 0.95, 0.95, 1]),
        shape("tie", "box", (0, 0.12, 0.095), (0.04, 0.16, 0.01), tie)])


def salesman():
    legs = [p for p in figure_parts(SUIT, TROUSERS) if p["name"] in ("leg_l", "leg_r", "shoe_l", "shoe_r")]
    head = obj("head", (0, 0.33, 0), comps=[
        comp("AnimationController", controller="head"),
        comp("salesman_head", speed=5, z1=-10, z2=10)], children=[
        shape("face", "sphere", (0, 0, 0), (0.19, 0.19, 0.19), SKIN),
        shape("hair", "sphere", (0, 0.04, -0.02), (0.2, 0.13, 0.2), [0.15, 0.1, 0.05, 1]),
        shape("eye_l", "sphere", (-0.035, 0.02, 0.085), (0.025, 0.03, 0.02), [0.1, 0.1, 0.1, 1]),
        shape("eye_r", "sphere", (0.035, 0.02, 0.085), (0.025, 0.03, 0.02), [0.1, 0.1, 0.1, 1]),
        shape("mouth", "box", (0, -0.045, 0.09), (0.05, 0.01, 0.01), [0.5, 0.12, 0.12, 1])])
    return obj("salesman", (-0.1, 0.47 * 1.3, 0.12), rot=(0, 90, 0), scale=(1.3, 1.3, 1.3), comps=[
        comp("salesman_control", hand=ref_("hand"), s=ref_("Canvas/sold"), d=ref_("salesman/cash"),
             o=ref_("Canvas/won"), body1=ref_("salesman/body1"), body2=ref_("salesman/body2"))],
        children=legs + [
            suit("body1", [0.5, 0.5, 0.52, 1], [0.3, 0.3, 0.6, 1]),
            suit("body2", [0.1, 0.3, 0.8, 1], [1, 0.8, 0.1, 1], active=False),
            head,
            obj("case", (-0.2, -0.2, 0), children=[
                shape("box", "box", (0, 0, 0), (0.06, 0.22, 0.3), [0.35, 0.2, 0.1, 1]),
                shape("grip", "box", (0, 0.13, 0), (0.03, 0.03, 0.1), [0.2, 0.1, 0.05, 1])]),
            obj("cash", (-0.22, 0.1, 0.12), active=False, children=[
                shape("bill_%d" % i, "box", (0, i * 0.025, 0), (0.12, 0.02, 0.07), [0.35, 0.75, 0.35, 1],
                      rot=(0, i * 15, 0)) for i in range(4)])])


def glove_hand():
    return obj("hand", HAND_START, active=False, comps=[
        comp("salesman_hand", speed=1.2, lerp_speed=5, speed2=1.0, hand_point=ref_("points/knock"),
             knock_effect=ref_("Canvas/knock1"), knock_effect2=ref_("Canvas/knock2"),
             hand_lerp_point1=ref_("points/knock"), hand_lerp_point2=ref_("points/swing_back"),
             final_point=ref_("points/rest"), closed_door=ref_("door"))], children=[
        shape("glove", "sphere", (0, 0, 0), (0.14, 0.14, 0.12), [1, 1, 1, 1]),
        shape("cuff", "cylinder", (-0.08, 0, 0), (0.1, 0.04, 0.1), [0.5, 0.5, 0.52, 1], rot=(0, 0, 90))])


def house():
    brick = [0.75, 0.35, 0.25, 1]
    return [
        box("street", (0, -0.05, 0), (10, 0.1, 10), [0.6, 0.6, 0.62, 1]),
        box("step", (DOOR_X - 0.25, 0.05, 0.12), (0.5, 0.1, 1.2), [0.7, 0.7, 0.7, 1]),
        box("wall_a", (DOOR_X + 0.1, 1.5, -1.4), (0.2, 3, 2), brick),
        box("wall_b", (DOOR_X + 0.1, 1.5, 1.63), (0.2, 3, 2), brick),
        box("lintel", (DOOR_X + 0.1, 2.6, 0.12), (0.2, 0.8, 1.05), brick),
        box("hall", (DOOR_X + 0.6, 1.1, 0.12), (0.8, 2.2, 1.05), [1, 0.85, 0.5, 1]),
        box("open_door", (DOOR_X + 0.5, 1.1, 0.6), (0.9, 2.2, 0.06), [0.45, 0.25, 0.12, 1]),
        box("roof", (DOOR_X + 0.8, 3.1, 0), (1.8, 0.2, 6), [0.3, 0.2, 0.2, 1]),
        box("window", (DOOR_X - 0.01, 1.6, -1.2), (0.02, 0.8, 0.8), [0.6, 0.8, 0.95, 1]),
        obj("door", (DOOR_X + 0.03, 1.1, 0.12), children=[
            box("panel", (0, 0, 0), (0.06, 2.2, 1.0), [0.55, 0.3, 0.15, 1]),
            box("inset_top", (-0.035, 0.45, 0), (0.01, 0.7, 0.7), [0.45, 0.24, 0.12, 1]),
            box("inset_low", (-0.035, -0.5, 0), (0.01, 0.7, 0.7), [0.45, 0.24, 0.12, 1]),
            shape("knob", "sphere", (-0.05, 0, -0.38), (0.07, 0.07, 0.07), [0.95, 0.8, 0.2, 1])]),
        obj("points", children=[obj("knock", KNOCK), obj("swing_back", SWING_BACK),
                                obj("rest", HAND_END)]),
    ]


def sales_canvas():
    return obj("Canvas", comps=[comp("Canvas")], children=[
        label("title", "The salesman", 44, (0, 590), (660, 70), (0.1, 0.15, 0.35, 1)),
        label("hint", "KNOCK at the door; once it opens, close the DEAL", 26, (0, 540), (680, 50),
              (0.1, 0.15, 0.35, 1)),
        obj("knock1", active=False, comps=[rect((140, 230), (260, 80)),
                                           comp("TextLabel", text="KNOCK!", size=54, color=[1, 0.9, 0.2, 1])]),
        obj("knock2", active=False, comps=[rect((180, 320), (300, 80)),
                                           comp("TextLabel", text="KNOCK!!", size=62, color=[1, 0.6, 0.1, 1])]),
        obj("sold", active=False, comps=[rect((0, 420), (400, 110)),
                                         comp("TextLabel", text="SOLD!", size=96, color=[0.1, 0.7, 0.25, 1])]),
        key_pad("knock", 190, 120, (260, 140), "X", "KNOCK", color=(1, 0.6, 0.2, 0.8)),
        key_pad("deal", 530, 120, (260, 140), "Z", "DEAL", color=(0.2, 0.75, 0.35, 0.8)),
        # KNOCK until the hand is out; DEAL only once the door has opened (Z stays a key).
        obj("cues", comps=[
            comp("show_while", target=ref_("Canvas/knock"), watched=ref_("hand"),
                 while_active=False),
            comp("show_while", target=ref_("Canvas/deal"), watched=ref_("door"),
                 while_active=False)]),
        level_panel("won", "Canvas/won", "DEAL DONE!", (0.1, 0.35, 0.15, 1),
                    "helix_stack_next_level", "restart_quake_level", (0.85, 1, 0.85, 0.95)),
    ])


def salesman_scene():
    objects = [obj("Main Camera", (-3.0, 1.8, -3.2), rot=(10, 40, 0), tag="MainCamera", comps=[
        comp("Camera", field_of_view=55, background=[0.6, 0.8, 0.95, 1])])]
    objects += house()
    objects.append(salesman())
    objects.append(glove_hand())
    objects.append(sales_canvas())
    write_scene("salesman.json", {"controllers": {"head": HEAD_CONTROLLER}, "objects": objects})


def main():
    businessman_scene()
    salesman_scene()


if __name__ == "__main__":
    main()
