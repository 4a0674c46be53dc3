// SPDX-License-Identifier: MIT
// The Bullet backend on its own: contacts, triggers, bodies, ray casts, joints, movers.
#include "engine/physics3d/bullet_world.hpp"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <set>

using namespace engine;
using namespace engine::physics3d;

namespace {

// 50 steps make one simulated second, so run(150) covers three.
constexpr float k_step = 0.02f;

// googletest builds a new Fixture for each test, so every test starts with its own world that
// holds only the ground, and nothing carries over between tests.
struct Fixture : ::testing::Test {
    BulletWorld world;
    ColliderId ground;

    // A centre at -0.5 and a height of 1 put the ground's top at y = 0. The expected heights rest
    // on this: a unit box lying on it has its centre at 0.5, and a second one on top has it at
    // 1.5.
    void SetUp() override { ground = add_static_box({0, -0.5f, 0}, {40, 1, 40}); }

    // The def names no body, so the collider is static and its shape position and rotation are in
    // world space.
    ColliderId add_static_box(Vec3 at, Vec3 size, Quat rot = {}, int layer = 0) {
        ColliderDef c;
        c.shape.size = size;
        c.shape.position = at;
        c.shape.rotation = rot;
        c.layer = layer;
        return world.create_collider(c);
    }
    // The pose goes into the body and the shape keeps its default offset, so the body's position
    // is also the box's centre. Pass r_col when the test has to match events, since those name
    // colliders and not bodies.
    BodyId add_box(Vec3 at, float mass = 1, bool kinematic = false, ColliderId* r_col = nullptr) {
        BodyDef b;
        b.position = at;
        b.mass = mass;
        b.kinematic = kinematic;
        BodyId id = world.create_body(b);
        ColliderDef c;
        c.body = id;
        ColliderId col = world.create_collider(c);
        if (r_col) *r_col = col;
        return id;
    }
    Vec3 pos(BodyId id) {
        Vec3 p;
        Quat q;
        world.body_pose(id, p, q);
        return p;
    }
    void run(int steps, float dt = k_step) {
        for (int i = 0; i < steps; ++i) world.step(dt);
    }
    // Events of the last step that involve `c`.
    std::vector<ContactEvent> events_of(ColliderId c) {
        // Looks at both sides, so callers need not know which collider is a. The result is a copy
        // and outlives the next step, but first_point still indexes the world's own
        // contact_points().
        std::vector<ContactEvent> out;
        for (const ContactEvent& e : world.contact_events())
            if (e.a == c || e.b == c) out.push_back(e);
        return out;
    }
};

using BulletWorldTest = Fixture;

TEST_F(BulletWorldTest, BoxFallsAndRestsOnGround) {
    BodyId box = add_box({0, 3, 0});
    // The drop of 2.5 takes about 0.7 s of these 3 s; the rest is for settling.
    run(150);
    EXPECT_NEAR(pos(box).y, 0.5f, 0.02f);
    EXPECT_LT(world.velocity(box).length(), 0.05f);
}

TEST_F(BulletWorldTest, RestingContactBeginsOnceStaysEveryStepEndsWhenLifted) {
    ColliderId col;
    // Starts 0.1 above the ground, so the first contact begins inside the loop and is counted
    // there.
    BodyId box = add_box({0, 0.6f, 0}, 1, false, &col);
    int begins = 0, stays = 0, ends = 0, steps_touching = 0;
    bool touching = false;
    for (int i = 0; i < 200; ++i) {
        world.step(k_step);
        for (const ContactEvent& e : events_of(col)) {
            ASSERT_FALSE(e.trigger);
            if (e.phase == ContactPhase::begin) ++begins, touching = true;
            if (e.phase == ContactPhase::stay) ++stays;
            if (e.phase == ContactPhase::end) ++ends, touching = false;
            if (e.phase != ContactPhase::end) {
                ASSERT_GT(e.point_count, 0u);
                // Normal points from b towards a: the box is a (created later? no: ground
                // first, so the ground is a and the normal points down into it).
                for (std::uint32_t k = 0; k < e.point_count; ++k) {
                    Vec3 n = world.contact_points()[e.first_point + k].normal;
                    // The normal is flipped when the box is b, so it is the direction that pushes
                    // the box out whichever way round the pair is. The limit of 0.99 allows a tilt
                    // of about 8 degrees.
                    Vec3 up_for_box = e.a == col ? n : -n;
                    EXPECT_GT(dot(up_for_box, Vec3::up()), 0.99f);
                }
            }
        }
        // Read after the step's events, so the step of the begin counts too: n touching steps must
        // give one begin and n - 1 stays.
        if (touching) ++steps_touching;
    }
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(stays, steps_touching - 1); // every step after the first
    // Lift it well clear: the next step ends the contact, once.
    world.set_body_pose(box, {0, 5, 0}, {});
    world.step(k_step);
    auto ev = events_of(col);
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].phase, ContactPhase::end);
    // After these steps the box has dropped less than 0.1 from y = 5 and is still in the air, so
    // neither a stay nor a second end may show up.
    run(5);
    EXPECT_TRUE(events_of(col).empty() || events_of(col)[0].phase == ContactPhase::begin);
}

TEST_F(BulletWorldTest, StaysComeWhileEitherColliderReportsThem) {
    ColliderId col;
    BodyId box = add_box({0, 0.6f, 0}, 1, false, &col);
    // The gap of 0.1 closes at about the seventh step, so by now the begin has been reported and
    // the first case sees a stay.
    run(10);
    struct Case {
        const char* name;
        bool box, ground;
        bool stay;
    };
    const Case cases[] = {{"both", true, true, true},
                          {"box only", true, false, true},
                          {"ground only", false, true, true},
                          {"neither", false, false, false}};
    // Each case sets both switches, so none depends on the one before. Only with both off is the
    // stay held back.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.set_stay_reports(col, c.box);
        world.set_stay_reports(ground, c.ground);
        world.step(k_step);
        auto ev = events_of(col);
        // No event does not mean no contact: after the last case the pair still counts as
        // touching, which is why lifting the box below yields an end.
        ASSERT_EQ(ev.size(), c.stay ? 1u : 0u);
        if (c.stay) {
            EXPECT_EQ(ev[0].phase, ContactPhase::stay);
            EXPECT_GT(ev[0].point_count, 0u);
        }
    }
    // Begins and ends come whatever the switches say; a body's switch is its colliders'.
    world.set_stay_reports(col, true);
    // Overrides what was just set on the collider. The ground's switch is still off from the last
    // case; were it on, stays would come again and the loop below would fail.
    world.set_stay_reports(box, false);
    EXPECT_FALSE(world.stay_reports(col));
    world.set_body_pose(box, {0, 5, 0}, {});
    world.step(k_step);
    auto ev = events_of(col);
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].phase, ContactPhase::end);
    int begins = 0;
    // The fall from 5 to 0.5 takes about 48 steps, so the landing and a good rest after it lie
    // within these 100.
    for (int i = 0; i < 100; ++i) {
        world.step(k_step);
        for (const ContactEvent& e : events_of(col)) {
            EXPECT_NE(e.phase, ContactPhase::stay);
            begins += e.phase == ContactPhase::begin;
        }
    }
    EXPECT_EQ(begins, 1);
}

