// SPDX-License-Identifier: MIT
// Playthrough of "wax_crowd": the runner gathers the figures into a tower, a beam knocks one
// off, a giant takes one, and the finish line shows the won panel while the camera flies. A
// runner steered off the course is stopped on the lost panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "support/demo_run.hpp"

using namespace testing_support;

TEST(WaxCrowdPlaythrough, DemoGathersTheCrowdAndCrossesTheFinish) {
    DemoRun r = run_demo("wax_crowd", "scenes/demos/wax_crowd.txt", 21);
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_TRUE(r.errors().empty()) << r.errors().front();
    int won = r.set_active_frame("Canvas/won");
    ASSERT_GT(won, 0) << "the finish line";
    EXPECT_EQ(r.set_active_frame("Canvas/won_message"), won);

    const auto& statics = r.dump["statics"];
    EXPECT_GE(statics["ceiling_position"]["aaaa"].get<int>(), 8) << "a tall tower";
    EXPECT_TRUE(statics["wax_cam"]["b"].get<bool>());
    EXPECT_TRUE(statics["foot_footballer"]["yoyo"].get<bool>()) << "the camera arrived";
    int stacked = 0, knocked = 0, standing = 0;
    std::vector<double> tower;
    for (const auto& o : r.dump["objects"]) {
        std::string path = o["path"];
        double y = o["position"][1].get<double>();
        if (path.rfind("runner/walker_", 0) == 0 && path.find('/', 7) == std::string::npos) {
            ++stacked;
            tower.push_back(y);
        }
        if (path.rfind("walker_", 0) == 0 && path.find('/') == std::string::npos) {
            bool off = r.field(path, "wax_neutrals", "c") == true;
            (off ? knocked : standing) += 1;
            // Knocked off the tower, it comes down onto the ground (or a figure lying there).
            EXPECT_NEAR(std::fmod(y + 0.01, 0.9), 0.01, 0.03) << path << " at y " << y;
        }
    }
    EXPECT_GE(knocked, 1);
    std::sort(tower.begin(), tower.end());
    for (std::size_t i = 0; i < tower.size(); ++i)
        EXPECT_NEAR(tower[i], 0.9 * double(i + 1), 0.05) << "no gap in the tower, level " << i;
    int calm = 0;
    for (int i = 1; i <= 3; ++i)
        if (r.object("giant_" + std::to_string(i)) &&
            (*r.object("giant_" + std::to_string(i)))["tag"] == "Untagged")
            ++calm;
    EXPECT_EQ(calm, 1) << "one giant took a figure";
    EXPECT_EQ(stacked + calm, statics["ceiling_position"]["aaaa"].get<int>())
        << "a figure taken by a giant is not counted off";
    EXPECT_EQ(stacked + knocked + standing + calm, 11) << "every walker is accounted for";
    EXPECT_EQ(r.set_active_frame("Canvas/lost"), -1);
}

// Half a second on an arrow used to send the runner off the course and out of view for good,
// and a run with no input at all was won. Now he stops where he left the course (in view, or
// in the pit across its middle) and the lost panel offers the restart.
TEST(WaxCrowdPlaythrough, SteeringOffTheCourseStopsTheRunnerOnTheLostPanel) {
    for (const char* script : {"2.0 touch_down 1 110 160\n2.5 touch_up 1 110 160\n",
                               "6.0 touch_down 1 310 160\n6.5 touch_up 1 310 160\n", ""}) {
        SCOPED_TRACE(script);
        DemoRun r = run_script("wax_crowd", script, 20);
        ASSERT_EQ(r.result.status, 0) << r.result.err;
        EXPECT_TRUE(r.errors().empty()) << r.errors().front();
        EXPECT_GT(r.set_active_frame("Canvas/lost"), 0);
        EXPECT_EQ(r.set_active_frame("Canvas/won"), -1);
        engine::Vec3 p = r.position("runner");
        EXPECT_LT(std::fabs(p.x), 3.6f) << "at the edge of the course, in view";
        EXPECT_LT(p.z, 44) << "stopped where he left it";
    }
}
