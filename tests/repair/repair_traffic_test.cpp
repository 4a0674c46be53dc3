// SPDX-License-Identifier: MIT
// The road repair's ambient traffic: the rigid-body vehicles' constant velocities, the car
// that drives along its own heading and shows its object on meeting the player, and the
// pulsing road sign.
#include <gtest/gtest.h>

#include "games/repair/repair.hpp"
#include "support/test_support.hpp"

using namespace engine;
using testing_support::Game;

TEST(RepairTraffic, VehiclesKeepTheirVelocityEveryFrame) {
    struct Case {
        const char* cls;
        const char* speed; ///< the scene's `speed` field, or empty for the class default
        Vec3 velocity;
    } cases[] = {{"blue_bus_traffic_script", "", {0, 0, -1.5f}},
                 {"red_car_traffic_script", "", {0, 0, 2.5f}},
                 {"red_car_traffic_script", R"(, "speed": 4)", {0, 0, 4}},
                 {"green_car_traffic_script", "", {-2, 0, 0}},
                 {"yellow_taxi_traffic_script", "", {2, 0, 0}},
                 {"red_car_repair", "", {2.5f, 0, 0}},
                 {"red_car_repair", R"(, "speed": -3)", {-3, 0, 0}}};
    for (const Case& c : cases) {
        Game g;
        g.load(std::string(R"({"objects": [{"name": "car", "position": [1, 0, 2], "components": [
            {"class": "BoxCollider"}, {"class": "RigidBody", "use_gravity": false},
            {"class": ")") +
               c.cls + "\"" + c.speed + "}]}]}");
        auto* rb = g.obj("car").get_component<RigidBody>();
        g.run_for(1);
        Vec3 p = g.obj("car").position() - Vec3{1, 0, 2};
        EXPECT_NEAR(distance(p, c.velocity), 0, 0.1f) << c.cls << c.speed;
        // A knock is undone at the next frame.
        rb->set_velocity({5, 5, 5});
        g.step(1);
        EXPECT_NEAR(distance(rb->velocity(), c.velocity), 0, 1e-4f) << c.cls << c.speed;
    }
}

TEST(RepairTraffic, RoadCarDrivesAlongItsHeadingAndShowsItsObjectOnThePlayer) {
    Game g;
    g.load(R"({"objects": [{"name": "s", "active": false}, {"name": "player", "tag": "Player"},
      {"name": "cone"},
      {"name": "car", "rotation": [0, 90, 0], "components": [
        {"class": "road_car_move", "speed": 3, "s": {"object": "s"}}]}]})");
    g.step(30);
    Vec3 p = g.obj("car").position();
    EXPECT_NEAR(p.x, 1.5f, 1e-3f) << "its own z is the world's x";
    EXPECT_NEAR(p.z, 0, 1e-3f);
    auto* car = g.obj("car").get_component<game::road_car_move>();
    Collision hit;
    hit.object = &g.obj("cone");
    car->on_collision_begin(hit);
    EXPECT_FALSE(g.obj("s").active_self()) << "not the player";
    hit.object = &g.obj("player");
    car->on_collision_begin(hit);
    EXPECT_TRUE(g.obj("s").active_self());
}

TEST(RepairTraffic, RoadSignPulsesBetweenFullAndNineTenthsSize) {
    Game g;
    g.load(R"({"objects": [{"name": "sign", "scale": [2, 2, 2], "components": [
      {"class": "road_text", "speed": 3.14159265}]}]})");
    // At a half second sin(pi t) peaks (0.9); at one and a half it is lowest (1).
    struct Case {
        double time;
        float scale;
    } cases[] = {{0.5, 0.9f}, {1.0, 0.95f}, {1.5, 1.0f}};
    for (const Case& c : cases) {
        while (g.rt.game_time() < c.time - 1e-6) g.step(1, 1.0f / 100);
        ASSERT_NEAR(g.rt.game_time(), c.time, 1e-4);
        Vec3 s = g.obj("sign").local_scale();
        EXPECT_NEAR(s.x, c.scale, 1e-3f) << c.time;
        EXPECT_EQ(s.x, s.y);
        EXPECT_EQ(s.x, s.z);
    }
}
