#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes scenes/2.json, the planet defender: the planet, the ring with its defenders, the
shield holder, the spawn points and the interface. Positions round the planet are worked out
here, so the guards stay evenly spaced when their number or radius changes.

    python3 scenes/tools/make_planet_scene.py
"""
import json
import math
import os

RING_R = 2.45  # where the defenders ride, on the ring the player spins
SHIELD_R = 1.78  # where the shields turn, just outside the planet


def rect(pos=(0,0), size=(100,100), amin=(0.5,0.5), amax=None, pivot=(0.5,0.5)):
    r = {"class": "LayoutRect"}
    if tuple(pos) != (0,0): r["anchored_position"] = list(pos)
    r["size"] = list(size)
    if tuple(amin) != (0.5,0.5) or (amax and tuple(amax) != (0.5,0.5)):
        r["anchor_min"] = list(amin); r["anchor_max"] = list(amax or amin)
    if tuple(pivot) != (0.5,0.5): r["pivot"] = list(pivot)
    return r


def label(text, size=40, color=(1,1,1,1), align="center"):
    l = {"class": "TextLabel", "text": text, "size": size}
    if tuple(color) != (1,1,1,1): l["color"] = list(color)
    if align != "center": l["alignment"] = align
    return l


def fill():
    """A rectangle covering its parent's."""
    return rect((0,0),(0,0),(0,0),(1,1))


def button(name, pos, size, color, caption, target_cls, op, extra=None, amin=(0.5,0.5), active=True, cap_size=40, sprite="rounded"):
    comps = [rect(pos, size, amin), {"class": "Image", "sprite": sprite, "color": list(color), "border": 24 if sprite=="rounded" else 0}]
    own = {"class": target_cls}
    if extra: own.update(extra)
    comps.append(own)
    return {"name": name, "active": active, "components": comps + [{"class": "Button", "on_click": [{"target": {"component": target_cls, "object": None}, "operation": op}]}],
            "children": [{"name": "caption", "components": [fill(), label(caption, cap_size)]}]}


def fix_targets(o, path):
    """Points each button's binding at the component on its own object, by path."""
    p = path + "/" + o["name"] if path else o["name"]
    for c in o.get("components", []):
        if c["class"] == "Button":
            for b in c["on_click"]:
                if b["target"]["object"] is None: b["target"]["object"] = p
    for ch in o.get("children", []): fix_targets(ch, p)


# Three defenders on the ring and six shields on the holder, each turned along its circle.
defenders = []
for i, th in enumerate((90, 210, 330)):
    t = math.radians(th)
    defenders.append({"name": f"defender_{i+1}", "position": [round(RING_R*math.cos(t),4), round(RING_R*math.sin(t),4), 0], "rotation": [0,0,th-90],
        "components": [{"class": "SpriteRenderer", "sprite": "planet_defender", "sorting_order": 3},
                       {"class": "BoxCollider2D", "size": [0.96, 0.36], "trigger": True},
                       {"class": "planet_defender", "hit_effect": {"template": "hit_effect"},
                        "point_1": {"template": "point_1"}, "point_2": {"template": "point_2"}}]})
shields = []
for i in range(6):
    th = i * 60
    t = math.radians(th)
    shields.append({"name": f"shield_{i+1}", "position": [round(SHIELD_R*math.cos(t),4), round(SHIELD_R*math.sin(t),4), 0], "rotation": [0,0,th-90], "scale": [0.9,0.9,1],
        "components": [{"class": "SpriteRenderer", "sprite": "planet_shield", "sorting_order": 2},
                       {"class": "BoxCollider2D", "size": [1.2, 0.35], "trigger": True},
                       {"class": "planet_shield", "hit_effect": {"template": "hit_effect"}}]})
# Spawn points of the two streams, just off the screen's edges (the camera shows 9 x 16).
spawn1 = [(-3.6, 7.4), (3.6, 7.4), (3.6, -7.4), (-3.6, -7.4)]
spawn2 = [(0, 8.6), (5.0, 1.5), (0, -8.6), (-5.0, -1.5)]
spawns = [{"name": f"a{i+1}", "position": [x, y, 0]} for i, (x, y) in enumerate(spawn1)] + \
         [{"name": f"b{i+1}", "position": [x, y, 0]} for i, (x, y) in enumerate(spawn2)]

def popup(name):
    return {"name": name, "components": [label("+1", 56, (1,1,1,1)) | {"sorting_order": 6},
            {"class": "planet_point_up"}, {"class": "play_panel_des", "des_time": 1.5}]}

