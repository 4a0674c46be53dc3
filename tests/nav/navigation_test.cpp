// SPDX-License-Identifier: MIT
#include "engine/nav/navigation.hpp"

#include "support/test_support.hpp"

#include <gtest/gtest.h>

#include <cmath>

using engine::NavigationAgent;
using engine::Vec3;
using testing_support::Game;

namespace {

// A 20 x 20 floor with its top at y = 0 and a wall 6 wide, 2 high and 1 deep across the
// middle, between the walker at z = -5 and its destination at z = 5.
const char* k_scene = R"({"objects": [
    {"name": "floor", "position": [0, -0.5, 0],
     "components": [{"class": "BoxCollider", "size": [20, 1, 20]}, {"class": "WalkableSurface"}]},
    {"name": "wall", "position": [0, 1, 0],
     "components": [{"class": "BoxCollider", "size": [6, 2, 1]}]},
    {"name": "walker", "position": [0, 0.5, -5],
     "components": [{"class": "NavigationAgent", "speed": 4, "radius": 0.5, "base_offset": 0.5}]}]})";

bool inside_wall(Vec3 p) { return std::fabs(p.x) < 3 && std::fabs(p.z) < 0.5f; }

TEST(Navigation, AnAgentWalksRoundABoxToItsDestination) {
    Game g;
    g.load(k_scene);
    g.step();
    auto* agent = g.obj("walker").get_component<NavigationAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_TRUE(agent->on_mesh());
    EXPECT_FALSE(agent->has_path());
    EXPECT_EQ(agent->remaining_distance(), 0.0f);

    ASSERT_TRUE(agent->set_destination({0, 0, 5}));
    EXPECT_TRUE(agent->has_path());
    // Round the wall and its clearance: about 12.6 against 10 straight through.
    EXPECT_GT(agent->remaining_distance(), 11.5f);
    EXPECT_LT(agent->remaining_distance(), 14.0f);

    float widest = 0, last_remaining = agent->remaining_distance();
    int frames = 0, increases = 0;
    for (; frames < 600 && agent->has_path(); ++frames) {
        g.step();
        const Vec3 p = g.obj("walker").position();
        ASSERT_FALSE(inside_wall(p)) << "frame " << frames << ": " << engine::to_string(p);
        widest = std::fmax(widest, std::fabs(p.x));
        increases += agent->remaining_distance() > last_remaining + 1e-3f;
        last_remaining = agent->remaining_distance();
    }
    EXPECT_TRUE(!agent->has_path()) << "still walking after 10 s";
    EXPECT_GT(widest, 3.0f); // it went round the end of the wall
    EXPECT_LE(increases, 2); // the distance left only shrinks, give or take a replanned corner
    EXPECT_EQ(agent->remaining_distance(), 0.0f);
    const Vec3 end = g.obj("walker").position();
    EXPECT_NEAR(end.x, 0, 0.1f);
    EXPECT_NEAR(end.z, 5, 0.1f);
    EXPECT_NEAR(end.y, 0.5f, 0.1f); // base offset above the floor
    // About 12.6 units at 4 per second, with speeding up and slowing down.
    EXPECT_GT(frames, 150);
    EXPECT_LT(frames, 400);

    // The base offset lifts the object off the surface from the next frame on.
    agent->base_offset = 1.5f;
    g.step();
    EXPECT_NEAR(g.obj("walker").position().y, 1.5f, 0.1f);
}

TEST(Navigation, DestinationsOffTheMeshAreRefusedAndFrozenTimeHoldsAgents) {
    Game g;
    g.load(k_scene);
    g.step();
    auto* agent = g.obj("walker").get_component<NavigationAgent>();
    EXPECT_FALSE(agent->set_destination({0, 0, 60}));
    EXPECT_FALSE(agent->has_path());
    ASSERT_TRUE(agent->set_destination({5, 0, -5}));
    g.rt.set_time_scale(0);
    const Vec3 start = g.obj("walker").position();
    g.step(30);
    EXPECT_EQ(g.obj("walker").position(), start);
    g.rt.set_time_scale(1);
    g.step(30);
    EXPECT_GT(g.obj("walker").position().x, start.x + 0.5f);
    agent->reset_path();
    EXPECT_FALSE(agent->has_path());
    EXPECT_EQ(agent->remaining_distance(), 0.0f);
}

TEST(Navigation, ASceneWithoutWalkableCollidersIsAnEngineError) {
    Game g;
    g.load(R"({"objects": [
        {"name": "block", "components": [{"class": "BoxCollider", "size": [10, 1, 10]}]},
        {"name": "walker", "position": [0, 1, 0], "components": [{"class": "NavigationAgent"}]}]})");
    g.step(3);
    auto* agent = g.obj("walker").get_component<NavigationAgent>();
    EXPECT_FALSE(agent->on_mesh());
    EXPECT_FALSE(agent->set_destination({1, 1, 1}));
    EXPECT_EQ(g.log.count(engine::LogLevel::error, "navigation mesh"), 1);
}

TEST(NavMesh, BoxTrianglesFaceOutwardsAndPathsKeepClearOfObstacles) {
    // Whatever the rotation, every triangle's (b - a) x (c - a) points away from the centre.
    for (Vec3 euler : {Vec3{0, 0, 0}, Vec3{0, 37, 0}, Vec3{20, 45, 70}}) {
        SCOPED_TRACE(engine::to_string(euler));
        const engine::nav::WorldBox box{{1, 2, 3}, engine::Quat::euler(euler), {2, 1, 4}, true};
        std::vector<float> v;
        std::vector<int> t;
        engine::nav::box_triangles(box, v, t);
        ASSERT_EQ(t.size(), 36u);
        for (std::size_t i = 0; i < t.size(); i += 3) {
            auto p = [&](std::size_t k) {
                const std::size_t at = static_cast<std::size_t>(t[i + k]) * 3;
                return Vec3{v[at], v[at + 1], v[at + 2]};
            };
            const Vec3 n = engine::cross(p(1) - p(0), p(2) - p(0));
            EXPECT_GT(engine::dot(n, (p(0) + p(1) + p(2)) / 3 - box.center), 0);
        }
    }

    engine::nav::NavMesh mesh;
    std::string error;
    ASSERT_TRUE(mesh.build(
        {{{0, -0.5f, 0}, {}, {20, 1, 20}, true}, {{0, 1, 0}, {}, {6, 2, 1}, false}}, {}, &error))
        << error;
    const auto path = mesh.find_path({0, 0, -5}, {0, 0, 5});
    ASSERT_GE(path.size(), 3u);
    // No stretch of it crosses the wall or comes within half the clearance of it.
    for (std::size_t i = 1; i < path.size(); ++i) {
        for (int k = 0; k <= 20; ++k) {
            const Vec3 p = engine::lerp(path[i - 1], path[i], k / 20.0f);
            EXPECT_FALSE(std::fabs(p.x) < 3.25f && std::fabs(p.z) < 0.75f) << engine::to_string(p);
        }
    }
    EXPECT_FALSE(mesh.nearest_point({0, 1, 0}, {0.2f, 0.2f, 0.2f})); // under the wall
    EXPECT_TRUE(mesh.find_path({0, 0, -5}, {0, 0, 40}).empty());
}

} // namespace
