#!/usr/bin/env python3
"""Writes scenes/jetpack.json, the jetpack ball race: the player's ball and two computer balls
fly along a long road (forward is +z). A speed pad boosts the player's ball to 400 units a
second; a thin wall further on stops it dead at that speed (continuous collision: nothing is
passed through); coins, a glass barrier and bouncing red balls line the way to the finish. Each computer ball
stops at a tape in its lane at the finish, where its fall piece (`fallzz`) marks the place it
took from the player on the finish panel: green, the faster, is always first of the two, so
its tape gives SECOND and red's THIRD. The player's finish takes the tapes away with the line.
Three bars at the top show how far each ball has come. The race is flown: the player's ball
carries a fall piece (`fall_cube`) that ends the race when it touches the road, two bars hang
high over its lane (`hit_bar_player`) and end it when it flies into one, and a ball that stops
for good (crashed and left there) or leaves the course has lost too."""
from scene_kit import (box, comp, hold_pad, label, level_panel, obj, particles, rect, ref, shape,
                       write_scene)

ROAD_END = 360
PAD_Z = 30          # the speed pad
WALL_Z = 190        # the wall the boosted ball smashes into
BARRIER_Z = 240     # glass that breaks when the ball hits it
FINISH_Z = 310
PLAYER_Y = 5
AI_TOP = 30         # the computer balls bob between 2.4 and 30
SKY_BARS, SKY_BAR_Y = (120, 280), 16


def jet_ball(name, pos, color, comps, flare_active=False):
    """A ball with a jetpack on its back and a flame under the jetpack."""
    return obj(name, pos, tag="Player" if name == "ball" else "ai", comps=[
        comp("MeshRenderer", mesh="sphere", color=list(color)),
        comp("SphereCollider", radius=0.5, friction=0.2)] + comps, children=[
        shape("stripe", "cylinder", (0, 0, 0), (1.02, 0.06, 1.02), [1, 1, 1, 1], rot=(0, 0, 90)),
        shape("eye_l", "sphere", (-0.16, 0.15, 0.44), (0.14, 0.18, 0.08), [1, 1, 1, 1]),
        shape("eye_r", "sphere", (0.16, 0.15, 0.44), (0.14, 0.18, 0.08), [1, 1, 1, 1]),
        shape("tank_l", "cylinder", (-0.2, 0.05, -0.52), (0.22, 0.3, 0.22), [0.6, 0.62, 0.68, 1]),
        shape("tank_r", "cylinder", (0.2, 0.05, -0.52), (0.22, 0.3, 0.22), [0.6, 0.62, 0.68, 1]),
        obj("flare", (0, -0.05, -0.8), active=flare_active, children=[
            shape("flame", "sphere", (0, 0, -0.5), (0.45, 0.45, 1.6), [1, 0.55, 0.1, 1]),
            shape("core", "sphere", (0, 0, -0.3), (0.25, 0.25, 0.9), [1, 0.95, 0.5, 1])])])


def body(gravity=True):
    return comp("RigidBody", mass=0.1, kinematic=True, continuous=True, use_gravity=gravity,
                freeze_rotation_x=True, freeze_rotation_y=True, freeze_rotation_z=True)


def balls():
    return [
        jet_ball("ball", (0, PLAYER_Y, 0), [0.2, 0.5, 1, 1], [
            body(),
            comp("ball_jetpack", flare=ref("ball/flare"), smash={"template": "smash"},
                 c={"template": "coin_spark"}, hor_speed=10, up_speed=5, down_speed=4,
                 turn_up_down=10),
            comp("fall_cube", r=ref("Canvas/lost"))]),
        jet_ball("ai_red", (-3, 3.5, 1), [0.95, 0.25, 0.25, 1],
                 [body(False), comp("ai_players", ai_hor_speed=8, ai_up_down_speed=3),
                  comp("fallzz", p=ref("Canvas/won/third"))], True),
        jet_ball("ai_green", (3, 6, 2), [0.3, 0.85, 0.35, 1],
                 [body(False), comp("ai_players", ai_hor_speed=9, ai_up_down_speed=5),
                  comp("fallzz", p=ref("Canvas/won/second"))], True),
    ]


