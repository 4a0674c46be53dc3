#!/usr/bin/env python3
"""Writes scenes/15.json, the road repair with the line painting: REPAIR flies the camera to a
pothole in the right lane; FILL and a drag pour asphalt into it, SHOVEL and PRESS move their
tools to the drag's end, ROLLER sends the road roller back and forth over the patch until it is
dry; PAINT flies the camera along the road and brings out HOLD; holding HOLD walks the painter over
the 27 markers of the centre line, uncovering it, and the level panel follows. Cars pass by.

The ROLLER and PAINT buttons also hold the E and R keys, so a finger takes the same step as the
keyboard: the ROLLING bar (in the roller panel) comes out with the roller and fills from zero,
HOLD comes out at the paint view, and the done panel goes when each step begins."""
from scene_kit import (button, comp, hold_pad, label, level_panel, obj, particles, ref, shape,
                       write_scene)

ROLLER_PANEL = "Canvas/roller_panel"

FROZEN = {"freeze_position_x": True, "freeze_position_y": True, "freeze_position_z": True,
          "freeze_rotation_x": True, "freeze_rotation_y": True, "freeze_rotation_z": True}
PIECES, CARS = 9, 10
ASPHALT = [0.16, 0.16, 0.19, 1]
WET = [0.05, 0.05, 0.07, 1]
ROAD = [0.36, 0.37, 0.42, 1]
HOLE = (1.3, 0, 0)  # the pothole's centre, in the right lane
MARKERS = 27
LINE_Z0, LINE_STEP = -6.5, 0.5


def road():
    out = [shape("grass", "box", (0, -0.35, 5), (30, 0.5, 50), [0.45, 0.75, 0.35, 1]),
           shape("road", "box", (0, -0.1, 5), (5, 0.2, 50), ROAD, collider="solid"),
           shape("cross_road", "box", (0, -0.09, 16), (30, 0.2, 4), ROAD)]
    for side in (-1, 1):
        out.append(shape("kerb_%d" % (side + 1), "box", (side * 2.6, 0, 5), (0.2, 0.2, 50),
                         [0.95, 0.95, 0.9, 1]))
    # The old centre line past the repair.
    for i in range(8):
        out.append(shape("old_line_%d" % i, "box", (0, 0.01, 8 + 1.5 * i), (0.15, 0.02, 0.8),
                         [1, 1, 1, 1]))
    hx, _, hz = HOLE
    out.append(shape("pothole", "box", (hx, -0.01, hz), (1.6, 0.02, 1.6), [0.1, 0.08, 0.08, 1],
                     collider="solid"))
    out.append(obj("patch", (hx, 0.3, hz), comps=[
        comp("BoxCollider", size=[1.6, 0.6, 1.6], trigger=True),
        comp("roller_detect", rollerz=ref("wet_asphalt"), dry_asphalt=ref("dry_asphalt"),
             e={"template": "steam"}, t=ref("Canvas/paint_prompt"))]))
    out.append(shape("wet_asphalt", "box", (hx, 0.015, hz), (1.7, 0.03, 1.7), WET))
    dry = shape("dry_asphalt", "box", (hx, 0.012, hz), (1.7, 0.025, 1.7), [0.3, 0.31, 0.35, 1])
    dry["active"] = False
    out.append(dry)
    out.append(obj("pothole_centre", (hx, 0, hz)))
    # Cones around the works.
    for i, (x, z) in enumerate([(2.2, -1.4), (2.2, 1.4), (0.4, -1.4), (0.4, 1.4)]):
        out.append(shape("cone_%d" % i, "capsule", (x, 0.25, z), (0.25, 0.25, 0.25),
                         [1, 0.45, 0.1, 1],
                         children=[shape("band", "box", (0, 0.2, 0), (1.1, 0.25, 1.1),
                                         [1, 1, 1, 1])]))
    return out


def line():
    """The centre line: each marker is a white dash under a dark cover the painter lifts."""
    out = []
    markers = []
    for i in range(MARKERS):
        z = LINE_Z0 + LINE_STEP * i
        name = "marker_%d" % (i + 1)
        markers.append(ref(name))
        out.append(shape(name, "box", (0, 0.02, z), (0.15, 0.02, 0.3), [1, 1, 1, 1],
                         tag="whiteszzzz", extra=[
                             comp("BoxCollider", size=[1.5, 20, 0.5], trigger=True)]))
        out.append(shape("cover_%d" % (i + 1), "box", (0, 0.03, z), (0.2, 0.02, 0.35), ROAD,
                         extra=[comp("BoxCollider", size=[1.2, 20, 1], trigger=True),
                                comp("white_trig")]))
    return out, markers


