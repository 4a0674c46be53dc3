"""What the two draw-football scenes share: the ball, the footballer with his puff, coins with
their sparkle, the goal mouth, the coin counter, the hint and the panels."""
from scene_kit import comp, ref, rect, label, button, figure_parts, particles, shape
from vehicle_kit import mesh, won_panel

WHITE = [0.97, 0.97, 0.97, 1]
PATCH = [0.1, 0.1, 0.12, 1]
GOLD = [1, 0.8, 0.15, 1]
BALL_RADIUS = 0.18


def ball(pos, extra=(), freeze_z=False):
    """The player's object: a dynamic ball tagged "Player" with black patches."""
    body = comp("RigidBody", mass=0.45, angular_drag=0.4, continuous=True)
    if freeze_z:
        body["freeze_position_z"] = True
    patches = [mesh("patch_%d" % i, "sphere", p, (0.32, 0.32, 0.32), PATCH)
               for i, p in enumerate([(0, 0.42, 0), (0.42, 0, 0), (-0.42, 0, 0), (0, 0, 0.42),
                                      (0, 0, -0.42), (0, -0.42, 0)])]
    return {"name": "ball", "tag": "Player", "position": list(pos),
            "scale": [2 * BALL_RADIUS] * 3,
            "components": [comp("MeshRenderer", mesh="sphere", color=WHITE),
                           comp("SphereCollider", radius=0.5, friction=0.5)] + [body] + list(extra),
            "children": patches}


def footballer(pos, rotation_speed=4, push=False):
    """Runs after the ball; his puff shows once the camera follows it. His origin is level with
    the ball's centre, so running at the ball keeps his feet on the ground; with `push` his
    feet carry a kinematic collider that nudges the ball along."""
    puff = {"name": "puff", "active": False, "position": [0, -0.35, -0.25], "components": [],
            "children": [mesh("cloud_%d" % i, "sphere", p, (0.22, 0.16, 0.22), [1, 1, 1, 0.85])
                         for i, p in enumerate([(0, 0, 0), (-0.14, 0.05, -0.08), (0.14, 0.04, -0.1)])]}
    figure = {"name": "figure", "position": [0, 0.4 - BALL_RADIUS, 0], "components": [],
              "children": figure_parts([0.85, 0.12, 0.15, 1], [0.95, 0.95, 0.95, 1], 0.8,
                                       hair=[0.25, 0.15, 0.08, 1]) + [puff]}
    comps = [comp("real_player", player_ball=ref("ball"), puff=ref("footballer/figure/puff"),
                  dist_ball=1, RotationSpeed=rotation_speed)]
    if push:
        comps = [comp("BoxCollider", size=[0.3, 0.3, 0.3]),
                 comp("RigidBody", kinematic=True)] + comps
    return {"name": "footballer", "position": list(pos), "components": comps, "children": [figure]}


def coin(name, pos):
    return {"name": name, "position": list(pos), "rotation": [90, 0, 0], "scale": [0.3, 0.05, 0.3],
            "components": [comp("MeshRenderer", mesh="cylinder", color=GOLD),
                           comp("SphereCollider", radius=1, trigger=True),
                           comp("draw_football_coin", c={"template": "sparkle"})]}


def templates(dot_scale=0.14, dot_collider=True):
    dot = {"name": "dot", "scale": [dot_scale] * 3,
           "components": [comp("MeshRenderer", mesh="sphere", color=[1, 1, 1, 1])]}
    if dot_collider:
        dot["components"].append(comp("SphereCollider", radius=0.5, friction=0.3))
    return {"dot": dot, "sparkle": particles("sparkle", GOLD, count=14, size=0.08, speed=1.5)}


def goal(pos, width=1.3, height=0.9, depth=0.6, facing_x=True, drawing=None, lost=None):
    """White posts and crossbar with a dark net behind, and the goal-mouth trigger; a goal
    switches `drawing` off and takes down a `lost` panel."""
    x, y, z = pos
    post = [0.95, 0.95, 0.95, 1]
    net = [0.15, 0.2, 0.25, 0.55]
    if facing_x:  # the mouth faces -x (side view)
        parts = [shape("bar", "box", (x, y + height, z), (depth, 0.06, 0.7), post),
                 shape("post_back", "box", (x + depth / 2, y + height / 2, z), (0.06, height, 0.7), post),
                 shape("net", "box", (x + depth / 2 + 0.05, y + height / 2, z + 0.2), (0.04, height, 0.6), net)]
        mouth = (depth, height, 1)
    else:  # the mouth faces -z
        parts = [shape("bar", "box", (x, y + height, z), (width, 0.06, 0.06), post),
                 shape("post_l", "box", (x - width / 2, y + height / 2, z), (0.06, height, 0.06), post),
                 shape("post_r", "box", (x + width / 2, y + height / 2, z), (0.06, height, 0.06), post),
                 shape("net", "box", (x, y + height / 2, z + depth), (width, height, 0.04), net)]
        mouth = (width - 0.1, height, depth)
    mouth_obj = {"name": "goal_mouth", "position": [x, y + height / 2, z + (0 if facing_x else depth / 2)],
                 "scale": list(mouth),
                 "components": [comp("BoxCollider", trigger=True),
                                comp("draw_goal", won=ref("Canvas/won"),
                                     **({"drawing": drawing} if drawing else {}),
                                     **({"lost": lost} if lost else {}))]}
    return parts + [mouth_obj]


def canvas(title, hint, extra=()):
    """Title, coin counter, the pulsing hint, a restart control and the won panel."""
    coins = {"name": "coins", "components": [rect((-130, -60), (220, 70), (1, 1)),
                                             comp("Image", sprite="rounded", border=24, color=[0, 0, 0, 0.35])],
             "children": [{"name": "icon", "components": [rect((-70, 0), (46, 46)),
                                                          comp("Image", sprite="circle", color=GOLD)]},
                          {"name": "value", "components": [rect((25, 0), (140, 60)),
                                                           comp("TextLabel", text="2020", size=38,
                                                                color=[1, 0.9, 0.5, 1]),
                                                           comp("coin_text")]}]}
    again = {"name": "again", "components": [rect((120, -60), (200, 70), (0, 1))],
             "children": [button("restart", (0, 0), (200, 70), (0.9, 0.45, 0.2, 0.9), "AGAIN",
                                 "restart_quake_level", "Canvas/again/restart", "selectscene", 30)]}
    hint_obj = label("hint", hint, 34, (0, 390), (680, 80), (1, 1, 1, 1))
    hint_obj["components"].append(comp("draw_text", speed=0.2))
    return {"name": "Canvas", "components": [comp("Canvas")], "children": [
        label("title", title, 40, (0, 470), (680, 70), (1, 0.9, 0.3, 1)), coins, again, hint_obj,
        *extra, won_panel("won", "GOAL!", y=250)]}
