// SPDX-License-Identifier: MIT
// Playthrough of "businessman": SMILE makes him smile while the chart climbs; the chart draws
// itself through its points, turns red below its start and ends on the fail panel.
#include <gtest/gtest.h>

#include "support/demo_run.hpp"

using testing_support::DemoRun;
using testing_support::run_demo;

TEST(BusinessmanPlaythrough, TheChartCrashesToTheFailPanel) {
    DemoRun run = run_demo("businessman", "scenes/demos/businessman.txt", 7.5);
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_TRUE(run.errors().empty()) << run.errors().front();
    int smile = run.set_active_frame("businessman/smile");
    int lost = run.set_active_frame("Canvas/lost");
    EXPECT_GT(smile, 0);
    ASSERT_GT(lost, smile);
    EXPECT_EQ(run.set_active_frame("Canvas/chart", false), lost);
    EXPECT_EQ(run.set_active_frame("Canvas/final"), -1) << "X was not pressed";
    EXPECT_EQ(run.field("Canvas/chart/marker", "businessman_stock", "x"), 9);

    // The trail: a dot a frame under the chart, green ones and then red ones.
    int green = 0, red = 0;
    for (const auto& o : run.dump["objects"]) {
        std::string path = o["path"];
        if (path.rfind("Canvas/chart/dots/", 0) != 0) continue;
        for (const auto& c : o["components"])
            if (c["class"] == "Image") {
                const auto& col = c["fields"]["color"];
                green += col[1].get<float>() > 0.9f;
                red += col[0].get<float>() > 0.9f;
            }
    }
    EXPECT_GT(green, 150);
    EXPECT_GT(red, 60);
}
