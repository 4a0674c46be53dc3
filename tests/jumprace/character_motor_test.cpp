// SPDX-License-Identifier: MIT
// The character motor through its two players here, the runner and the yellow rival: ground
// from contact normals, the Tank and Direct steps, jumping and the "Jump"/"Land" triggers.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics3d/physics3d.hpp"
#include "games/jumprace/jump_race.hpp"
#include "support/test_support.hpp"

using namespace engine;
using testing_support::Game;

namespace {

// A runner named "r" with body and controller; `motor` is its class, `extra` more fields,
// `objects` more objects of the scene.
std::string
scene(const std::string& motor, const std::string& extra, const std::string& objects,
      const std::string& body = R"("freeze_rotation_x": true, "freeze_rotation_z": true)",
      const std::string& at = "[0, 0.5, 0]") {
    // `extra` and `objects` are pasted behind other entries and have to begin with a comma unless
    // empty, while `body` fills the braces of the RigidBody after its class and takes none in
    // front. The controller enters "Air" and "Landed" from any state by their triggers alone, so
    // the current state tells which trigger fired last. The box is 1 high, so at y 0.5 the runner
    // stands exactly on a floor at y 0.
    return R"({"controllers": {"runner": {"parameters": {"MoveSpeed": "float", "Grounded": "bool",
                 "Jump": "trigger", "Land": "trigger"},
          "layers": [{"name": "Base Layer", "default": "Idle", "states": ["Idle", "Air", "Landed"],
            "transitions": [{"from": "*", "to": "Air", "when": ["Jump"]},
                            {"from": "*", "to": "Landed", "when": ["Land"]}]}]}},
      "objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2, -5],
         "components": [{"class": "Camera"}]},
        {"name": "r", "tag": "Player", "position": )" +
           at + R"(, "components": [
          {"class": "BoxCollider", "size": [0.5, 1, 0.5], "friction": 0.8},
          {"class": "RigidBody", )" +
           body + R"(},
          {"class": "AnimationController", "controller": "runner"},
          {"class": ")" +
           motor + R"(", "m_animator": {"component": "AnimationController", "object": "r"},
           "m_rigidBody": {"component": "RigidBody", "object": "r"})" +
           extra + R"(}]})" + objects + "]}";
}

// Centred at -0.5 and 1 thick, the floor has its top at y 0. The leading comma lets it follow the
// runner in the object list.
const std::string k_floor =
    R"(, {"name": "floor", "position": [0, -0.5, 0], "components": [{"class": "BoxCollider", "size": [40, 1, 40]}]})";

// Looking up the base class lets one helper serve both the runner and the yellow rival.
game::character_motor& motor(Game& g) { return *g.obj("r").get_component<game::character_motor>(); }
Json field(const Component& c, const char* name) {
    return c.class_info()->find_field(name)->dump(c);
}
// The game time of the last jump, 0 before the first one. Tests recognise a jump by a change of
// this value, which works even when the jump force is 0 and nothing moves.
float stamp(Game& g) { return field(motor(g), "m_jumpTimeStamp").get<float>(); }

Collider* collider(Game& g, const std::string& path) {
    return g.obj(path).get_component<Collider>();
}

// A synthetic collision with `other` through contacts with these normals.
struct Contacts {
    // The list is kept beside the collision built from it, so both live equally long; keep the
    // struct alive while its `col` is in use.
    std::vector<Contact> contacts;
    Collision col;
    Contacts(Collider* other, std::initializer_list<Vec3> normals) {
        for (Vec3 n : normals) contacts.push_back({{}, n.normalized(), 0});
        col.collider = other;
        col.object = &other->object();
        // Assigned after the loop, when the list is complete and no longer grows.
        col.contacts = contacts;
    }
};

// Tilts straight up by the given angle: 0 is a floor, 90 a wall and 180 a ceiling. The upward part
// is the cosine, so 60 degrees gives 0.5.
Vec3 slope_normal(float degrees) { return Quat::euler(0, 0, degrees) * Vec3::up(); }

} // namespace

