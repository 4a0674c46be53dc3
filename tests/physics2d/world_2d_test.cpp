// SPDX-License-Identifier: MIT
// The Box2D-facing layer on its own: small worlds stepped by hand.
#include "engine/physics2d/world_2d.hpp"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;
using namespace engine::physics2d;

namespace {

constexpr float k_step = 0.02f;

struct Counts {
    int begin = 0, stay = 0, end = 0;
};

// Events of the world involving `s`, then cleared.
Counts take(World& w, ShapeId s) {
    Counts c;
    for (const ContactEvent& e : w.events()) {
        if (!(e.a == s) && !(e.b == s)) continue;
        if (e.phase == ContactPhase::begin) ++c.begin;
        if (e.phase == ContactPhase::stay) ++c.stay;
        if (e.phase == ContactPhase::end) ++c.end;
    }
    w.clear_events();
    return c;
}

ShapeId add_floor(World& w) {
    BodyId floor = w.create_body({.type = BodyType2D::fixed, .position = {0, -0.5f}});
    return w.create_shape(floor, {.kind = ShapeKind::box, .size = {20, 1}});
}

} // namespace

// A box dropped on a floor lands on it, touches it once and rests there.
TEST(World2D, HelloWorld) {
    World w;
    ShapeId floor = add_floor(w);
    BodyId box = w.create_body({.position = {0, 2}});
    w.create_shape(box, {.kind = ShapeKind::box});
    Counts total;
    for (int i = 0; i < 150; ++i) {
        w.step(k_step);
        Counts c = take(w, floor);
        total.begin += c.begin;
        total.end += c.end;
    }
    EXPECT_NEAR(w.position(box).y, 0.5f, 0.02f);
    EXPECT_NEAR(w.angle(box), 0.0f, 0.01f);
    EXPECT_EQ(total.begin, 1);
    EXPECT_EQ(total.end, 0);
    EXPECT_EQ(w.touching_count(), 1);
}