def painter(markers):
    o = obj("painter", (0, 0.25, LINE_Z0 - 1), tag="white_trig", comps=[
        comp("SphereCollider", radius=0.1),
        comp("RigidBody", kinematic=True, use_gravity=False),
        comp("move_white", draw_white=markers, move=2.5,
             vanish_prop_final=ref("cones"), red_car=ref("red_car"), shovelz=ref("shovel"),
             smi1=ref("Canvas/face_worried"), smi2=ref("Canvas/face_happy"),
             two_panel=ref("Canvas/shovel_panel"), h_smile=ref("Canvas/face_cheer"),
             last_panel=ref("Canvas/last_panel"), paint_panel=ref("Canvas/paint_panel"),
             level_panel=ref("Canvas/won"))],
        children=[shape("cart", "box", (0, 0, 0), (0.4, 0.25, 0.55), [0.95, 0.8, 0.1, 1]),
                  shape("can", "capsule", (0, 0.25, 0), (0.2, 0.2, 0.2), [1, 1, 1, 1]),
                  shape("nozzle", "box", (0, -0.1, 0.3), (0.06, 0.06, 0.2), [1, 1, 1, 1])])
    return o


def tools():
    hx, _, hz = HOLE
    shovel = obj("shovel", (hx + 2.5, 0.6, hz - 1.5), comps=[
        comp("shovel_repair", pothole_centre=ref("pothole_centre"), RotationSpeed=3)],
        children=[shape("handle", "box", (0, 0.3, 0), (0.06, 0.9, 0.06), [0.6, 0.4, 0.2, 1]),
                  shape("blade", "box", (0, -0.2, 0.1), (0.35, 0.05, 0.4), [0.7, 0.72, 0.78, 1],
                        rot=(20, 0, 0))])
    presser = obj("presser", (hx - 2.5, 0.4, hz - 1.5), children=[
        shape("plate", "box", (0, -0.3, 0), (0.6, 0.1, 0.6), [0.3, 0.3, 0.35, 1]),
        shape("stem", "box", (0, 0.1, 0), (0.12, 0.7, 0.12), [0.9, 0.6, 0.1, 1]),
        shape("grip", "box", (0, 0.45, 0), (0.5, 0.1, 0.1), [0.1, 0.1, 0.1, 1])])
    roller = obj("roller", (hx - 2.2, 0.45, hz), tag="roller", active=False, comps=[
        comp("BoxCollider", size=[1.2, 0.8, 1.2]),
        comp("RigidBody", kinematic=True, use_gravity=False),
        comp("roller_move", speed=0.1)],
        children=[shape("drum", "capsule", (0.35, -0.15, 0), (0.6, 0.8, 0.6), [0.6, 0.6, 0.62, 1],
                        rot=(90, 0, 0)),
                  shape("body", "box", (-0.25, 0.1, 0), (0.8, 0.5, 1.0), [1, 0.8, 0.1, 1]),
                  shape("cab", "box", (-0.35, 0.5, 0), (0.5, 0.4, 0.8), [0.3, 0.6, 0.9, 1])])
    limits = [obj("limit_%d" % i, (x, 0.45, hz), tag="roll_limit", comps=[
        comp("BoxCollider", size=[0.3, 1, 2]), comp("RigidBody", use_gravity=False, **FROZEN)])
        for i, x in enumerate((hx - 3.6, hx + 3.6))]
    generator = obj("generate_asphalt", active=False, comps=[
        comp("LineRenderer", width=0.12, color=[0.1, 0.1, 0.12, 1]),
        comp("click_asphalt", asphalt_cube={"template": "asphalt_piece"}, shovel=ref("shovel"),
             presser=ref("presser"), shovel_panel=ref("Canvas/shovel_panel"),
             fill_panel=ref("Canvas/fill_panel"), move=3)])
    cones = obj("cones", children=[shape("barrier", "box", (HOLE[0], 0.3, -2.2), (1.8, 0.3, 0.1),
                                         [1, 0.2, 0.15, 1])])
    return [shovel, presser, roller, generator, cones] + limits


