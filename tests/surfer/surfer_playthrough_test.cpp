// SPDX-License-Identifier: MIT
// Playthrough of scene "14": the demo collects the crates, loses some to the ceilings, grows
// the crowd, trades figures against the guards, stops past the end line and kicks the stack.
#include <gtest/gtest.h>

#include "support/demo_run.hpp"

using namespace testing_support;

TEST(CeilingSurferPlaythrough, DemoKicksTheStack) {
    DemoRun r = run_demo("14", "scenes/demos/14.txt", 22);
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_TRUE(r.errors().empty()) << r.errors().front();

    int kicked = r.set_active_frame("kick_effect");
    // Frame 0 and the -1 for "never" both fail here, so the comparison with the won panel cannot
    // pass on two missing events.
    ASSERT_GT(kicked, 0) << "the kick key was pressed";
    EXPECT_EQ(r.set_active_frame("Canvas/won"), kicked) << "and the won panel came with it";
    std::vector<double> scales;
    for (const auto& e : r.events)
        if (e["type"] == "time_scale") scales.push_back(e["value"].get<double>());
    // An ASSERT, because the two elements are read by index right below.
    ASSERT_EQ(scales.size(), 2u) << "the end line's slow motion, then the kick's";
    EXPECT_NEAR(scales[0], 0.2, 1e-6);
    EXPECT_NEAR(scales[1], 0.7, 1e-6);

    const auto& statics = r.dump["statics"];
    int stacked = statics["ceiling_position"]["aaaa"].get<int>();
    EXPECT_GE(stacked, 5) << "most crates reached the stack";
    EXPECT_FALSE(statics["stack_shooter_bullets"]["b"].get<bool>()) << "two or more: fire";
    EXPECT_TRUE(statics["ceiling_char"]["c"].get<bool>()) << "the kicker jumped";
    EXPECT_TRUE(statics["ceiling_camera"]["qq"].get<bool>());

    EXPECT_GT(r.position("surfer").z, 105.5f);
    EXPECT_LT(r.position("surfer").z, 106.5f) << "stopped at the line";
    int knocked = 0, flown = 0, joined = 0, traded = 0;
    for (const auto& o : r.dump["objects"]) {
        std::string path = o["path"];
        if (path.rfind("crate_", 0) == 0 && path.find('/') == std::string::npos) {
            // Crates without a slash in their path hang below no other object. Past 110 they count
            // as kicked, short of 100 as knocked off; those in between count as neither.
            if (o["position"][2].get<double>() > 110) ++flown;
            if (o["position"][2].get<double>() < 100) ++knocked;
        }
        // 13 is the length of "surfer/crowd/", so the search for a further slash begins at the
        // figure's own name and leaves out its child objects.
        if (path.rfind("surfer/crowd/walker_", 0) == 0 && path.find('/', 13) == std::string::npos &&
            o["tag"] == "Player")
            ++joined;
        // An enemy loses its tag when a figure trades itself for it, so an untagged guard stands
        // for one trade.
        if (path.rfind("guard_", 0) == 0 && path.find('/') == std::string::npos &&
            o["tag"] == "Untagged")
            ++traded;
    }
    // The kick does not lower the count, so at the end it still equals the number of crates sent
    // forward.
    EXPECT_EQ(flown, stacked) << "every stacked crate was kicked forward";
    EXPECT_GE(knocked, 2) << "the ceilings took some";
    EXPECT_GE(traded, 1);
    EXPECT_GE(joined, 3) << "the crowd kept figures";
}