templates = {
  "enemy": {"name": "enemy", "tag": "enemy", "scale": [1.1,1.1,1], "components": [
      {"class": "SpriteRenderer", "sprite": "planet_enemy", "sorting_order": 4},
      {"class": "RigidBody2D", "gravity_scale": 0},
      {"class": "CircleCollider2D", "radius": 0.25, "trigger": True},
      {"class": "planet_enemy", "move": 1.6}]},
  "hit_effect": {"name": "hit_effect", "components": [
      {"class": "ParticleEffect", "count": 28, "lifetime": 0.6, "speed": 3.5, "size": 0.3, "end_size": 0.05,
       "color": [1, 0.75, 0.3, 1], "end_color": [1, 0.2, 0.1, 0], "spread": 180},
      {"class": "play_panel_des", "des_time": 1.0}]},
  "hole": {"name": "hole", "scale": [0.9,0.9,1], "components": [{"class": "SpriteRenderer", "sprite": "planet_hole", "sorting_order": 2}]},
  "point_1": popup("point_1"),
  "point_2": popup("point_2"),
}

world = [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0,0,-10], "components": [
      {"class": "Camera", "orthographic": True, "orthographic_size": 8, "background": [0.02,0.02,0.06,1]}]},
  {"name": "background", "position": [0,0,5], "scale": [3.9,3.9,1], "components": [
      {"class": "SpriteRenderer", "sprite": "planet_stars", "sorting_order": -10},
      {"class": "planet_background_shake", "speed": 25}]},
  {"name": "planet_light", "active": False, "position": [0,0,0.2], "scale": [1.6,1.6,1], "components": [
      {"class": "SpriteRenderer", "sprite": "planet_glow", "sorting_order": 0}]},
  {"name": "planet", "components": [
      {"class": "SpriteRenderer", "sprite": "planet_1", "sorting_order": 1},
      {"class": "CircleCollider2D", "radius": 1.2, "trigger": True},
      {"class": "planet_main", "speed": 8,
       "planet_light": {"object": "planet_light"}, "continue_panel": {"object": "Canvas/continue_panel"},
       "bottom_panel": {"object": "Canvas/bottom_panel"}, "game_over_panel": {"object": "Canvas/game_over_panel"},
       "best_score_panel": {"object": "Canvas/best_score_panel"}, "pause_button": {"object": "Canvas/top_panel/pause_button"},
       "enemy_generator": {"object": "enemy_generator"}, "hit_effect": {"template": "hit_effect"}, "hole": {"template": "hole"},
       "planet1": "planet_1", "planet2": "planet_2", "planet3": "planet_3", "planet4": "planet_4"}]},
  {"name": "ring", "components": [
      # With the defenders spread evenly this mass gives an inertia of about 0.6: a hold
      # reaches the 350 degrees per second cut-off in about 1.4 s.
      {"class": "RigidBody2D", "gravity_scale": 0, "mass": 0.1},
      {"class": "planet_rotator", "speed": 30}],
   "children": [{"name": "track", "scale": [1.0,1.0,1], "components": [{"class": "SpriteRenderer", "sprite": "planet_ring", "sorting_order": 1}]}] + defenders},
  {"name": "shield_holder", "components": [{"class": "planet_shield_holder", "speed": -24}], "children": shields},
  {"name": "spawn", "children": spawns},
  {"name": "enemy_generator", "active": False, "components": [
      {"class": "planet_enemy_generate", "enemy_planet": {"template": "enemy"},
       "enemy_gen_points1": [{"object": f"spawn/a{i+1}"} for i in range(4)],
       "enemy_gen_points2": [{"object": f"spawn/b{i+1}"} for i in range(4)]}]},
  {"name": "sound_manager", "components": [{"class": "AudioSource"}, {"class": "planet_sound_manager"}]},
]