TEST_F(BulletWorldTest, EndComesBeforeBeginWhenABodyChangesSurfaces) {
    ColliderId pad = add_static_box({10, 0.5f, 0}, {4, 1, 4}); // top at y = 1
    ColliderId col;
    BodyId box = add_box({0, 0.6f, 0}, 1, false, &col);
    run(20);
    // The box's centre is put exactly half its height above the pad's top, so the old contact ends
    // and the new one begins in the same step.
    world.set_body_pose(box, {10, 1.5f, 0}, {});
    world.step(k_step);
    auto ev = events_of(col);
    // The order matters to code that remembers one current surface: if the begin came first, the
    // end of the old contact could wipe out the new one.
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[0].phase, ContactPhase::end);
    EXPECT_TRUE(ev[0].a == ground || ev[0].b == ground);
    EXPECT_EQ(ev[1].phase, ContactPhase::begin);
    EXPECT_TRUE(ev[1].a == pad || ev[1].b == pad);
}

// Spawning, destroying and teleporting boxes in a heap: every pair's events must run begin,
// stays, end, and a removed collider's pairs end once, marked removed.
TEST_F(BulletWorldTest, PairEventsStayConsistentUnderChurn) {
    // The fixed seed repeats the same engine sequence on each run. The distributions may still
    // turn it into other values with another standard library, so the totals at the end are only
    // checked against loose lower bounds.
    std::mt19937 rng(7);
    auto uniform = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng);
    };
    struct Box {
        BodyId body;
        ColliderId col;
    };
    std::vector<Box> boxes;
    std::vector<ColliderId> statics; // colliders whose bodies were destroyed
    // Packs index and generation into one number, so an id that reuses an index with another
    // generation counts as a different collider. Index 3 with generation 2 gives 3 * 2^32 + 2.
    auto key = [](ColliderId id) { return (std::uint64_t(id.index) << 32) | id.generation; };
    // Pairs are stored in the order (a, b). The checks therefore also demand that a pair keeps
    // that order from its begin to its end; a swap would look like an unknown pair.
    std::set<std::pair<std::uint64_t, std::uint64_t>> touching;
    std::set<std::uint64_t> removed; // destroyed before the last step
    int begins = 0, removed_ends = 0;
    for (int step = 0; step < 300; ++step) {
        // 0 to 3 spawn a box while there are fewer than 40, 4 destroys a box whole, 5 destroys
        // only its body, 6 destroys a collider left over by 5, and 7 teleports a box. With 8 or 9,
        // or when the chosen action has nothing to work on, the world is just stepped.
        int op = std::uniform_int_distribution<int>(0, 9)(rng);
        if (op < 4 && boxes.size() < 40) {
            ColliderId col;
            BodyId b = add_box({uniform(-2, 2), uniform(0.5f, 4), uniform(-2, 2)}, 1, false, &col);
            boxes.push_back({b, col});
        } else if (op == 4 && !boxes.empty()) {
            std::size_t i = rng() % boxes.size();
            removed.insert(key(boxes[i].col));
            // The collider has to be destroyed by itself: destroying only the body would leave it
            // in the world as a static one.
            world.destroy_collider(boxes[i].col);
            world.destroy_body(boxes[i].body);
            boxes.erase(boxes.begin() + long(i));
        } else if (op == 5 && !boxes.empty()) {
            std::size_t i = rng() % boxes.size();
            world.destroy_body(boxes[i].body); // its collider stays, static
            // Not entered in removed, because the collider lives on. If losing the body ends one
            // of its pairs, that end must not be marked as a removal on its account.
            statics.push_back(boxes[i].col);
            boxes.erase(boxes.begin() + long(i));
        } else if (op == 6 && !statics.empty()) {
            removed.insert(key(statics.back()));
            world.destroy_collider(statics.back());
            statics.pop_back();
        } else if (op == 7 && !boxes.empty()) {
            world.set_body_pose(boxes[rng() % boxes.size()].body,
                                {uniform(-2, 2), uniform(0.5f, 3), uniform(-2, 2)}, {});
        }
        world.step(k_step);
        for (const ContactEvent& e : world.contact_events()) {
            auto pair = std::make_pair(key(e.a), key(e.b));
            SCOPED_TRACE(::testing::Message() << "step " << step << " phase " << int(e.phase));
            ASSERT_FALSE(e.trigger);
            switch (e.phase) {
            case ContactPhase::begin:
                // insert() reports false if the pair is already there, so a second begin without
                // an end between them fails here.
                ASSERT_TRUE(touching.insert(pair).second);
                ASSERT_GT(e.point_count, 0u);
                ++begins;
                break;
            case ContactPhase::stay:
                ASSERT_TRUE(touching.count(pair));
                break;
            case ContactPhase::end:
                // erase() returns 0 for a pair that is not touching, which catches an end without
                // a begin as well as a repeated end.
                ASSERT_EQ(touching.erase(pair), 1u);
                // Checked both ways: the flag must be set for a collider destroyed since the last
                // step and clear for one that still exists.
                ASSERT_EQ(e.a_removed, removed.count(key(e.a)) == 1);
                ASSERT_EQ(e.b_removed, removed.count(key(e.b)) == 1);
                removed_ends += e.a_removed || e.b_removed;
                break;
            }
        }
        // A destroyed collider must have lost all its pairs in the very next step. Since removed
        // is then cleared, an end that came later would fail the flag checks above as well.
        for (const auto& [a, b] : touching) ASSERT_FALSE(removed.count(a) || removed.count(b));
        removed.clear();
    }
    // Keeps the test from passing on a run in which hardly anything touched or was destroyed in
    // contact.
    EXPECT_GT(begins, 100);
    EXPECT_GT(removed_ends, 10);
}