def traffic():
    def car(name, pos, cls, body, top, active=True, **fields):
        o = obj(name, pos, active=active, comps=[
            comp("BoxCollider", size=[0.8, 0.6, 1.6]),
            comp("RigidBody", use_gravity=False, freeze_rotation_x=True, freeze_rotation_y=True,
                 freeze_rotation_z=True),
            comp(cls, **fields)],
            children=[shape("body", "box", (0, 0, 0), (0.8, 0.4, 1.6), body),
                      shape("top", "box", (0, 0.3, -0.1), (0.7, 0.3, 0.8), top)] +
            [shape("wheel_%d" % i, "sphere", (x, -0.2, z), (0.2, 0.25, 0.25), [0.05, 0.05, 0.05, 1])
             for i, (x, z) in enumerate([(-0.4, 0.5), (0.4, 0.5), (-0.4, -0.5), (0.4, -0.5)])])
        o["layer"] = CARS
        return o
    glass = [0.7, 0.85, 1, 1]
    return [car("blue_bus", (-1.3, 0.35, 24), "blue_bus_traffic_script", [0.15, 0.35, 0.9, 1], glass),
            car("red_car_far", (-1.3, 0.35, -12), "red_car_traffic_script", [0.9, 0.15, 0.15, 1],
                glass, speed=2.5),
            car("green_car", (10, 0.35, 15.2), "green_car_traffic_script", [0.2, 0.75, 0.3, 1],
                glass),
            car("yellow_taxi", (-12, 0.35, 16.8), "yellow_taxi_traffic_script", [1, 0.85, 0.1, 1],
                [0.1, 0.1, 0.1, 1]),
            car("red_car", (-9, 0.35, 3), "red_car_repair", [0.9, 0.1, 0.2, 1], glass,
                active=False, speed=2.5)]


def templates():
    piece = obj("asphalt_piece", scale=(0.22, 0.12, 0.22), comps=[
        comp("MeshRenderer", mesh="box", color=ASPHALT), comp("BoxCollider"),
        comp("RigidBody", mass=0.2, freeze_rotation_x=True, freeze_rotation_z=True),
        comp("as_kinem")])
    piece["layer"] = PIECES
    steam = particles("steam", [0.95, 0.95, 1, 0.9], count=24, size=0.2, speed=1.5,
                      lifetime=0.9, gravity=-0.5)
    return {"asphalt_piece": piece, "steam": steam}


def camera():
    hx, _, hz = HOLE
    return [
        obj("Main Camera", (0, 13, -12), rot=(45, 0, 0), tag="MainCamera", comps=[
            comp("Camera", field_of_view=60, background=[0.6, 0.82, 1, 1]),
            comp("cam_repair", cam_point_asphalt=ref("cam_asphalt"),
                 cam_point_asphalt2=ref("pothole_centre"), cam_point=ref("cam_paint"),
                 cam_point2=ref("cam_paint_look"), cam_point_final=ref("cam_final"),
                 cam_point_final2=ref("cam_final_look"), move=8, move2=6, RotationSpeed=4)]),
        obj("cam_asphalt", (hx, 6, hz - 4)),
        obj("cam_paint", (0, 9, LINE_Z0 - 6)),
        obj("cam_paint_look", (0, 0, 0)),
        obj("cam_final", (5, 9, -9)),
        obj("cam_final_look", (0, 0, 1)),
        obj("controls", comps=[comp("controlzz", generate_asphalt=ref("generate_asphalt"),
                                    roller=ref("roller"), shovel_panel=ref("Canvas/shovel_panel"),
                                    roller_panel=ref(ROLLER_PANEL),
                                    paint_panel=ref("Canvas/paint_panel"),
                                    fill_panel=ref("Canvas/fill_panel"),
                                    done_panel=ref("Canvas/done_panel")),
                                comp("asphalt_gate", next_tool=ref("Canvas/fill_panel/shovel"))]),
    ]


def bar(name, cls, y, color, text):
    return obj(name, comps=[comp("LayoutRect", anchored_position=[0, y], size=[420, 36],
                                 anchor_min=[0.5, 0.5], anchor_max=[0.5, 0.5]),
                            comp("Image", color=[0.15, 0.15, 0.2, 0.8])],
               children=[obj("fill", comps=[comp("LayoutRect", size=[410, 28]),
                                            comp("Image", color=color, fill_method="horizontal"),
                                            comp(cls)]),
                         label("label", text, 26, (0, 36), (400, 40), (0.1, 0.1, 0.15, 1))])


def panel(name, children, active=False):
    return obj(name, active=active, comps=[
        comp("LayoutRect", size=[720, 1280])], children=children)


def face(name, text, color, active):
    return obj(name, active=active, comps=[
        comp("LayoutRect", anchored_position=[280, 520], size=[110, 110]),
        comp("Image", color=color, sprite="circle")],
        children=[label("label", text, 48, rsize=(110, 110), color=(0.1, 0.1, 0.1, 1))])


