#!/usr/bin/env python3
"""Writes scenes/beats.json: a listener in headphones between two speakers, one controller of
each beat form, and the panel with its start, stop and form buttons."""
from scene_kit import BLACK, SKIN, binding, comp, label, obj, rect, ref, shape, write_scene

LEFT = [0.25, 0.55, 1, 1]
RIGHT = [1, 0.55, 0.2, 1]
PANEL = "Canvas/controls"


def control(name, pos, color, text, op):
    return obj(name, comps=[rect(pos, (200, 110)), comp("Image", color=color, sprite="rounded"),
                            comp("Button", on_click=[binding("BeatControls", PANEL, op)])],
               children=[label("label", text, 36, rsize=(190, 100))])


def speaker(name, x, color):
    return obj(name, (x, 0.9, 1.5), children=[
        shape("cabinet", "box", (0, 0, 0), (1.1, 1.8, 0.9), [0.16, 0.16, 0.2, 1]),
        shape("woofer", "sphere", (0, -0.35, -0.42), (0.7, 0.7, 0.2), color),
        shape("tweeter", "sphere", (0, 0.5, -0.42), (0.35, 0.35, 0.12), color)])


objects = [
    obj("Main Camera", (0, 1.6, -7.5), tag="MainCamera", rot=(8, 0, 0),
        comps=[comp("Camera", field_of_view=55, background=[0.08, 0.07, 0.16, 1])]),
    shape("floor", "box", (0, -0.1, 1), (14, 0.2, 8), [0.22, 0.2, 0.32, 1]),
    speaker("speaker_left", -1.7, LEFT),
    speaker("speaker_right", 1.7, RIGHT),
    obj("listener", (0, 1.4, 0), children=[
        shape("body", "capsule", (0, -0.9, 0), (0.9, 0.8, 0.6), [0.35, 0.3, 0.6, 1]),
        shape("head", "sphere", (0, 0.15, 0), (0.8, 0.9, 0.8), SKIN),
        shape("band", "box", (0, 0.52, 0), (0.92, 0.08, 0.16), BLACK),
        shape("cup_left", "sphere", (-0.45, 0.15, 0), (0.22, 0.4, 0.4), LEFT),
        shape("cup_right", "sphere", (0.45, 0.15, 0), (0.22, 0.4, 0.4), RIGHT)]),
    # The tones: each controller on an object with an audio source; the panel lets one sound.
    # SampleRate 0: the phase steps use the device's own rate, so the tones sound at the
    # 400 and 430 Hz the hint shows whatever rate the device runs at.
    obj("binaural_tone", comps=[comp("AudioSource"), comp("BinauralBeatController", SampleRate=0)]),
    obj("monaural_tone", comps=[comp("AudioSource"), comp("MonauralBeatController", SampleRate=0)]),
    obj("Canvas", comps=[comp("Canvas")], children=[
        label("title", "Beat tones", 60, (0, 560), (680, 90), (1, 0.9, 0.5, 1)),
        label("hint", "400 Hz left, 430 Hz right: a 30 Hz beat", 30, (0, 480), (680, 60)),
        obj("controls", comps=[rect((0, -420), (680, 330)),
                               comp("Image", color=[0, 0, 0, 0.45], sprite="rounded"),
                               comp("BeatControls",
                                    binaural=ref("binaural_tone", "BinauralBeatController"),
                                    monaural=ref("monaural_tone", "MonauralBeatController"),
                                    form_label=ref(PANEL + "/form"),
                                    state_label=ref(PANEL + "/state"))],
            children=[
                label("form", "BINAURAL", 44, (-150, 100), (320, 70), (0.7, 0.85, 1, 1)),
                label("state", "PLAYING", 44, (150, 100), (320, 70), (0.7, 1, 0.7, 1)),
                control("start_button", (-220, -50), [0.2, 0.7, 0.35, 1], "START", "start_tone"),
                control("stop_button", (0, -50), [0.85, 0.3, 0.25, 1], "STOP", "stop_tone"),
                control("form_button", (220, -50), [0.3, 0.45, 0.9, 1], "FORM", "toggle_form")]),
    ]),
]

write_scene("beats.json", {"objects": objects})