TEST_F(BulletWorldTest, CollidersOfOneSizeShareAShapeThatOutlivesThem) {
    BodyId a = add_box({-3, 0.5f, 0});
    ColliderId bc;
    BodyId b = add_box({0, 0.5f, 0}, 1, false, &bc);
    ColliderDef big;
    big.body = world.create_body({.position = {3, 1, 0}});
    big.shape.size = {2, 2, 2};
    world.create_collider(big);
    btDiscreteDynamicsWorld& bw = *world.native();
    // Finds an object by its origin, to within 0.1. That works because no step has been taken yet,
    // so the bodies still stand where they were created, and the nearest other origin, the
    // ground's, is a full unit away from a box.
    auto shape_of = [&](Vec3 at) -> const btCollisionShape* {
        for (int i = 0; i < bw.getNumCollisionObjects(); ++i) {
            const btCollisionObject* o = bw.getCollisionObjectArray()[i];
            if ((o->getWorldTransform().getOrigin() - btVector3(at.x, at.y, at.z)).length() < 0.1f)
                return o->getCollisionShape();
        }
        return nullptr;
    };
    // Needed before the comparison, since two failed searches would both give null and pass as
    // equal.
    ASSERT_NE(shape_of({-3, 0.5f, 0}), nullptr);
    EXPECT_EQ(shape_of({-3, 0.5f, 0}), shape_of({0, 0.5f, 0}));
    EXPECT_NE(shape_of({-3, 0.5f, 0}), shape_of({3, 1, 0}));
    // The shape outlives its first users; a new collider of that size takes it up again.
    world.destroy_body(a);
    world.destroy_collider(bc);
    world.destroy_body(b);
    add_box({0, 3, 0});
    // 1.2 s, against about 0.7 s for the fall from 3 to 0.5. The box's top is then at y = 1, which
    // is where the ray should hit.
    run(60);
    auto hit = world.ray_cast({0, 10, 0}, {0, -1, 0}, 100);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 1.0f, 0.03f); // the new box, resting
}

TEST_F(BulletWorldTest, LayersThatDoNotMeetPassThroughUntilMadeToMeetAgain) {
    // Ground on layer 1, bodies on layer 2, a trigger on layer 3, a wall on layer 5.
    BulletWorld w;
    // With a body, the position goes to the body and the shape stays centred on it; without one,
    // it goes to the shape in world space. The first of the returned pair is an empty id for a
    // static collider.
    auto box = [&](Vec3 at, Vec3 size, int layer, bool trigger = false, bool body = false) {
        ColliderDef c;
        c.shape.size = size;
        c.layer = layer;
        c.trigger = trigger;
        if (body) {
            c.body = w.create_body({.position = at});
        } else {
            c.shape.position = at;
        }
        return std::make_pair(c.body, w.create_collider(c));
    };
    box({0, -0.5f, 0}, {40, 1, 40}, 1);
    auto [resting, resting_col] = box({0, 0.5f, 0}, {1, 1, 1}, 2, false, true);
    ColliderId gate = box({5, 3, 0}, {2, 2, 2}, 3, true).second;
    BodyId faller = box({5, 6, 0}, {1, 1, 1}, 2, false, true).first;
    // Set before the first step, so the faller has had no chance to touch the gate. Setting (2, 3)
    // and reading (3, 2) shows that the order of the two layers does not matter.
    w.set_layers_collide(2, 3, false);
    EXPECT_FALSE(w.layers_collide(3, 2));
    EXPECT_TRUE(w.layers_collide(1, 2));
    EXPECT_TRUE(w.layers_collide(-1, 2)); // out of range: meets all, and is not set
    w.set_layers_collide(40, 2, false);
    bool gate_heard = false;
    // 4 s serve two ends: the faller needs about 1.1 s to drop from 6 to 0.5, and the resting box
    // needs time to fall asleep.
    for (int i = 0; i < 200; ++i) {
        w.step(k_step);
        for (const ContactEvent& e : w.contact_events()) gate_heard |= e.a == gate || e.b == gate;
    }
    EXPECT_FALSE(gate_heard); // the faller went through the gate unseen...
    Vec3 p;
    Quat q;
    w.body_pose(faller, p, q);
    EXPECT_NEAR(p.y, 0.5f, 0.05f); // ...and landed
    // A precondition for the next part: if the box were still awake, its fall would not show that
    // changing the layers wakes a sleeper.
    ASSERT_TRUE(w.sleeping(resting));

    // Ground and bodies stop meeting: the sleeping box wakes and falls through.
    w.set_layers_collide(1, 2, false);
    w.step(k_step);
    for (const ContactEvent& e : w.contact_events()) {
        if (e.a == resting_col || e.b == resting_col) {
            EXPECT_EQ(e.phase, ContactPhase::end);
        }
    }
    // With the step above, these make 31 steps or 0.62 s of free fall, about 1.95 units, so the
    // box should be near y = -1.45.
    for (int i = 0; i < 30; ++i) w.step(k_step);
    w.body_pose(resting, p, q);
    EXPECT_LT(p.y, -1.0f);
    // Meeting again, a new body lands; ray casts went by their masks all along.
    w.set_layers_collide(1, 2, true);
    // Dropped at x = -5, clear of the other bodies. The earlier box is already below the ground,
    // so meeting again would not bring it back up.
    BodyId later = box({-5, 2, 0}, {1, 1, 1}, 2, false, true).first;
    for (int i = 0; i < 100; ++i) w.step(k_step);
    w.body_pose(later, p, q);
    EXPECT_NEAR(p.y, 0.5f, 0.05f);
    // Layer 3 still does not meet layer 2, yet the ray finds the gate, a trigger, because its mask
    // names layer 3.
    EXPECT_TRUE(w.ray_cast({5, 10, 0}, {0, -1, 0}, 100, 1u << 3));

    // A mover passes a wall whose layer it does not meet.
    box({0, 1, 10}, {20, 4, 1}, 5);
    MoverDef md;
    md.position = {0, 1.1f, 8};
    md.layer = 4;
    ColliderId m = w.create_mover(md);
    w.set_layers_collide(4, 5, false);
    // 40 moves of 0.1 take the mover from z = 8 to 12, through a wall that spans 9.5 to 10.5. The
    // small downward part keeps it on the ground. No step is needed in between, as move() acts at
    // once.
    for (int i = 0; i < 40; ++i) w.move(m, {0, -0.05f, 0.1f});
    EXPECT_GT(w.mover_position(m).z, 11.0f);
}