// Box2D limits motion to 2 units and a quarter turn per step; our step splits itself so a
// fast body keeps the velocity it was given.
TEST(World2D, FastBodiesKeepTheirVelocity) {
    struct Case {
        const char* name;
        float dt;
        Vec2 velocity;
        float spin;
    };
    const Case cases[] = {
        {"slow", 0.02f, {3, 0}, 90},
        {"blob at 220 per second", 0.02f, {220, -5}, 0},
        {"spun up ring", 0.02f, {0, 0}, 6000},
        {"slow motion step", 0.004f, {0, 900}, 30000},
        {"near the ceiling", 0.02f, {1500, 0}, 60000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w({0, 0});
        BodyId b = w.create_body({.velocity = c.velocity, .angular_velocity = c.spin});
        w.create_shape(b, {.radius = 0.5f});
        Vec2 start = w.position(b);
        for (int i = 0; i < 10; ++i) w.step(c.dt);
        EXPECT_NEAR(w.velocity(b).x, c.velocity.x, 1e-3f);
        EXPECT_NEAR(w.velocity(b).y, c.velocity.y, 1e-3f);
        EXPECT_NEAR(w.angular_velocity(b), c.spin, std::fabs(c.spin) * 1e-5f + 1e-3f);
        Vec2 moved = w.position(b) - start;
        EXPECT_NEAR(moved.x, c.velocity.x * c.dt * 10, 1e-2f);
        EXPECT_NEAR(moved.y, c.velocity.y * c.dt * 10, 1e-2f);
    }
}

// Torque in force mode: calls before a step add up, act for that step only, and change the
// angular velocity by torque * dt / inertia (radians), also across sub-steps.
TEST(World2D, TorqueInForceModeAccumulates) {
    for (float start_spin : {0.0f, 8000.0f}) {
        SCOPED_TRACE(start_spin);
        World w({0, 0});
        BodyId ring = w.create_body({.angular_velocity = start_spin, .mass = 2});
        w.create_shape(ring, {.radius = 1.5f});
        const float inertia = w.mass_info(ring).inertia;
        ASSERT_NEAR(inertia, 0.5f * 2 * 1.5f * 1.5f, 1e-4f);

        const float torque = 3;
        for (int i = 0; i < 5; ++i) {
            w.add_torque(ring, torque, ForceMode2D::force);
            w.add_torque(ring, torque, ForceMode2D::force);
            w.step(k_step);
        }
        if (start_spin > 0) {
            EXPECT_GT(w.last_substeps(), 1);
        }
        const float per_step = 2 * torque * k_step / inertia * k_rad2deg;
        EXPECT_NEAR(w.angular_velocity(ring), start_spin + 5 * per_step, 1e-2f);
        w.step(k_step);
        EXPECT_NEAR(w.angular_velocity(ring), start_spin + 5 * per_step, 1e-2f);

        w.add_torque(ring, torque, ForceMode2D::impulse);
        EXPECT_NEAR(w.angular_velocity(ring),
                    start_spin + 5 * per_step + torque / inertia * k_rad2deg, 1e-2f);
    }
}

TEST(World2D, MassInertiaAndCentre) {
    struct Case {
        const char* name;
        ShapeDef shape;
        bool has_shape;
        float inertia;
        Vec2 centre;
    };
    const Case cases[] = {
        {"circle", {.radius = 2}, true, 0.5f * 3 * 4, {}},
        {"offset box",
         {.kind = ShapeKind::box, .size = {2, 4}, .offset = {1, 0}},
         true,
         3 * (4 + 16) / 12.0f,
         {1, 0}},
        {"no shape turns like a unit disc", {}, false, 0.5f * 3, {}},
        {"trigger shapes count", {.radius = 2, .trigger = true}, true, 0.5f * 3 * 4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w({0, 0});
        BodyId b = w.create_body({.mass = 3});
        if (c.has_shape) w.create_shape(b, c.shape);
        MassInfo m = w.mass_info(b);
        EXPECT_FLOAT_EQ(m.mass, 3);
        EXPECT_NEAR(m.inertia, c.inertia, 1e-4f);
        EXPECT_NEAR(m.local_center.x, c.centre.x, 1e-5f);
        EXPECT_NEAR(m.local_center.y, c.centre.y, 1e-5f);
    }
}

// A centre of mass set away from the origin keeps the inertia and is the point the body
// turns about; adding a shape afterwards keeps the chosen centre.
TEST(World2D, BodyTurnsAboutTheCentreItIsGiven) {
    World w({0, 0});
    BodyId b = w.create_body({.position = {5, 0}});
    w.create_shape(b, {.radius = 1});
    const float inertia = w.mass_info(b).inertia;
    const Vec2 centre{0, 2};
    w.set_mass(b, 1, &centre);
    w.create_shape(b, {.radius = 1, .offset = {-1, 0}});
    EXPECT_NEAR(w.mass_info(b).local_center.y, 2, 1e-5f);
    EXPECT_NEAR(w.mass_info(b).inertia, inertia * 2 / 2, 0.6f); // two circles, one mass
    EXPECT_NEAR(w.world_center(b).x, 5, 1e-5f);
    EXPECT_NEAR(w.world_center(b).y, 2, 1e-5f);

    w.set_angular_velocity(b, 90);
    for (int i = 0; i < 50; ++i) w.step(k_step);
    // A quarter turn about (5, 2) takes the origin from (5, 0) to (7, 2).
    EXPECT_NEAR(w.angle(b), 90, 0.01f);
    EXPECT_NEAR(w.world_center(b).x, 5, 1e-3f);
    EXPECT_NEAR(w.world_center(b).y, 2, 1e-3f);
    EXPECT_NEAR(w.position(b).x, 7, 1e-3f);
    EXPECT_NEAR(w.position(b).y, 2, 1e-3f);
}

// A trigger reports a body passing through it once on the way in and once on the way out,
// with no stay events and without pushing it.
TEST(World2D, TriggerReportsEnteringBodyOnce) {
    World w({0, 0});
    BodyId zone = w.create_body({.type = BodyType2D::fixed});
    ShapeId sensor =
        w.create_shape(zone, {.kind = ShapeKind::box, .size = {2, 2}, .trigger = true});
    BodyId ball = w.create_body({.position = {-3, 0}, .velocity = {5, 0}});
    w.create_shape(ball, {.radius = 0.25f});
    std::vector<ContactPhase> seen;
    for (int i = 0; i < 100; ++i) {
        w.step(k_step);
        for (const ContactEvent& e : w.events()) {
            EXPECT_TRUE(e.trigger);
            EXPECT_TRUE(e.a == sensor || e.b == sensor);
            seen.push_back(e.phase);
        }
        w.clear_events();
    }
    EXPECT_EQ(seen, (std::vector{ContactPhase::begin, ContactPhase::end}));
    EXPECT_NEAR(w.velocity(ball).x, 5, 1e-5f);
}

// Disabling a shape ends its pairs at once (between steps) and keeps it out until enabled.
TEST(World2D, DisabledShapeLeavesTheWorld) {
    World w({0, 0});
    BodyId planet = w.create_body({.type = BodyType2D::fixed});
    ShapeId disc = w.create_shape(planet, {.radius = 1, .trigger = true});
    BodyId enemy = w.create_body({});
    w.create_shape(enemy, {.radius = 0.2f});
    w.step(k_step);
    w.step(k_step);
    EXPECT_EQ(take(w, disc).begin, 1);

    w.set_enabled(disc, false);
    EXPECT_EQ(take(w, disc).end, 1);
    for (int i = 0; i < 5; ++i) w.step(k_step);
    Counts off = take(w, disc);
    EXPECT_EQ(off.begin + off.stay + off.end, 0);
    EXPECT_TRUE(w.is_valid(disc));

    w.set_enabled(disc, true);
    w.step(k_step);
    w.step(k_step);
    EXPECT_EQ(take(w, disc).begin, 1);
}

// Pairs broken while a caller walks the events are appended to the walk, and events recorded
// before the break name stale handles; a reused slot does not alias the old handle.
TEST(World2D, BreakingPairsDuringAWalk) {
    World w;
    ShapeId floor = add_floor(w);
    std::vector<BodyId> boxes;
    for (int i = 0; i < 3; ++i) {
        boxes.push_back(w.create_body({.position = {2.0f * static_cast<float>(i), 0.5f}}));
        w.create_shape(boxes.back(), {.kind = ShapeKind::box});
    }
    w.step(k_step);
    w.step(k_step);
    w.clear_events();
    w.step(k_step);

    int live_stays = 0, stale_stays = 0, ends = 0;
    for (std::size_t i = 0; i < w.events().size(); ++i) {
        ContactEvent e = w.events()[i];
        ShapeId other = e.a == floor ? e.b : e.a;
        if (e.phase == ContactPhase::stay && w.is_valid(other)) {
            ++live_stays;
            for (BodyId b : boxes) w.destroy_body(b);
        } else if (e.phase == ContactPhase::stay) {
            ++stale_stays;
        } else if (e.phase == ContactPhase::end) {
            ++ends;
            EXPECT_FALSE(w.is_valid(other));
        }
    }
    EXPECT_EQ(live_stays, 1);
    EXPECT_EQ(stale_stays, 2);
    EXPECT_EQ(ends, 3);
    EXPECT_EQ(w.body_count(), 1);

    BodyId reused = w.create_body({});
    EXPECT_EQ(reused.index, boxes.back().index);
    EXPECT_FALSE(reused == boxes.back());
    w.set_velocity(boxes.back(), {9, 9});
    EXPECT_FLOAT_EQ(w.velocity(reused).x, 0);
}

// Editing a shape in place keeps a touching pair going; growing into a body begins one.
TEST(World2D, UpdateShapeKeepsTouchingPairs) {
    World w({0, 0});
    BodyId zone = w.create_body({.type = BodyType2D::fixed});
    ShapeDef def{.radius = 1, .trigger = true};
    ShapeId sensor = w.create_shape(zone, def);
    BodyId near = w.create_body({.position = {0.5f, 0}});
    w.create_shape(near, {.radius = 0.1f});
    BodyId far = w.create_body({.position = {3, 0}});
    w.create_shape(far, {.radius = 0.1f});
    w.step(k_step);
    w.step(k_step);
    EXPECT_EQ(take(w, sensor).begin, 1);

    def.radius = 4;
    w.update_shape(sensor, def);
    w.step(k_step);
    w.step(k_step);
    Counts grown = take(w, sensor);
    EXPECT_EQ(grown.begin, 1);
    EXPECT_EQ(grown.end, 0);
    EXPECT_EQ(w.touching_count(), 2);
}

// Kinematic and fixed bodies ignore forces and gravity; frozen rotation ignores torque;
// gravity scale and drag shape a dynamic body's fall.
TEST(World2D, BodyTypesAndSettings) {
    World w({0, -10});
    BodyId kin = w.create_body({.type = BodyType2D::kinematic, .velocity = {1, 0}});
    BodyId still = w.create_body({.type = BodyType2D::fixed, .position = {0, 10}});
    BodyId frozen =
        w.create_body({.position = {0, 20}, .gravity_scale = 0, .freeze_rotation = true});
    BodyId heavy = w.create_body({.position = {0, 30}, .gravity_scale = 2});
    BodyId draggy = w.create_body({.position = {0, 40}, .linear_drag = 5});
    for (BodyId b : {kin, still, frozen, heavy, draggy}) w.create_shape(b, {.radius = 0.1f});
    for (BodyId b : {kin, still, frozen}) {
        w.add_force(b, {100, 100}, ForceMode2D::impulse);
        w.add_torque(b, 100, ForceMode2D::impulse);
    }
    for (int i = 0; i < 50; ++i) w.step(k_step);
    EXPECT_NEAR(w.position(kin).x, 1, 1e-4f);
    EXPECT_NEAR(w.position(kin).y, 0, 1e-6f);
    EXPECT_NEAR(w.position(still).y, 10, 1e-6f);
    EXPECT_FLOAT_EQ(w.angular_velocity(frozen), 0);
    EXPECT_FLOAT_EQ(w.velocity(frozen).x, 100); // impulse on a unit mass
    EXPECT_NEAR(w.velocity(heavy).y, -20, 1e-3f);
    EXPECT_GT(w.velocity(draggy).y, -2.1f); // terminal speed g / drag
    EXPECT_LT(w.velocity(draggy).y, -1.8f);
}

// Resting bodies are not looked at; every body that moves in a step is on the step's moved
// list however it was woken: by our calls, by a body hitting it, through the box it rests
// on, by a trigger passing, or by a body landing on one put to sleep in mid-air.
TEST(World2D, MovedListHoldsEveryBodyThatMoved) {
    World w;
    add_floor(w);
    std::vector<BodyId> all;
    auto add_box = [&](Vec2 at) {
        all.push_back(w.create_body({.position = at}));
        w.create_shape(all.back(), {.kind = ShapeKind::box});
        return all.back();
    };
    for (int i = 0; i < 5; ++i) add_box({static_cast<float>(i) * 1.2f - 3, 0.5f});
    BodyId rider = add_box({-3, 1.5f});
    BodyId hung = add_box({6, 3});
    w.set_awake(hung, false);
    BodyId sweeper = w.create_body({.position = {-8, 0.5f}, .gravity_scale = 0});
    w.create_shape(sweeper, {.radius = 0.3f, .trigger = true});
    all.push_back(sweeper);

    auto pose = [&](BodyId b) {
        Vec2 p = w.position(b);
        return std::vector<float>{p.x, p.y, w.angle(b)};
    };
    int moved_seen = 0;
    for (int step = 0; step < 400; ++step) {
        if (step == 100) {
            BodyId ball = w.create_body({.position = {-6, 0.6f}, .velocity = {12, 0}});
            w.create_shape(ball, {.radius = 0.4f});
            all.push_back(ball);
            w.set_velocity(sweeper, {4, 0});
        }
        if (step == 250) {
            BodyId drop = w.create_body({.position = {6, 6}});
            w.create_shape(drop, {.radius = 0.3f});
            all.push_back(drop);
        }
        std::vector<std::vector<float>> before;
        for (BodyId b : all) before.push_back(pose(b));
        w.step(k_step);
        w.clear_events();
        std::span<const BodyId> moved = w.moved();
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (pose(all[i]) == before[i]) continue;
            ++moved_seen;
            EXPECT_NE(std::find(moved.begin(), moved.end(), all[i]), moved.end())
                << "body " << i << " moved in step " << step << " unlisted";
        }
        if (step == 99) {
            EXPECT_EQ(w.awake_body_count(), 0);
            EXPECT_TRUE(moved.empty());
        }
    }
    EXPECT_GT(moved_seen, 100);
    EXPECT_LT(w.position(hung).y, 1);                    // woken by the drop and fallen
    EXPECT_GT(std::fabs(w.position(rider).x + 3), 0.5f); // moved when the ball hit its box
}