white = (1,1,1,1)
canvas = {"name": "Canvas", "components": [{"class": "Canvas"}], "children": [
  {"name": "name_panel", "components": [rect((0,-110),(680,240),(0.5,1),None,(0.5,1))], "children": [
      {"name": "title", "components": [rect((0,-10),(680,120),(0.5,1),None,(0.5,1)), label("PLANET DEFENDER", 64, (1,0.85,0.35,1))]},
      {"name": "hint", "components": [rect((0,-130),(680,70),(0.5,1),None,(0.5,1)), label("tap to turn the ring, hold to spin it", 30, (0.8,0.85,1,1))]}]},
  {"name": "best_score_panel", "components": [rect((0,-330),(600,70),(0.5,1),None,(0.5,1))], "children": [
      {"name": "best", "components": [fill(), label("BEST SCORE: 0", 40, (0.75,0.9,1,1)), {"class": "planet_hi_score"}]}]},
  {"name": "play_panel", "components": [fill()], "children": [
      button("play", (0,-370), (210,210), (0.2,0.75,0.35,0.95), "PLAY", "planet_play_button", "Click_play_planet",
             {"play_panel": {"object": "Canvas/play_panel"}, "name_panel": {"object": "Canvas/name_panel"},
              "bottom_panel": {"object": "Canvas/bottom_panel"}, "best_score_panel": {"object": "Canvas/best_score_panel"},
              "top_panel": {"object": "Canvas/top_panel"}, "enemy_generator": {"object": "enemy_generator"}},
             amin=(0.5,0.5), cap_size=52, sprite="circle")]},
  {"name": "top_panel", "active": False, "components": [rect((0,0),(0,130),(0,1),(1,1),(0.5,1)), {"class": "Image", "color": [0.05,0.07,0.15,0.75]}], "children": [
      {"name": "score", "components": [rect((40,-65),(420,80),(0,1),None,(0,0.5)), label("SCORE : 0", 46, white, "left"),
          {"class": "planet_score", "p": {"object": "Canvas/level_panel"}}, {"class": "planet_score_shake", "speed": 30}]},
      button("pause_button", (-70,-65), (90,90), (0.3,0.4,0.7,0.95), "II", "planet_pause_button", "pause_clicked",
             {"resume_panel": {"object": "Canvas/resume_panel"}}, amin=(1,1))]},
  {"name": "level_mark", "components": [rect((0,260),(10,10))]},
  {"name": "level_panel", "components": [rect((0,60),(600,110)), {"class": "GroupOpacity", "alpha": 0, "blocks_pointer": False},
      {"class": "planet_new_level_panel", "enabled": False, "targetColor": 0, "up_speed": 90, "p": {"object": "Canvas/level_mark"}}], "children": [
      {"name": "text", "components": [fill(), label("New Level : 1", 58, (0.5,1,0.6,1)), {"class": "planet_new_level_text"}]}]},
  {"name": "game_over_panel", "active": False, "components": [rect((0,-220),(680,140),(0.5,1),None,(0.5,1))], "children": [
      {"name": "text", "components": [fill(), label("GAME OVER", 84, (1,0.35,0.3,1))]}]},
  {"name": "continue_panel", "active": False, "components": [rect((0,-330),(700,200),(0.5,0.5))], "children": [
      button("restart", (-150,0), (250,110), (0.95,0.55,0.2,0.95), "RESTART", "planet_restart", "selectscene", cap_size=40),
      button("next", (150,0), (250,110), (0.25,0.55,0.9,0.95), "NEXT", "next_tap_jump_level", "yoyo", cap_size=40)]},
  {"name": "bottom_panel", "components": [rect((0,40),(700,100),(0.5,0),None,(0.5,0))], "children": [
      button("sound", (0,0), (220,80), (0.25,0.3,0.45,0.95), "SOUND", "planet_sound_toggle", "audio_toggle", cap_size=34)]},
  {"name": "resume_panel", "active": False, "components": [fill(), {"class": "Image", "color": [0,0,0,0.6]}], "children": [
      {"name": "text", "components": [rect((0,180),(600,120)), label("PAUSED", 80)]},
      button("resume", (0,-20), (280,110), (0.2,0.75,0.35,0.95), "RESUME", "planet_resume_button", "resume_clicked",
             {"resume_panel": {"object": "Canvas/resume_panel"}}, cap_size=42)]},
]}
fix_targets(canvas, "")
# P presses the game's own pause and resume buttons.
scene = {"templates": templates, "objects": world + [canvas],
         "pause_key": {"pause": "Canvas/top_panel/pause_button", "resume": "Canvas/resume_panel/resume"}}

# Short values on one line, longer ones indented, so the file reads and diffs well.
def fmt(v, ind=0, width=100):
    one = json.dumps(v, separators=(", ", ": "))
    if len(one) + ind <= width or not isinstance(v, (dict, list)) or not v:
        return one
    pad = " " * (ind + 2)
    if isinstance(v, dict):
        items = [pad + json.dumps(k) + ": " + fmt(x, ind + 2, width) for k, x in v.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * ind + "}"
    items = [pad + fmt(x, ind + 2, width) for x in v]
    return "[\n" + ",\n".join(items) + "\n" + " " * ind + "]"

OUT = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "2.json")
with open(OUT, "w") as f:
    f.write(fmt(scene) + "\n")