// Bodies of a layer that ignores itself pass through one another (their proxies alone refuse
// the pair), still meet other layers, and meet again once the layer is made to meet itself.
TEST_F(BulletWorldTest, ALayerThatIgnoresItselfMeetsItselfAgainWhenToldTo) {
    auto box = [&](Vec3 at, int layer) {
        BodyId id = world.create_body({.position = at});
        ColliderDef c;
        c.body = id;
        c.layer = layer;
        world.create_collider(c);
        return id;
    };
    world.set_layers_collide(4, 4, false);
    world.set_layers_collide(6, 7, false); // so that not every pair of layers meets after
    BodyId low = box({0, 0.5f, 0}, 4);
    BodyId through = box({0, 3, 0}, 4);
    BodyId other = box({3, 0.5f, 0}, 4);
    BodyId on_top = box({3, 3, 0}, 5);
    run(100);
    EXPECT_NEAR(pos(through).y, 0.5f, 0.02f) << "fell through its own layer onto the ground";
    EXPECT_NEAR(pos(low).y, 0.5f, 0.02f);
    EXPECT_NEAR(pos(on_top).y, 1.5f, 0.02f) << "another layer lands on it";
    EXPECT_NEAR(pos(other).y, 0.5f, 0.02f);

    world.set_layers_collide(4, 4, true);
    BodyId later = box({3, 3, 0}, 4);
    BodyId dropped = box({-3, 3, 0}, 4);
    box({-3, 0.5f, 0}, 4);
    run(100);
    EXPECT_GT(pos(dropped).y, 1.3f) << "lands on a body of its own layer now";
    EXPECT_GT(pos(later).y, 2.3f) << "on the stack of layers 4 and 5";
    EXPECT_GT((pos(through) - pos(low)).length(), 0.5f) << "the two in one place push apart";
}

TEST_F(BulletWorldTest, SteepSlopeNormalFailsGroundTest) {
    struct Case {
        float degrees;
        bool ground;
    };
    // The test for ground is an upward part of the normal above 0.5, which means a slope of less
    // than 60 degrees: cos 20 is 0.94 and passes, cos 70 is 0.34 and fails.
    for (Case c : {Case{20, true}, Case{70, false}}) {
        SCOPED_TRACE(c.degrees);
        BulletWorld w;
        ColliderDef slope;
        slope.shape.size = {20, 1, 20};
        slope.shape.rotation = Quat::euler(0, 0, c.degrees);
        ColliderId s = w.create_collider(slope);
        BodyDef b;
        // The offset is turned with the slope, so at either angle the ball's centre starts 0.6
        // from the surface, measured along the slope's own normal.
        b.position = Quat::euler(0, 0, c.degrees) * Vec3{0, 1.1f, 0};
        b.rotation = Quat::euler(0, 0, c.degrees);
        BodyId body = w.create_body(b);
        ColliderDef bc;
        bc.body = body;
        bc.shape.type = ShapeType::sphere;
        w.create_collider(bc);
        bool seen = false;
        // Stops after the first step that has contact points, before the ball has rolled far down
        // the slope.
        for (int i = 0; i < 60 && !seen; ++i) {
            w.step(k_step);
            for (const ContactEvent& e : w.contact_events()) {
                // Without points first_point leads to nothing usable, so such events are passed
                // over before the normal is read.
                if (e.phase == ContactPhase::end || e.point_count == 0) continue;
                Vec3 n = w.contact_points()[e.first_point].normal;
                if (e.a == s) n = -n; // towards the ball
                EXPECT_EQ(dot(n, Vec3::up()) > 0.5f, c.ground);
                seen = true;
            }
        }
        // Without this, a ball that never touched the slope would pass, since the check in the
        // loop would not have run.
        EXPECT_TRUE(seen);
    }
}

TEST_F(BulletWorldTest, TriggerEnterAndExitOncePerOverlap) {
    ColliderDef t;
    t.trigger = true;
    // Centred at y = 5, the trigger spans 4 to 6. It is clear of the ground, so the box is the
    // only thing that can overlap it.
    t.shape.size = {2, 2, 2};
    t.shape.position = {0, 5, 0};
    ColliderId trig = world.create_collider(t);
    ColliderId col;
    BodyId box = add_box({0, 10, 0}, 1, false, &col);
    (void)box;
    // The box enters at a fall of 3.5 and leaves at 6.5, which takes about 0.3 s or 15 steps. That
    // leaves room for stays between the one enter and the one exit.
    int enters = 0, exits = 0, stays = 0;
    for (int i = 0; i < 120; ++i) {
        world.step(k_step);
        for (const ContactEvent& e : events_of(trig)) {
            EXPECT_TRUE(e.trigger);
            EXPECT_EQ(e.point_count, 0u);
            EXPECT_TRUE(e.a == col || e.b == col);
            if (e.phase == ContactPhase::begin) ++enters;
            if (e.phase == ContactPhase::stay) ++stays;
            if (e.phase == ContactPhase::end) ++exits;
        }
    }
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 1);
    EXPECT_GT(stays, 0);
    // The box fell through the trigger without being pushed by it and landed on the ground.
    EXPECT_NEAR(pos(box).y, 0.5f, 0.05f);
}

TEST_F(BulletWorldTest, TriggersNeedABodyOnOneSide) {
    ColliderDef t;
    t.trigger = true;
    t.shape.size = {2, 2, 2};
    t.shape.position = {0, 0.5f, 0}; // overlaps the static ground
    ColliderId trig = world.create_collider(t);
    run(3);
    EXPECT_TRUE(events_of(trig).empty());
    // A kinematic body counts.
    BodyId k = add_box({0, 0.5f, 0}, 1, true);
    (void)k;
    world.step(k_step);
    // Exactly one event: the kinematic body's. The ground overlaps the trigger too but stays
    // silent, as both are static.
    ASSERT_EQ(events_of(trig).size(), 1u);
    EXPECT_EQ(events_of(trig)[0].phase, ContactPhase::begin);
}

// Contacts of a kinematic body with static colliders are not reported: one turned kinematic
// while resting ends its contact, and turned back begins it again.
TEST_F(BulletWorldTest, KinematicOnStaticIsNoContactUntilDynamicAgain) {
    ColliderId col;
    BodyId box = add_box({0, 0.5f, 0}, 1, false, &col);
    run(5);
    auto phases = [&] {
        std::vector<ContactPhase> out;
        for (const ContactEvent& e : events_of(col)) out.push_back(e.phase);
        return out;
    };
    ASSERT_EQ(phases(), std::vector<ContactPhase>{ContactPhase::stay});
    BodyDef b;
    b.kinematic = true;
    world.set_body_params(box, b);
    world.step(k_step);
    EXPECT_EQ(phases(), std::vector<ContactPhase>{ContactPhase::end});
    run(3);
    EXPECT_TRUE(phases().empty());
    b.kinematic = false;
    world.set_body_params(box, b);
    world.step(k_step);
    EXPECT_EQ(phases(), std::vector<ContactPhase>{ContactPhase::begin});
}

