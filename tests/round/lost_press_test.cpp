// SPDX-License-Identifier: MIT
// "11": F flings the referee from inside the physics step. With a step longer than the frame,
// a tap of F in a frame that runs no step is seen by the next step.
#include <gtest/gtest.h>

#include "games/referee/referee.hpp"
#include "support/test_support.hpp"

using namespace engine;

TEST(LostPress, FTappedBetweenStepsFlingsTheReferee) {
    testing_support::Game g(testing_support::source_dir() + "/scenes");
    std::string error;
    ASSERT_TRUE(g.rt.load_scene_now("11", &error)) << error;
    g.step(30);
    auto bodies = g.rt.find_components<game::referee_body>();
    ASSERT_EQ(bodies.size(), 1u);
    ASSERT_FALSE(bodies[0]->c);
    g.rt.set_fixed_step(0.05f);
    g.step_to_a_frame_without_a_step();
    g.press(Key::f); // down in a frame without a step, up in the next
    g.step(3);
    EXPECT_TRUE(bodies[0]->c) << "flung";
}
