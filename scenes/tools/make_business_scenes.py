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


def main():
    businessman_scene()


if __name__ == "__main__":
    main()