TEST_F(BulletWorldTest, KinematicPushesDynamicAndIsNotPushed) {
    // The facing sides start 2 apart. The kinematic box travels 5 units to x = 2, so it pushes for
    // the last 3 of them.
    BodyId k = add_box({-3, 0.5f, 0}, 1, true);
    BodyId d = add_box({0, 0.5f, 0}, 1);
    run(10);
    for (int i = 0; i < 100; ++i) {
        world.set_body_pose(k, {-3 + 0.05f * float(i + 1), 0.5f, 0}, {});
        world.step(k_step);
        Vec3 p = pos(k);
        // The pose must be reached within the same step, and neither the ground under it nor the
        // box it pushes may shift it.
        ASSERT_NEAR(p.x, -3 + 0.05f * float(i + 1), 1e-4f);
        ASSERT_NEAR(p.y, 0.5f, 1e-4f);
    }
    EXPECT_GT(pos(d).x, 1.5f); // pushed along by 2.5+ units
}

// A body put to sleep sleeps at the next step, long before the world's own two seconds, keeps
// its contact with the ground, and wakes when something pushes it; a moving one stays awake.
TEST_F(BulletWorldTest, ABodyPutToSleepSleepsAtOnceAndWakesWhenPushed) {
    ColliderId rest_col;
    BodyId rest = add_box({0, 0.5f, 0}, 1, false, &rest_col);
    BodyId moving = add_box({0, 0.5f, 5}, 1);
    BodyId k = add_box({-3, 0.5f, 0}, 1, true);
    run(5);
    world.set_velocity(moving, {2, 0, 0});
    for (BodyId b : {rest, moving, k}) world.sleep(b);
    world.step(k_step);
    EXPECT_TRUE(world.sleeping(rest));
    EXPECT_FALSE(world.sleeping(moving)) << "faster than the sleep threshold";
    EXPECT_FALSE(world.sleeping(k)) << "a kinematic body has no sleep";
    run(10);
    ASSERT_TRUE(world.sleeping(rest));
    EXPECT_NEAR(pos(rest).y, 0.5f, 1e-3f) << "held by the ground while asleep";
    bool ended = false;
    for (int i = 0; i < 10; ++i) {
        world.step(k_step);
        for (const ContactEvent& e : events_of(rest_col)) ended |= e.phase == ContactPhase::end;
    }
    EXPECT_FALSE(ended) << "its touch of the ground goes on";

    for (int i = 0; i < 60; ++i) {
        world.set_body_pose(k, {-3 + 0.05f * float(i + 1), 0.5f, 0}, {});
        world.step(k_step);
    }
    EXPECT_FALSE(world.sleeping(rest));
    EXPECT_GT(pos(rest).x, 0.4f) << "pushed along by the kinematic box";
    EXPECT_NEAR(pos(rest).y, 0.5f, 0.02f);
}

TEST_F(BulletWorldTest, FreezesHold) {
    BodyDef b;
    b.position = {0, 3, 0};
    b.freeze.position_y = true;
    b.freeze.rotation_x = b.freeze.rotation_y = b.freeze.rotation_z = true;
    BodyId id = world.create_body(b);
    ColliderDef c;
    c.body = id;
    world.create_collider(c);
    // Only the x part may take effect: 1 unit/s over 50 steps of 0.02 s gives x = 1. The y part,
    // the torque and the impulse below all work against frozen axes.
    world.set_velocity(id, {1, 5, 0});
    world.add_torque(id, {10, 10, 10}, ForceMode::impulse);
    world.add_force(id, {0, 100, 0}, ForceMode::impulse);
    run(50);
    Vec3 p;
    Quat q;
    world.body_pose(id, p, q);
    EXPECT_NEAR(p.y, 3.0f, 1e-5f);
    EXPECT_NEAR(p.x, 1.0f, 0.01f); // x free, no drag
    // Compared exactly and not within a tolerance, so even a tiny drift in rotation fails.
    EXPECT_TRUE(q == Quat::identity());
    // Unfreezing lets gravity act again.
    b.freeze = {};
    world.set_body_params(id, b);
    // 0.2 s of free fall is about 0.22 units, which brings y to roughly 2.78, below the limit of
    // 2.9.
    run(10);
    EXPECT_LT(pos(id).y, 2.9f);
}

TEST_F(BulletWorldTest, ForceModesGiveTheirVelocity) {
    struct Case {
        ForceMode mode;
        Vec3 amount;
        float mass;
        Vec3 velocity; // after one step, gravity off
    };
    // With the step of 0.02 s: 4 / 2 = 2 for the impulse, 10 / 2 * 0.02 = 0.1 for the force, and
    // 10 * 0.02 = 0.2 for the acceleration, where the mass of 2 does not count.
    const Case cases[] = {
        {ForceMode::impulse, {4, 0, 0}, 2, {2, 0, 0}},          // m·v gives v
        {ForceMode::velocity_change, {3, 0, 0}, 5, {3, 0, 0}},  // mass ignored
        {ForceMode::force, {10, 0, 0}, 2, {0.1f, 0, 0}},        // F/m·dt
        {ForceMode::acceleration, {10, 0, 0}, 2, {0.2f, 0, 0}}, // a·dt
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        BulletWorld w;
        BodyDef b;
        b.mass = c.mass;
        b.use_gravity = false;
        b.angular_drag = 0;
        BodyId id = w.create_body(b);
        ColliderDef col;
        col.body = id;
        w.create_collider(col);
        w.add_force(id, c.amount, c.mode);
        EXPECT_EQ(w.velocity(id), Vec3::zero()); // applied at the next step
        w.step(k_step);
        EXPECT_NEAR(w.velocity(id).x, c.velocity.x, 1e-4f);
        w.step(k_step); // and only once
        EXPECT_NEAR(w.velocity(id).x, c.velocity.x, 1e-4f);
    }
}

// Impulses given before a step add to the velocity one by one, as Bullet adds those given to it
// straight away: their sum would round differently (a run here and one written against Bullet
// would part). A body made in the slot of a destroyed one does not take the old one's impulses.
TEST_F(BulletWorldTest, ImpulsesAddOneByOne) {
    BodyId id = add_box({0, 10, 0});
    BodyDef b;
    b.use_gravity = false;
    b.drag = 0;
    world.set_body_params(id, b);
    const float tiny = std::ldexp(1.0f, -24); // half of 1's last place: 1 + tiny is 1
    world.set_velocity(id, {1, 0, 0});
    world.add_force(id, {tiny, 0, 0}, ForceMode::impulse);
    world.add_force(id, {tiny, 0, 0}, ForceMode::velocity_change);
    btVector3 v(1, 0, 0);
    v += btVector3(tiny, 0, 0);
    v += btVector3(tiny, 0, 0);
    world.step(k_step);
    EXPECT_EQ(world.velocity(id).x, v.x()); // a sum would give 1 + 2 tiny

    ColliderId gone_collider;
    BodyId gone = add_box({5, 0.5f, 0}, 1, false, &gone_collider);
    world.add_force(gone, {3, 0, 0}, ForceMode::impulse);
    world.destroy_body(gone);
    world.destroy_collider(gone_collider);
    BodyId fresh = add_box({-5, 0.5f, 0});
    ASSERT_EQ(fresh.index, gone.index);
    world.step(k_step);
    EXPECT_NEAR(world.velocity(fresh).x, 0.0f, 1e-3f);
}

