// SPDX-License-Identifier: MIT
// Playthrough of "wax_crowd": the runner gathers the figures into a tower, a beam knocks one
// off, a giant takes one, and the finish line shows the won panel while the camera flies.
#include <gtest/gtest.h>

#include "support/demo_run.hpp"

using namespace testing_support;

// Runs the scripted demo once and then judges it from the returned record: exit status, logged
// errors, the frames at which panels became active, and a final dump of statics and objects. The
// walkers are sorted by where they ended up, and these tallies must agree with the shared counter.
TEST(WaxCrowdPlaythrough, DemoGathersTheCrowdAndCrossesTheFinish) {
    DemoRun r = run_demo("wax_crowd", "scenes/demos/wax_crowd.txt", 17);
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_TRUE(r.errors().empty()) << r.errors().front();
    int won = r.set_active_frame("Canvas/won");
    ASSERT_GT(won, 0) << "the finish line";
    EXPECT_EQ(r.set_active_frame("Canvas/won_message"), won);

    const auto& statics = r.dump["statics"];
    EXPECT_GE(statics["ceiling_position"]["aaaa"].get<int>(), 8) << "a tall tower";
    EXPECT_TRUE(statics["wax_cam"]["b"].get<bool>());
    EXPECT_TRUE(statics["foot_footballer"]["yoyo"].get<bool>()) << "the camera arrived";
    int stacked = 0, knocked = 0;
    for (const auto& o : r.dump["objects"]) {
        std::string path = o["path"];
        // The search starts at index 7, just past "runner/", so "runner/walker_3" counts while its
        // descendant "runner/walker_3/look" does not.
        if (path.rfind("runner/walker_", 0) == 0 && path.find('/', 7) == std::string::npos)
            ++stacked;
        if (path.rfind("walker_", 0) == 0 && path.find('/') == std::string::npos) {
            ++knocked;
            EXPECT_GT(o["position"][1].get<double>(), 0.5) << path << " knocked off the tower";
        }
    }
    EXPECT_GE(knocked, 1);
    int calm = 0;
    for (int i = 1; i <= 3; ++i)
        if (r.object("giant_" + std::to_string(i)) &&
            (*r.object("giant_" + std::to_string(i)))["tag"] == "Untagged")
            ++calm;
    EXPECT_EQ(calm, 1) << "one giant took a figure";
    // Joining raises the counter and being knocked off lowers it, but being taken leaves it alone.
    // With 1 figure knocked off and 1 taken out of 11, 9 stay stacked and the counter reads 10.
    EXPECT_EQ(stacked + calm, statics["ceiling_position"]["aaaa"].get<int>())
        << "a figure taken by a giant is not counted off";
    EXPECT_EQ(stacked + knocked + calm, 11) << "every walker is accounted for";
}
