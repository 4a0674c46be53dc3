// SPDX-License-Identifier: MIT
// Playthrough of scene "ants": 300 ants walk in to the sugar for 14 s, legs rocking, with no
// error; the showcase has no end of its own, so its level buttons stay on screen.
#include <gtest/gtest.h>

#include <cmath>

#include "support/demo_run.hpp"

using namespace testing_support;

TEST(AntCrowdPlaythrough, TheCrowdConvergesOnTheCentre) {
    DemoRun r = run_demo("ants", "scenes/demos/ants.txt", 14);
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_TRUE(r.errors().empty()) << r.errors().front();
    int ants = 0, arrived = 0;
    double far = 0;
    for (const auto& o : r.dump["objects"]) {
        bool walker = false;
        for (const auto& c : o["components"]) walker = walker || c["class"] == "ant_move";
        if (!walker) continue;
        ++ants;
        const auto& p = o["position"];
        const double d = std::hypot(p[0].get<double>(), p[2].get<double>());
        far = std::max(far, d);
        if (d < 1e-4) ++arrived;
    }
    EXPECT_EQ(ants, 300);
    EXPECT_GT(arrived, 0) << "the nearest and fastest are on the sugar";
    EXPECT_LT(far, 12) << "and the farthest on their way (they start up to ~21 away)";
    EXPECT_NE(r.object("Canvas/panel/next"), nullptr);
}