def canvas():
    won = level_panel("won", "Canvas/won", "ROAD FIXED!", (1, 0.9, 0.3, 1),
                      "helix_stack_next_level", "restart_quake_level", (0.12, 0.14, 0.2, 0.92))
    orange, blue = (0.95, 0.5, 0.15, 1), (0.2, 0.5, 0.9, 1)
    return obj("Canvas", comps=[comp("Canvas")], children=[
        label("title", "Fix the road!", 44, (0, 580), (680, 60), (0.1, 0.12, 0.25, 1)),
        face("face_worried", ":(", (1, 0.8, 0.3, 1), True),
        face("face_happy", ":)", (1, 0.85, 0.3, 1), False),
        face("face_cheer", ":D", (0.5, 0.95, 0.4, 1), False),
        bar("fill_bar", "filler_bar", 470, (0.95, 0.55, 0.15, 1), "ASPHALT"),
        panel("repair_options", [label("hint", "A pothole!", 52, (0, -250), (500, 80),
                                       (1, 1, 1, 1))], active=True),
        obj("repair", comps=[comp("LayoutRect", anchored_position=[0, -450], size=[300, 110]),
                             comp("Image", color=list(orange), sprite="rounded"),
                             comp("repair_button", repair_options=ref("Canvas/repair_options"),
                                  fill_panel=ref("Canvas/fill_panel")),
                             comp("Button", on_click=[{"target": ref("Canvas/repair",
                                                                     "repair_button"),
                                                      "operation": "clicked_repair_button"}])],
            children=[label("label", "REPAIR", 40, rsize=(290, 100))]),
        panel("fill_panel", [
            with_field(button("fill", (-170, -450), (260, 110), orange, "FILL", "fill_button",
                              "Canvas/fill_panel/fill", "clicked_fill_button"),
                       "fill_button", generate_asphalt=ref("generate_asphalt")),
            # Out once the ASPHALT bar is full (asphalt_gate on the controls).
            inactive(button("shovel", (170, -450), (260, 110), blue, "SHOVEL", "shovel_button",
                            "Canvas/fill_panel/shovel", "clicked_shovel_button"))]),
        panel("shovel_panel", [
            button("press", (-170, -450), (260, 110), blue, "PRESS", "press_button",
                   "Canvas/shovel_panel/press", "clicked_press_button"),
            with_key(with_field(button("roller", (170, -450), (260, 110), orange, "ROLLER",
                                       "roller_button", "Canvas/shovel_panel/roller",
                                       "click_roller_button"), "roller_button",
                                roller=ref("roller")), "E")]),
        # Created when the roller comes out, so the ROLLING bar starts from zero then.
        panel("roller_panel", [bar("roll_bar", "roll_filler", 390, (0.3, 0.85, 0.35, 1),
                                   "ROLLING")]),
        panel("paint_prompt", [
            with_key(button("paint", (0, -100), (300, 110), (0.9, 0.25, 0.5, 1), "PAINT",
                            "paint_repair", "Canvas/paint_prompt/paint", "clicked_paint_button"),
                     "R")]),
        # HOLD walks the painter, so it shows only from the paint view on.
        panel("paint_panel", [hold_pad("hold_paint", 260, 330, (200, 130), "Jump", "HOLD",
                                       color=(1, 1, 1, 0.6))]),
        obj("done_panel", active=False, comps=[
            comp("LayoutRect", anchored_position=[0, 250], size=[300, 80]),
            comp("Image", color=[0.2, 0.75, 0.35, 0.9], sprite="rounded")],
            children=[label("label", "DONE!", 44, rsize=(290, 70))]),
        obj("last_panel", active=False, comps=[
            comp("LayoutRect", anchored_position=[0, -300], size=[520, 90]),
            comp("Image", color=[1, 0.85, 0.2, 0.95], sprite="rounded")],
            children=[label("label", "AWESOME!", 56, rsize=(500, 80),
                            color=(0.3, 0.15, 0.05, 1))]),
        won])


def with_field(o, cls, **fields):
    for c in o["components"]:
        if c["class"] == cls:
            c.update(fields)
    return o


def inactive(o):
    o["active"] = False
    return o


def with_key(o, key):
    """The button also holds `key` while pressed, so it takes its key's whole step."""
    o["components"].append(comp("VirtualKey", key=key))
    return o


def main():
    markers_objs, markers = line()
    objects = camera() + road() + markers_objs + tools() + traffic() + [painter(markers),
                                                                        canvas()]
    ignore = [[PIECES, PIECES], [CARS, 0], [CARS, PIECES], [CARS, CARS]]
    write_scene("15.json", {"physics": {"ignore_layers": ignore}, "templates": templates(),
                            "objects": objects})


if __name__ == "__main__":
    main()