TEST(CharacterMotor, RunnerLandsOnTheFloorAndCountsItAsGround) {
    Game g;
    g.load(scene("jump_race_move", "", k_floor,
                 R"("freeze_rotation_x": true, "freeze_rotation_z": true)", "[0, 1.5, 0]"));
    auto& m = motor(g);
    auto* anim = g.obj("r").get_component<AnimationController>();
    // The runner starts 1 unit above its standing height. Five frames drop it by only a few
    // hundredths, while the whole fall takes about 0.45 s, well within the second that follows.
    g.step(5);
    EXPECT_FALSE(m.grounded()) << "still falling";
    EXPECT_TRUE(anim->is_state("Idle"));
    g.run_for(1.0);
    EXPECT_TRUE(m.grounded());
    ASSERT_EQ(m.ground_colliders().size(), 1u);
    EXPECT_EQ(m.ground_colliders()[0].raw(), collider(g, "floor"));
    EXPECT_TRUE(anim->get_bool("Grounded"));
    EXPECT_TRUE(anim->is_state("Landed")) << "\"Land\" fired on touching ground";
}

TEST(CharacterMotor, GroundIsAContactWithinSixtyDegreesOfUp) {
    struct Case {
        const char* name;
        float slope;
        bool ground;
    };
    // The limit is bracketed by 59 and 61 degrees, with upward parts of about 0.515 and 0.485;
    // exactly 60 is left out, where rounding could tip the result either way.
    constexpr Case cases[] = {{"flat", 0, true},        {"30 degrees", 30, true},
                              {"59 degrees", 59, true}, {"61 degrees", 61, false},
                              {"wall", 90, false},      {"ceiling", 180, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game g;
        // Without gravity and 5 units up, the runner does not touch the real floor, so the
        // hand-made contact is the only one it hears of.
        g.load(scene("jump_race_ai_yellow", "", k_floor, R"("use_gravity": false)", "[0, 5, 0]"));
        auto& m = motor(g);
        Contacts t(collider(g, "floor"), {slope_normal(c.slope)});
        m.on_collision_begin(t.col);
        EXPECT_EQ(m.grounded(), c.ground);
        EXPECT_EQ(m.ground_colliders().size(), c.ground ? 1u : 0u);
    }
}

TEST(CharacterMotor, GroundListFollowsTheContactsWhileTheyLast) {
    Game g;
    g.load(scene(
        "jump_race_ai_yellow", "",
        k_floor +
            R"(, {"name": "wall", "position": [5, 0, 0], "components": [{"class": "BoxCollider"}]})",
        R"("use_gravity": false)", "[0, 5, 0]"));
    auto& m = motor(g);
    Collider* floor = collider(g, "floor");
    Collider* wall = collider(g, "wall");
    Contacts flat(floor, {slope_normal(0), slope_normal(0)});
    Contacts steep(floor, {slope_normal(80)});
    Contacts side(wall, {slope_normal(90)});
    // The steep normal comes first, so a motor that looked at the first contact alone would get
    // this one wrong.
    Contacts mixed(floor, {slope_normal(80), slope_normal(10)});

    m.on_collision_begin(flat.col);
    m.on_collision_begin(flat.col);
    EXPECT_EQ(m.ground_colliders().size(), 1u) << "listed once however often it begins";
    m.on_collision_begin(side.col);
    m.on_collision_continue(side.col);
    EXPECT_TRUE(m.grounded()) << "a wall touched while standing keeps the runner grounded";
    EXPECT_EQ(m.ground_colliders().size(), 1u) << "and is never listed";
    // Ending a contact may only remove that collider; clearing the grounded state outright would
    // lose the floor here.
    m.on_collision_end(side.col);
    EXPECT_TRUE(m.grounded()) << "leaving the wall leaves the floor listed";

    m.on_collision_continue(mixed.col);
    EXPECT_TRUE(m.grounded()) << "any flat contact among steep ones keeps it ground";
    // No end event comes in between: the motor has to drop the floor because the contact, though
    // it lasts, has become too steep.
    m.on_collision_continue(steep.col);
    EXPECT_FALSE(m.grounded()) << "ground touched only through steep contacts stops counting";
    EXPECT_TRUE(m.ground_colliders().empty());
    // In the same way the floor has to be listed again from a continuing contact, without a new
    // begin.
    m.on_collision_continue(flat.col);
    EXPECT_TRUE(m.grounded()) << "and counts again once a flat contact comes back";
    m.on_collision_end(flat.col);
    EXPECT_FALSE(m.grounded());
    EXPECT_TRUE(m.ground_colliders().empty());
}

TEST(CharacterMotor, WallAndRampInTheWorld) {
    // Standing on the floor and pushed against a wall: grounded, and only the floor listed.
    Game g;
    // The wall's near face is at z 1 and the runner's half depth is 0.25, so they meet with its
    // centre at 0.75. The bounds of 0.6 and 1.25 below allow for some sinking in. At speed 3 for 2
    // s it would get far beyond that if the wall did not hold.
    g.load(scene(
        "jump_race_move", R"(, "m_controlMode": 0, "m_moveSpeed": 3)",
        k_floor +
            R"(, {"name": "wall", "position": [0, 1, 1.5], "components": [{"class": "BoxCollider", "size": [4, 2, 1]}]})",
        R"("freeze_rotation_x": true, "freeze_rotation_y": true, "freeze_rotation_z": true)"));
    g.rt.input().key_event(Key::w, true);
    g.run_for(2.0);
    auto& m = motor(g);
    // Placed by position each frame, it sinks a little into the wall before the world pushes
    // it back out, but never through.
    EXPECT_LT(g.obj("r").position().z, 1.25f) << "the wall stops it";
    EXPECT_GT(g.obj("r").position().z, 0.6f) << "it ran into the wall";
    EXPECT_TRUE(m.grounded());
    ASSERT_EQ(m.ground_colliders().size(), 1u);
    EXPECT_EQ(m.ground_colliders()[0].raw(), collider(g, "floor"));

    // Resting on a 25-degree ramp is standing on ground; sliding down a 70-degree one is not.
    for (float deg : {25.0f, 70.0f}) {
        SCOPED_TRACE(deg);
        Game r;
        // The rival jumps by itself whenever it is grounded, so its jump force is set to 0 to keep
        // it on the ramp.
        r.load(scene(
            "jump_race_ai_yellow", R"(, "m_jumpForce": 0)",
            R"(, {"name": "ramp", "rotation": [0, 0, )" + std::to_string(deg) +
                R"(], "components": [{"class": "BoxCollider", "size": [30, 1, 4], "friction": 1}]})",
            R"("freeze_rotation_x": true, "freeze_rotation_y": true, "freeze_rotation_z": true)",
            "[0, 1.6, 0]"));
        // The runner starts above the ramp and may slide off the steep one, so a single check at
        // the end could miss the contact; instead every frame is looked at.
        bool ever = false;
        for (int i = 0; i < 40; ++i) {
            r.step(1);
            ever = ever || motor(r).grounded();
        }
        EXPECT_EQ(ever, deg < 60);
    }
}

TEST(CharacterMotor, RunnerJumpsOncePerPressOfJump) {
    Game g;
    g.load(scene("jump_race_move", "", k_floor));
    auto& in = g.rt.input();
    g.run_for(0.5);
    // Asserted first, since a runner in the air would ignore the press and the checks below would
    // fail for the wrong reason.
    ASSERT_TRUE(motor(g).grounded());
    EXPECT_EQ(stamp(g), 0) << "no jump without the button";
    in.key_event(Key::space, true);
    g.step(1);
    float t1 = stamp(g);
    EXPECT_NEAR(t1, g.rt.game_time(), 1e-5);
    g.step(1);
    auto* body = g.obj("r").get_component<RigidBody>();
    // The scene leaves m_jumpForce at its default of 4. One frame of gravity takes off 9.81 / 60,
    // about 0.16, which leaves roughly 3.84.
    EXPECT_NEAR(body->velocity().y, 4 - 9.81f / 60, 0.1f) << "upward impulse of m_jumpForce";
    // A quarter of 4 is 1, directed against the runner's facing along +z.
    EXPECT_NEAR(body->velocity().z, -1, 0.05f) << "and a push back of m_jumpForce / 4";
    // The flight lasts about 2 * 4 / 9.81, or 0.8 s, so after 2 s the runner is down again and the
    // interval is long over. Just the missing new press holds it back.
    g.run_for(2.0);
    EXPECT_EQ(stamp(g), t1) << "holding the button does not repeat the jump";
    EXPECT_TRUE(g.obj("r").get_component<AnimationController>()->is_state("Landed"));
}

TEST(CharacterMotor, PressesTooSoonOrInTheAirAreIgnored) {
    // With no jump force the runner stays on the floor, so only the interval gates it.
    Game g;
    g.load(scene("jump_race_move", R"(, "m_jumpForce": 0)", k_floor));
    auto& in = g.rt.input();
    g.run_for(0.5);
    // One frame down and one frame up, so that the next tap counts as a new press.
    auto tap = [&] {
        in.key_event(Key::space, true);
        g.step(1);
        in.key_event(Key::space, false);
        g.step(1);
    };
    tap();
    float t1 = stamp(g);
    // If the first tap had not jumped, t1 would be 0 and the comparison after the second tap would
    // prove nothing.
    ASSERT_GT(t1, 0);
    // With the frames of the taps, the second press comes about 0.13 s after the first and the
    // third about 0.37 s after it, on either side of the 0.25 s interval.
    g.run_for(0.1);
    tap();
    EXPECT_EQ(stamp(g), t1) << "0.25 s have not passed";
    g.run_for(0.2);
    tap();
    EXPECT_GT(stamp(g), t1 + 0.25f);

    // Airborne: a runner dropped from high up cannot jump on the way down.
    Game air;
    // Falling 7.5 units takes about 1.2 s, so at half a second the runner is still far above the
    // floor.
    air.load(scene("jump_race_move", "", k_floor, R"("mass": 1)", "[0, 8, 0]"));
    air.run_for(0.5);
    air.rt.input().key_event(Key::space, true);
    air.step(2);
    EXPECT_EQ(stamp(air), 0);
}

TEST(CharacterMotor, RivalJumpsWheneverGroundedAndTheIntervalHasPassed) {
    Game g;
    // No input is fed in this test; the rival decides on its own, and with no jump force it stays
    // on the floor so that the interval alone sets the pace.
    g.load(scene("jump_race_ai_yellow", R"(, "m_jumpForce": 0)", k_floor));
    std::vector<float> stamps;
    for (int i = 0; i < 90; ++i) {
        g.step(1);
        // Takes the first stamp once it is above 0, and after that a stamp that differs from the
        // one before, so each jump is recorded once.
        if (stamps.empty() ? stamp(g) > 0 : stamp(g) != stamps.back()) stamps.push_back(stamp(g));
    }
    // 90 frames are 1.5 s, room for about six jumps 0.25 s apart. The motor can act just once a
    // frame, so a gap may come out one frame longer, which the tolerance below covers.
    ASSERT_GE(stamps.size(), 4u);
    for (size_t i = 1; i < stamps.size(); ++i)
        EXPECT_NEAR(stamps[i] - stamps[i - 1], 0.25f, 1.0f / 60 + 1e-4f);

    // With its force it leaves the ground: "Jump" fires, then "Land" on the way back.
    Game h;
    h.load(scene("jump_race_ai_yellow", "", k_floor));
    auto* anim = h.obj("r").get_component<AnimationController>();
    // The rival already touches the floor at the start and may enter "Landed" then, so a landing
    // counts only after "Air" has been seen.
    bool flew = false, landed_after = false;
    for (int i = 0; i < 120; ++i) {
        h.step(1);
        if (anim->is_state("Air")) flew = true;
        if (flew && anim->is_state("Landed")) landed_after = true;
    }
    EXPECT_TRUE(flew);
    EXPECT_TRUE(landed_after);
}

TEST(CharacterMotor, TankScalesBackwardsAndWalking) {
    struct Case {
        const char* name;
        Key key;
        bool shift;
        float speed; ///< along +z, fraction of m_moveSpeed
    };
    // Walking backwards has a factor of its own: multiplying 0.66 by 0.33 would give about 0.22,
    // not 0.16.
    const Case cases[] = {{"forward", Key::w, false, 1},
                          {"walking", Key::w, true, 0.33f},
                          {"backwards", Key::s, false, -0.66f},
                          {"backwards walking", Key::s, true, -0.16f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game g;
        // With neither floor nor gravity the runner floats, and the motor is all that moves it.
        g.load(scene("jump_race_move", R"(, "m_controlMode": 0)", "", R"("use_gravity": false)"));
        g.rt.input().key_event(c.key, true);
        if (c.shift) g.rt.input().key_event(Key::left_shift, true);
        // The input is smoothed, so the speed is given 1.5 s to settle before the distance is
        // measured over one second. m_moveSpeed is left at its default of 2, so walking covers 2 *
        // 0.33 = 0.66.
        g.run_for(1.5);
        float z0 = g.obj("r").position().z;
        g.run_for(1.0);
        EXPECT_NEAR(g.obj("r").position().z - z0, 2 * c.speed, 0.01f);
        auto* anim = g.obj("r").get_component<AnimationController>();
        EXPECT_NEAR(anim->get_float("MoveSpeed"), c.speed, 0.01f) << "signed in Tank mode";
    }
    // Sideways input turns it about its own y axis, 200 degrees per second at full input.
    Game t;
    t.load(scene("jump_race_move", R"(, "m_controlMode": 0)", "", R"("use_gravity": false)"));
    t.rt.input().key_event(Key::d, true);
    t.run_for(1.5);
    float y0 = t.obj("r").euler_angles().y;
    t.run_for(0.5);
    // Half a second at 200 degrees per second is 100. Adding 360 before the remainder keeps the
    // result right when the angle has wrapped round in between.
    EXPECT_NEAR(std::fmod(t.obj("r").euler_angles().y - y0 + 360, 360.0f), 100, 1);
    EXPECT_NEAR(t.obj("r").position().x, 0, 1e-4f) << "turning alone does not move it";
}

TEST(CharacterMotor, DirectRunsRelativeToTheCamera) {
    Game g;
    g.load(scene("jump_race_move", "", "", R"("use_gravity": false)"));
    // The tilt of 20 degrees checks the flattening: if it were kept, running forward would also
    // take the runner downwards.
    g.obj("Main Camera").set_euler_angles({20, 90, 0}); // looking along +x, tilted down
    g.rt.input().key_event(Key::w, true);
    g.run_for(2.0);
    Vec3 p = g.obj("r").position();
    // At full speed 2 s would cover 4 units; the lower bound leaves room for the input and the
    // direction to build up.
    EXPECT_GT(p.x, 2.5f) << "forward runs where the camera looks, flattened";
    EXPECT_NEAR(p.z, 0, 0.01f);
    EXPECT_NEAR(p.y, 0.5f, 1e-4f);
    EXPECT_NEAR(g.obj("r").euler_angles().y, 90, 0.5f) << "faces its running direction";
    auto* anim = g.obj("r").get_component<AnimationController>();
    EXPECT_NEAR(anim->get_float("MoveSpeed"), 1, 0.01f) << "the length of the input is kept";

    // Camera straight down: forward input flattens to nothing, so nothing moves or turns and
    // "MoveSpeed" keeps its last value.
    g.obj("Main Camera").set_euler_angles({90, 0, 0});
    // The key is let go for a second so that the smoothed input returns to 0 and the runner stands
    // still before its position is noted.
    g.rt.input().key_event(Key::w, false);
    g.run_for(1.0);
    // 0.7 is neither a standstill nor a full run, so finding it unchanged shows that the motor did
    // not write the parameter.
    anim->set_float("MoveSpeed", 0.7f);
    Vec3 before = g.obj("r").position();
    g.rt.input().key_event(Key::w, true);
    g.run_for(1.0);
    EXPECT_NEAR(distance(g.obj("r").position(), before), 0, 1e-4f);
    EXPECT_NEAR(g.obj("r").euler_angles().y, 90, 0.5f);
    EXPECT_FLOAT_EQ(anim->get_float("MoveSpeed"), 0.7f);
}

TEST(CharacterMotor, AnyOtherModeLogsAndMovesNothing) {
    Game g;
    // Mode 0 is Tank and the default runs Direct, so 2 is neither. Forward is held to make sure
    // that there is input to ignore.
    g.load(scene("jump_race_move", R"(, "m_controlMode": 2)", "", R"("use_gravity": false)"));
    g.rt.input().key_event(Key::w, true);
    g.run_for(0.5);
    EXPECT_NEAR(g.obj("r").position().z, 0, 1e-5f);
    EXPECT_TRUE(g.log.contains("Unsupported state"));
}