def track():
    out = [box("road", (0, -0.5, ROAD_END / 2 - 20), (12, 1, ROAD_END + 40), [0.3, 0.32, 0.36, 1],
               collider="solid", tag="road"),
           box("grass_l", (-26, -0.6, ROAD_END / 2 - 20), (40, 1, ROAD_END + 40), [0.35, 0.7, 0.3, 1]),
           box("grass_r", (26, -0.6, ROAD_END / 2 - 20), (40, 1, ROAD_END + 40), [0.35, 0.7, 0.3, 1])]
    for i in range(ROAD_END // 20):
        z = -10 + i * 20
        out.append(box("dash_%d" % (i + 1), (0, 0.01, z), (0.25, 0.02, 6), [1, 1, 1, 1]))
        for side, x in (("l", -6.5), ("r", 6.5)):
            out.append(obj("pylon_%s%d" % (side, i + 1), (x, 0, z), children=[
                shape("pole", "cylinder", (0, 2, 0), (0.25, 2, 0.25), [0.95, 0.95, 0.95, 1]),
                shape("lamp", "sphere", (0, 4.2, 0), (0.6, 0.6, 0.6),
                      [1, 0.85, 0.2, 1] if i % 2 else [0.3, 0.8, 1, 1])]))
    # The speed pad: a glowing ring the ball flies through.
    out.append(obj("speed_pad", (0, PLAYER_Y, PAD_Z), tag="pickup_speedz", comps=[
        comp("BoxCollider", size=[3, 5, 1], trigger=True),
        comp("pickup", a={"template": "boost_ring"}, p=ref("ball"))], children=[
        shape("ring_top", "box", (0, 2.5, 0), (3.2, 0.3, 0.3), [0.2, 1, 0.9, 1]),
        shape("ring_bottom", "box", (0, -2.5, 0), (3.2, 0.3, 0.3), [0.2, 1, 0.9, 1]),
        shape("ring_l", "box", (-1.6, 0, 0), (0.3, 5.3, 0.3), [0.2, 1, 0.9, 1]),
        shape("ring_r", "box", (1.6, 0, 0), (0.3, 5.3, 0.3), [0.2, 1, 0.9, 1]),
        shape("arrow", "box", (0, 0, 0), (0.8, 0.8, 0.05), [0.6, 1, 0.95, 0.6],
              rot=(0, 0, 45))]))
    # A thin wall across the player's lane: at boost speed the ball moves 8 units a step.
    out.append(box("wall", (0, 5, WALL_Z), (4, 10, 0.4), [0.85, 0.3, 0.2, 1], collider="solid",
                   tag="obstaclez", children=[
                       box("brick_a", (0, 0.2, -0.6), (1.02, 0.02, 0.3), [0.65, 0.2, 0.15, 1]),
                       box("brick_b", (0, -0.2, -0.6), (1.02, 0.02, 0.3), [0.65, 0.2, 0.15, 1])]))
    out.append(box("glass", (0, 5, BARRIER_Z), (4, 8, 0.2), [0.6, 0.85, 1, 0.5], collider="solid",
                   extra=[comp("front_barrier_script")]))
    for i in range(8):
        z = 70 + i * 14
        out.append(obj("coin_%d" % (i + 1), (0, PLAYER_Y + (i % 3) - 1, z), tag="coinzzzz", comps=[
            comp("SphereCollider", radius=0.6, trigger=True), comp("coinz_collectz"),
            comp("Rotator", speed=160)], children=[
            shape("disc", "cylinder", (0, 0, 0), (0.8, 0.08, 0.8), [1, 0.8, 0.1, 1], rot=(90, 0, 0)),
            shape("face", "cylinder", (0, 0, 0), (0.5, 0.1, 0.5), [1, 0.93, 0.5, 1], rot=(90, 0, 0))]))
    for i in range(6):
        z = 255 + i * 9
        x = -5 if i % 2 else 5
        out.append(obj("bouncer_%d" % (i + 1), (x, 1 + i * 0.3, z), comps=[
            comp("MeshRenderer", mesh="sphere", color=[0.95, 0.15, 0.2, 1]),
            comp("SphereCollider", radius=0.5),
            comp("RigidBody", mass=1, freeze_rotation_x=True, freeze_rotation_z=True),
            comp("red_ball_bounce", force=12)], scale=(1, 1, 1)))
    # Bars high over the player's lane: flown into, they end the race.
    for i, z in enumerate(SKY_BARS):
        out.append(box("sky_bar_%d" % (i + 1), (0, SKY_BAR_Y, z), (3, 1, 1), [0.95, 0.95, 0.95, 1],
                       collider="solid", extra=[comp("hit_bar_player", r=ref("Canvas/lost"))], children=[
                           box("stripe_%d" % k, (-0.33 + k * 0.33, 0, 0), (0.16, 1.02, 1.02), [0.9, 0.15, 0.15, 1])
                           for k in range(3)]))
    squares = [box("sq_%d_%d" % (i, j), (-6 + i * 0.6 + 0.3, 11 + j * 0.6, 0), (0.6, 0.6, 0.1),
                   [0.08, 0.08, 0.1, 1] if (i + j) % 2 else [1, 1, 1, 1])
               for i in range(20) for j in range(2)]
    # The tapes in the computer balls' lanes: unseen, solid, tagged "finish_line", out of the
    # player's lane (its ball never leaves x 0).
    tapes = [obj("tape_%s" % side, (x, AI_TOP / 2 + 1, 0.8), tag="finish_line",
                 comps=[comp("BoxCollider", size=[2, AI_TOP + 2, 0.3])]) for side, x in (("l", -3), ("r", 3))]
    out.append(obj("finish", (0, 0, FINISH_Z), tag="finish_line", comps=[
        comp("BoxCollider", size=[12, 24, 1], center=[0, 12, 0], trigger=True),
        comp("finish_line", f=ref("Canvas/won"))], children=tapes + [
        box("post_l", (-6.2, 6, 0), (0.4, 12, 0.4), [0.9, 0.2, 0.2, 1]),
        box("post_r", (6.2, 6, 0), (0.4, 12, 0.4), [0.9, 0.2, 0.2, 1]),
        box("line", (0, 0.02, 0), (12, 0.03, 1), [1, 1, 1, 1])] + squares))
    return out


def race_bar(name, y, ball, color):
    """How far `ball` has come towards the finish (the hold-to-run course's progress bar)."""
    return [obj(name + "_back", comps=[rect((0, y), (420, 22)), comp("Image", color=[0.1, 0.12, 0.2, 0.5])]),
            obj(name, comps=[rect((0, y), (412, 14)), comp("Image", color=list(color)),
                             comp("inf_fill", player=ref(ball), enemy=ref("finish"))])]


def place(name, text):
    """A place on the finish panel, covering the title under it."""
    return obj(name, active=False, comps=[rect((0, 90), (540, 130)),
                                          comp("Image", color=[1, 0.85, 0.25, 1])],
               children=[label("label", text, 64, rsize=(540, 120), color=(0.35, 0.2, 0, 1))])


def canvas():
    won = level_panel("won", "Canvas/won", "FIRST PLACE!", (0.35, 0.2, 0, 1),
                      "helix_stack_next_level", "restart_quake_level", (1, 0.85, 0.25, 0.95))
    won["children"] += [place("second", "SECOND PLACE"), place("third", "THIRD PLACE")]
    return obj("Canvas", comps=[comp("Canvas")], children=[
        label("title", "Jetpack race!", 44, (0, 580), (660, 70), (0.1, 0.15, 0.35, 1)),
        label("hint", "hold FLY to rise, let go to sink; keep off the road", 24, (0, 530), (680, 50),
              (0.1, 0.15, 0.35, 1)),
        hold_pad("fly", 250, 90, (220, 220), "Jump", "FLY", sprite="circle",
                 color=(1, 0.6, 0.2, 0.65)),
        *race_bar("bar_ball", 490, "ball", (0.2, 0.5, 1, 1)),
        *race_bar("bar_green", 462, "ai_green", (0.3, 0.85, 0.35, 1)),
        *race_bar("bar_red", 434, "ai_red", (0.95, 0.25, 0.25, 1)),
        won,
        level_panel("lost", "Canvas/lost", "OUT OF THE RACE", (1, 1, 1, 1),
                    "helix_stack_next_level", "restart_quake_level", (0.15, 0.2, 0.4, 0.95)),
    ])


def main():
    objects = [obj("Main Camera", (0, PLAYER_Y + 3, -16), rot=(-4, 0, 0), tag="MainCamera", comps=[
        comp("Camera", field_of_view=72, background=[0.55, 0.8, 0.98, 1]),
        comp("jetpack_cam", ball=ref("ball"))])]
    objects += track()
    objects += balls()
    objects.append(canvas())
    # Left standing (a crash never flown on from) or out of the course: lost. Once out of the
    # race the finish shows nothing; once over the line the road and the bars are harmless.
    objects.append(obj("watch", comps=[comp(
        "course_watch", target=ref("ball"), lost=ref("Canvas/lost"), ends=[ref("Canvas/won")],
        min=[-20, -5, -20], max=[20, 60, ROAD_END + 20], still_time=10, time_limit=150,
        goals=[ref("finish", "finish_line")],
        hazards=[ref("ball", "fall_cube")] + [ref("sky_bar_%d" % (i + 1), "hit_bar_player")
                                              for i in range(len(SKY_BARS))])]))
    write_scene("jetpack.json", {
        "templates": {
            "smash": particles("smash", [0.95, 0.45, 0.15, 1], count=40, size=0.35, speed=6,
                               lifetime=1.2),
            "coin_spark": particles("coin_spark", [1, 0.85, 0.2, 1], count=12, size=0.2),
            "boost_ring": particles("boost_ring", [0.3, 1, 0.9, 1], count=30, size=0.3, speed=4,
                                    lifetime=0.8)},
        "objects": objects})


if __name__ == "__main__":
    main()