TEST_F(BulletWorldTest, TorqueImpulseSpinsInDegrees) {
    BodyDef b;
    b.use_gravity = false;
    b.angular_drag = 0;
    BodyId id = world.create_body(b);
    ColliderDef col;
    col.body = id;
    world.create_collider(col);
    world.add_torque(id, {0, 90, 0}, ForceMode::velocity_change); // rad/s
    world.step(k_step);
    // Torque amounts go in as radians, but the speed is read in degrees: 90 rad/s comes back as
    // about 5157 degrees per second.
    EXPECT_NEAR(world.angular_velocity(id).y, 90 * k_rad2deg, 1.0f);
    world.set_angular_velocity(id, {0, 180, 0});
    // The setter takes degrees as well, and its value can be read back without a step, unlike
    // forces and torques.
    EXPECT_NEAR(world.angular_velocity(id).y, 180, 1e-3f);
}

TEST_F(BulletWorldTest, GravityChangesAtTheNextStepAndCanBeSwitchedOff) {
    BodyId a = add_box({0, 20, 0});
    world.set_gravity({0, 0, 0});
    run(10);
    EXPECT_NEAR(pos(a).y, 20, 1e-4f);
    world.set_gravity({0, -20, 0});
    world.step(k_step);
    // One step at the new gravity: -20 * 0.02 = -0.4. The box had not moved before, so all of its
    // speed comes from this step.
    EXPECT_NEAR(world.velocity(a).y, -20 * k_step, 1e-3f);
    BodyDef d;
    d.position = pos(a);
    d.use_gravity = false;
    // Switching gravity off must not stop the box: it keeps the speed it has, as the check after
    // five more steps shows.
    world.set_body_params(a, d);
    float vy = world.velocity(a).y;
    run(5);
    EXPECT_NEAR(world.velocity(a).y, vy, 1e-4f);
}

// Does not use Fixture, whose SetUp already creates a collider; here the settings have to come
// before anything is in the world.
TEST(BulletWorldSettings, SettingsMadeBeforeTheFirstBodyHold) {
    // Bullet's own world is made on first use: what was set before must still apply.
    BulletWorld w;
    // Stepping an empty world must work and report no events.
    for (int i = 0; i < 3; ++i) w.step(k_step);
    EXPECT_TRUE(w.contact_events().empty());
    EXPECT_EQ(w.body_count(), 0u);
    w.set_gravity({0, -20, 0});
    w.set_layers_collide(4, 5, true);
    EXPECT_TRUE(w.layers_collide(2, 3));
    w.set_layers_collide(2, 3, false);
    EXPECT_EQ(w.gravity(), (Vec3{0, -20, 0}));
    EXPECT_FALSE(w.layers_collide(3, 2));
    EXPECT_TRUE(w.layers_collide(4, 5));

    ColliderDef floor;
    floor.shape.size = {10, 1, 10};
    floor.shape.position = {0, -0.5f, 0};
    floor.layer = 3;
    w.create_collider(floor);
    ColliderDef box;
    box.body = w.create_body({.position = {0, 2, 0}});
    box.layer = 2;
    w.create_collider(box);
    w.step(k_step);
    Vec3 p;
    Quat q;
    EXPECT_NEAR(w.velocity(box.body).y, -20 * k_step, 1e-3f);
    // If the layers met, the box would come to rest at y = 0.5. Instead about 2 s at a gravity of
    // 20 carry it some 40 units down, far past the limit.
    for (int i = 0; i < 100; ++i) w.step(k_step);
    w.body_pose(box.body, p, q);
    EXPECT_LT(p.y, -5) << "layers 2 and 3 were set apart before the world was made";
}

TEST_F(BulletWorldTest, SlowMotionStepsStayStable) {
    // Time scale 0.2 with a 0.004 s step: a stack stays put.
    BodyId b1 = add_box({0, 0.5f, 0});
    BodyId b2 = add_box({0, 1.5f, 0});
    BodyId b3 = add_box({0, 2.5f, 0});
    // 2500 steps of 0.004 s are 10 s. The tolerances below widen with height because the error of
    // each box adds to that of the boxes under it.
    run(2500, 0.004f);
    EXPECT_NEAR(pos(b1).y, 0.5f, 0.03f);
    EXPECT_NEAR(pos(b2).y, 1.5f, 0.05f);
    EXPECT_NEAR(pos(b3).y, 2.5f, 0.07f);
    EXPECT_NEAR(pos(b3).x, 0, 0.05f);
}

TEST_F(BulletWorldTest, RayHitsNearestAndHonoursMaskAndLength) {
    ColliderId near_box = add_static_box({0, 1, 5}, {1, 1, 1});
    ColliderId far_box = add_static_box({0, 1, 10}, {1, 1, 1}, {}, 3);
    // Nearest to the origin but on the ignore layer, so the default mask lets the ray through to
    // near_box. The cast with ~0u below names every layer and hits this one.
    ColliderId ignored = add_static_box({0, 1, 2}, {1, 1, 1}, {}, int(k_ignore_ray_layer));
    Vec3 o{0, 1, 0};
    auto hit = world.ray_cast(o, {0, 0, 1}, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, near_box);
    // The box is centred at z = 5 with a half size of 0.5, so its near face is at 4.5. That is
    // also why a length of 4.4 finds nothing.
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1, 1e-4f);
    EXPECT_FALSE(hit->body);

    EXPECT_FALSE(world.ray_cast(o, {0, 0, 1}, 4.4f)); // too short
    // The mask leaves only far_box, which the ray reaches through the two nearer boxes. The
    // direction need not have unit length.
    auto only3 = world.ray_cast(o, {0, 0, 5}, 100, 1u << 3);
    ASSERT_TRUE(only3);
    EXPECT_EQ(only3->collider, far_box);
    auto all = world.ray_cast(o, {0, 0, 1}, std::numeric_limits<float>::infinity(), ~0u);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->collider, ignored);
    // A direction of zero length or with a NaN in it gives no hit.
    EXPECT_FALSE(world.ray_cast(o, {0, 0, 0}, 100));
    EXPECT_FALSE(world.ray_cast(o, {0, 0, std::nanf("")}, 100));
}

