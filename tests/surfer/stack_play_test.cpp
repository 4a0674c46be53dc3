// SPDX-License-Identifier: MIT
// What the three stack runners ("14", "crossy_stack", "wall_shoot") share in play: KICK is on
// screen only once the board has reached the end line, so a round is not won by tapping it at
// the start; and nothing is left hanging in the air when crates are knocked off the stack.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "support/demo_run.hpp"

using namespace testing_support;

namespace {

bool root_crate(const std::string& path) {
    return path.rfind("crate_", 0) == 0 && path.find('/') == std::string::npos;
}

bool stacked_crate(const std::string& path) {
    return path.rfind("surfer/crate_", 0) == 0 && path.find('/', 7) == std::string::npos;
}

/// Height of a crate resting on the ground or on a pile of `k` crates below it.
bool resting(double y) {
    double k = std::round((y - 0.175) / 0.35);
    return k >= 0 && std::fabs(y - (0.175 + 0.35 * k)) < 0.03;
}

} // namespace

TEST(StackPlaythrough, KickShowsOnlyPastTheEndLine) {
    for (const char* scene : {"14", "crossy_stack", "wall_shoot"}) {
        SCOPED_TRACE(scene);
        // Taps where KICK sits, at the start and on the way; no steering.
        DemoRun r = run_script(scene,
                               "1.0 pointer_down 590 170\n1.2 pointer_up 590 170\n"
                               "8.0 pointer_down 590 170\n8.2 pointer_up 590 170\n",
                               19);
        ASSERT_EQ(r.result.status, 0) << r.result.err;
        EXPECT_TRUE(r.errors().empty()) << r.errors().front();
        EXPECT_EQ(r.set_active_frame("kick_effect"), -1) << "no kick before the end line";
        EXPECT_EQ(r.set_active_frame("Canvas/won"), -1);
        int shown = r.set_active_frame("Canvas/kick");
        ASSERT_GT(shown, 60 * 12) << "KICK comes up at the end line";
        EXPECT_EQ(r.set_active_frame("Canvas/kick_hint"), shown);
        EXPECT_GT(r.position("surfer").z, 105.5f);
    }
}

TEST(StackPlaythrough, KnockedCratesAndTheRiderComeDownOntoWhatIsUnderThem) {
    struct Case {
        const char* scene;
        const char* demo;
        double seconds;
    };
    // "14" past the low bar that takes crates from the middle of the stack; "crossy_stack"
    // rushed, the guards sweeping the stack off the board.
    const Case cases[] = {{"14", "scenes/demos/14.txt", 11},
                          {"crossy_stack", "scenes/demos/crossy_stack_rush.txt", 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        DemoRun r = run_demo(c.scene, c.demo, c.seconds);
        ASSERT_EQ(r.result.status, 0) << r.result.err;
        int knocked = 0;
        std::vector<double> stack;
        for (const auto& o : r.dump["objects"]) {
            std::string path = o["path"];
            double y = o["position"][1].get<double>();
            if (root_crate(path) && r.field(path, "ceiling_collect", "c") == true) {
                ++knocked;
                EXPECT_TRUE(resting(y)) << path << " knocked off, at y " << y;
            }
            if (stacked_crate(path)) stack.push_back(y);
        }
        EXPECT_GE(knocked, 2);
        std::sort(stack.begin(), stack.end());
        double top = 0.35; // the board's deck
        for (double y : stack) {
            EXPECT_NEAR(y - 0.175, top, 0.03) << "no gap below a stacked crate";
            top = y + 0.175;
        }
        EXPECT_NEAR(r.position("surfer/rider").y, top, 0.03) << "the rider stands on the top";
    }
}
