// SPDX-License-Identifier: MIT
// Playthroughs of "crossy_stack": waiting for each guard keeps every crate; rushing on loses
// the stack to the first guard.
#include <gtest/gtest.h>

#include "support/demo_run.hpp"

using namespace testing_support;

namespace {

/// Crates left behind on the course (knocked off before the end line).
int knocked(const DemoRun& r) {
    int n = 0;
    for (const auto& o : r.dump["objects"]) {
        std::string path = o["path"];
        if (path.rfind("crate_", 0) == 0 && path.find('/') == std::string::npos &&
            o["position"][2].get<double>() < 100)
            ++n;
    }
    return n;
}

} // namespace

TEST(CrossyStackPlaythrough, WaitingForTheGuardsKeepsEveryCrate) {
    DemoRun r = run_demo("crossy_stack", "scenes/demos/crossy_stack.txt", 22);
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_TRUE(r.errors().empty()) << r.errors().front();
    int kicked = r.set_active_frame("kick_effect");
    ASSERT_GT(kicked, 0);
    EXPECT_EQ(r.set_active_frame("Canvas/won"), kicked);
    EXPECT_EQ(r.dump["statics"]["ceiling_position"]["aaaa"], 10) << "all ten crates stacked";
    EXPECT_EQ(knocked(r), 0);
    EXPECT_GT(r.position("surfer").z, 105.5f) << "crossed to the end line";
    EXPECT_EQ(r.field("surfer", "crossy_stack", "speed"), 0.0);
    EXPECT_EQ(r.field("surfer", "crossy_stack", "speed1"), 420.0);
}

TEST(CrossyStackPlaythrough, RushingOnLosesCratesToTheGuards) {
    DemoRun r = run_demo("crossy_stack", "scenes/demos/crossy_stack_rush.txt", 22);
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_TRUE(r.errors().empty()) << r.errors().front();
    EXPECT_GE(knocked(r), 5);
    EXPECT_LE(r.dump["statics"]["ceiling_position"]["aaaa"].get<int>(), 5);
}