TEST_F(BulletWorldTest, RayFromInsideAColliderSkipsIt) {
    ColliderId own;
    BodyId cube = add_box({0, 0.5f, 0}, 1, true, &own);
    ColliderId wall = add_static_box({6, 0.5f, 0}, {1, 4, 4});
    // The ray starts at the cube's centre. The wall's near face is at 6 - 0.5 = 5.5, and the
    // distance still counts from the ray's start.
    auto hit = world.ray_cast({0, 0.5f, 0}, {1, 0, 0}, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, wall);
    EXPECT_NEAR(hit->distance, 5.5f, 1e-3f);
    // Downwards from inside the cube: the ground below it, through its own bottom face.
    auto down = world.ray_cast({0, 0.5f, 0}, {0, -1, 0}, 100);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->collider, ground);
    // From outside, the cube's collider and body come back.
    auto at = world.ray_cast({-5, 0.5f, 0}, {1, 0, 0}, 100);
    ASSERT_TRUE(at);
    EXPECT_EQ(at->collider, own);
    EXPECT_EQ(at->body, cube);
}

TEST_F(BulletWorldTest, CompoundBodyReportsEachColliderAndKeepsCentreOfMass) {
    BodyDef b;
    b.position = {0, 3, 0};
    BodyId id = world.create_body(b);
    ColliderDef left, right;
    left.body = right.body = id;
    left.shape.position = {-1, 0, 0};
    right.shape.position = {1, 0, 0};
    ColliderId l = world.create_collider(left);
    ColliderId r = world.create_collider(right);
    // The offsets are in the body's space, and two equal boxes at -1 and 1 balance around its
    // origin.
    EXPECT_NEAR(world.world_centre_of_mass(id).x, 0, 1e-5f);
    auto hit_r = world.ray_cast({1, 10, 0}, {0, -1, 0}, 100);
    auto hit_l = world.ray_cast({-1, 10, 0}, {0, -1, 0}, 100);
    ASSERT_TRUE(hit_r && hit_l);
    EXPECT_EQ(hit_r->collider, r);
    EXPECT_EQ(hit_l->collider, l);
    run(100);
    EXPECT_NEAR(pos(id).y, 0.5f, 0.03f);
    int pairs = 0;
    // Goes through all events with the ground as the fixed side, because the two pairs have
    // different colliders on the body's side.
    for (const ContactEvent& e : world.contact_events())
        if (e.phase == ContactPhase::stay && (e.a == ground || e.b == ground)) ++pairs;
    EXPECT_EQ(pairs, 2); // one pair per collider
}

TEST_F(BulletWorldTest, RemovedColliderEndsItsContactsOnce) {
    ColliderId col;
    BodyId box = add_box({0, 0.5f, 0}, 1, false, &col);
    (void)box;
    run(5);
    world.destroy_collider(col);
    world.step(k_step);
    // The id is no longer valid in the world but still serves to match events, since the end names
    // the collider that was destroyed.
    auto ev = events_of(col);
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].phase, ContactPhase::end);
    // Whichever side the collider is on, its flag must be set and the ground's clear.
    EXPECT_TRUE(ev[0].a == col ? ev[0].a_removed : ev[0].b_removed);
    EXPECT_FALSE(ev[0].a == col ? ev[0].b_removed : ev[0].a_removed);
    world.step(k_step);
    EXPECT_TRUE(events_of(col).empty());
}

TEST_F(BulletWorldTest, DestroyedBodyLeavesItsCollidersStatic) {
    ColliderId col;
    BodyId box = add_box({0, 3, 0}, 1, false, &col);
    world.destroy_body(box);
    EXPECT_FALSE(world.valid(box));
    EXPECT_TRUE(world.valid(col));
    EXPECT_FALSE(world.collider_body(col));
    // As a dynamic box it would have dropped about 0.8 by now. Its top still at 3 + 0.5 = 3.5
    // shows that it kept the pose the body last gave it.
    run(20);
    auto hit = world.ray_cast({0, 10, 0}, {0, -1, 0}, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, col);
    EXPECT_NEAR(hit->point.y, 3.5f, 1e-3f); // it stayed where it was
}

TEST_F(BulletWorldTest, BallJointHoldsItsLimitAndReconnects) {
    // A pendulum from a fixed anchor body; the bob is pulled sideways hard.
    BodyId anchor = add_box({0, 10, 0}, 1, true);
    BodyDef bd;
    bd.position = {0, 8, 0};
    BodyId bob = world.create_body(bd);
    ColliderDef sc;
    sc.body = bob;
    sc.shape.type = ShapeType::sphere;
    sc.shape.radius = 0.25f;
    world.create_collider(sc);
    JointDef j;
    j.kind = JointDef::Kind::ball;
    j.body = bob;
    j.connected = anchor;
    // Given in the bob's own space: (0, 8, 0) + (0, 2, 0) is the anchor body at (0, 10, 0).
    j.anchor = {0, 2, 0}; // the anchor body's centre
    j.axis = {0, 1, 0};   // twist axis along the rod
    j.swing_limit = 30;
    j.twist_limit = 10;
    JointId joint = world.create_joint(j);
    EXPECT_TRUE(world.joint_active(joint));
    // Pushed at 1.5 g sideways it would hang at 57 degrees; the limit stops it near 30.
    float max_angle = 0, angle = 0;
    for (int i = 0; i < 150; ++i) {
        // A force lasts for one step only, so it is added again before each.
        world.add_force(bob, {15, 0, 0}, ForceMode::force);
        world.step(k_step);
        Vec3 rod = pos(bob) - Vec3{0, 10, 0};
        EXPECT_NEAR(rod.length(), 2, 0.02f);
        angle = angle_between(rod, Vec3::down());
        // The largest angle catches a swing past the limit on the way, while the last one shows
        // where the bob settles.
        max_angle = std::max(max_angle, angle);
    }
    EXPECT_LT(max_angle, 35.0f);
    EXPECT_NEAR(angle, 30.0f, 2.0f);

    // Re-connected to another anchor: it hangs from that one now.
    BodyId other = add_box({5, 10, 0}, 1, true);
    // Moved before the joint is set again, so that the bob's anchor point, 2 above its centre,
    // already lies at the new anchor body's centre.
    world.set_body_pose(bob, {5, 8, 0}, {});
    j.connected = other;
    world.set_joint(joint, j);
    run(100);
    EXPECT_NEAR(distance(pos(bob), {5, 10, 0}), 2, 0.05f);
    // Cleared: anchored to the world where it is, so it still holds the bob up.
    j.connected = {};
    // The joint lets go of the other body before that body is destroyed, so the bob has to hang
    // from a fixed point in the world afterwards.
    world.set_joint(joint, j);
    world.destroy_body(other);
    run(50);
    EXPECT_NEAR(distance(pos(bob), {5, 10, 0}), 2, 0.1f);
    // A joint whose own body goes away goes slack rather than dangling.
    world.destroy_body(bob);
    EXPECT_FALSE(world.joint_active(joint));
    run(2);
}

TEST_F(BulletWorldTest, FixedJointCarriesItsBody) {
    BodyId carrier = add_box({0, 5, 0}, 1, true);
    BodyId load = add_box({2, 5, 0});
    // Sets neither a kind nor an anchor: the defaults must hold the load at the offset it has when
    // the joint is made, 2 units along x.
    JointDef j;
    j.body = load;
    j.connected = carrier;
    world.create_joint(j);
    for (int i = 0; i < 100; ++i) {
        world.set_body_pose(carrier, {0.02f * float(i), 5, 0}, Quat::euler(0, float(i), 0));
        world.step(k_step);
    }
    // The loop's last pass has i = 99, so the carrier ends at x = 1.98, turned by 99 degrees. The
    // load must have swung round with it on an arm of 2.
    Vec3 expect = Vec3{1.98f, 5, 0} + Quat::euler(0, 99, 0) * Vec3{2, 0, 0};
    EXPECT_LT(distance(pos(load), expect), 0.05f);
}

TEST_F(BulletWorldTest, MoverStandsSlidesAlongWallsAndFallsOffEdges) {
    // A platform 10 wide ending at x = 5, a wall along z = 2.
    BulletWorld w;
    ColliderDef floor;
    floor.shape.size = {10, 1, 10};
    floor.shape.position = {0, -0.5f, 0};
    w.create_collider(floor);
    ColliderDef wall;
    wall.shape.size = {10, 4, 1};
    wall.shape.position = {0, 2, 2.5f};
    w.create_collider(wall);
    MoverDef md;
    md.position = {0, 1.1f, 0};
    ColliderId m = w.create_mover(md);

    // Stands: gravity-like moves keep it on the floor with the ground flag.
    MoveResult r;
    for (int i = 0; i < 60; ++i) r = w.move(m, {0, -0.2f, 0});
    EXPECT_TRUE(r.below);
    EXPECT_NEAR(w.mover_position(m).y, 1.0f, 0.05f);

    // Diagonal into the wall: z stops at the wall, x goes on.
    for (int i = 0; i < 20; ++i) r = w.move(m, {0.1f, -0.05f, 0.1f});
    // 20 moves of 0.1 give x = 2.0: the wall takes away only the part of each move that goes into
    // it.
    Vec3 p = w.mover_position(m);
    EXPECT_NEAR(p.x, 2.0f, 0.05f);
    EXPECT_NEAR(p.z, 1.5f, 0.05f); // wall face at 2, radius 0.5
    EXPECT_TRUE(r.below);
    r = w.move(m, {0, 0, 0.1f});
    EXPECT_TRUE(r.sides);
    EXPECT_NEAR(w.mover_position(m).y, 1.0f, 0.05f); // not climbing the wall

    // Off the edge at x = 5: no ground, and it falls.
    float vy = 0;
    for (int i = 0; i < 60; ++i) {
        // move() takes a distance and not a speed, so the loop keeps its own fall speed for ticks
        // of 1/60 s and passes vy / 60.
        vy -= 20 * (1 / 60.0f);
        r = w.move(m, {0.1f, vy / 60.0f, 0});
        // Without the reset the speed would build up while the mover stands, and it would shoot
        // down on leaving the edge.
        if (r.below) vy = 0;
    }
    EXPECT_FALSE(r.below);
    EXPECT_LT(w.mover_position(m).y, -1.0f);
}

TEST_F(BulletWorldTest, MoverBlocksBodiesAndCountsForTriggers) {
    MoverDef md;
    md.position = {0, 1, 0};
    ColliderId m = world.create_mover(md);
    ColliderDef t;
    t.trigger = true;
    t.shape.position = {3, 1, 0};
    ColliderId trig = world.create_collider(t);
    BodyId ball = add_box({0, 4, 0});
    run(60);
    // The mover's centre is at 1 and its top at 2, so a unit box lying on it has its centre at
    // 2.5. On the ground it would be at 0.5.
    EXPECT_GT(pos(ball).y, 2.4f); // resting on the capsule's top
    for (int i = 0; i < 30; ++i) {
        // 30 moves of 0.1 bring the mover to x = 3, the trigger's centre. The step after each move
        // is what reports the overlap.
        world.move(m, {0.1f, -0.01f, 0});
        world.step(k_step);
    }
    bool entered = false;
    for (int i = 0; i < 3 && !entered; ++i) entered = !events_of(trig).empty();
    EXPECT_NEAR(world.mover_position(m).x, 3, 0.05f);
    ASSERT_FALSE(events_of(trig).empty());
    EXPECT_TRUE(events_of(trig)[0].trigger);
}

TEST_F(BulletWorldTest, BadNumbersNeverSpread) {
    BodyId a = add_box({0, 0.5f, 0});
    // Only 0.01 away from the first box, so a bad value in that one could easily reach this one
    // through a contact.
    BodyId b = add_box({1.01f, 0.5f, 0});
    run(20);
    float nan = std::nanf("");
    float inf = std::numeric_limits<float>::infinity();
    world.add_force(a, {nan, 0, 0}, ForceMode::force);
    world.add_force(a, {inf, 0, 0}, ForceMode::impulse);
    // Passes a check for finite input, but its square, 1e60, is far above the largest float of
    // about 3.4e38.
    world.add_force(a, {1e30f, 0, 0}, ForceMode::impulse); // finite but overflowing
    world.add_torque(a, {0, 1e35f, 0}, ForceMode::impulse);
    world.set_velocity(a, {nan, 0, 0});
    world.set_body_pose(a, {inf, 0, 0}, {});
    world.set_gravity({0, nan, 0});
    world.step(k_step);
    // Listed once, however many bad calls were made for it, and its neighbour is not listed at
    // all.
    ASSERT_EQ(world.refused_bodies().size(), 1u);
    EXPECT_EQ(world.refused_bodies()[0], a);
    run(19);
    for (BodyId id : {a, b}) {
        EXPECT_TRUE(finite(pos(id)));
        EXPECT_TRUE(finite(world.velocity(id)));
        EXPECT_TRUE(finite(world.angular_velocity(id)));
        // Finite values alone would not do: both boxes must still be resting on the ground, so
        // none of the refused input may have moved them.
        EXPECT_NEAR(pos(id).y, 0.5f, 0.05f);
    }
    // The NaN gravity was turned down as a whole, and the value from before the call remains.
    EXPECT_EQ(world.gravity(), (Vec3{0, -9.81f, 0}));
}

} // namespace
