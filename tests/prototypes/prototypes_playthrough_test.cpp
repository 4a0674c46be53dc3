// SPDX-License-Identifier: MIT
// The "prototypes" demo: each prototype does its one thing, seen in the events and the dump.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/demo_run.hpp"

using namespace testing_support;

namespace {

int count_tag(const DemoRun& run, const std::string& tag) {
    int n = 0;
    for (const auto& o : run.dump["objects"]) n += o["tag"] == tag;
    return n;
}

} // namespace

TEST(PrototypesPlaythrough, EachPrototypeDoesItsOneThing) {
    DemoRun run = run_demo("prototypes", "scenes/demos/prototypes.txt", 16);
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_EQ(run.errors(), std::vector<std::string>{});
    EXPECT_EQ(run.dump["gravity"], (engine::Json{0.0, -30.0, 0.0})) << "set by the bee";

    // The bee flew on at 4 a second along its ledge, flapping, and left its trail.
    engine::Vec3 bee = run.position("bee");
    EXPECT_GT(bee.z, 50);
    EXPECT_GT(bee.y, 5.3) << "still on or over its ledge";
    // Trail dots every 0.1 s and sprayed balls every frame, each gone after 10 s.
    EXPECT_NEAR(count_tag(run, "trail"), 100, 2);
    EXPECT_NEAR(count_tag(run, "spray"), 600, 2);

    // The zorb rolled down past its finish line: the snapshot is shown.
    EXPECT_GT(run.position("zorb").z, run.position("zorb_finish").z);
    EXPECT_GE(run.set_active_frame("Canvas/snapshot"), 0);
    // Its distance on the kick meter, from that meter's own zero.
    int z = static_cast<int>(run.position("zorb").z);
    EXPECT_EQ(run.dump["statics"]["kick_meters"]["tttt"], z);
    EXPECT_EQ(run.field("Canvas/zorb_meter", "TextLabel", "text"), std::to_string(z - 677) + "m");

    // The sling ball was dragged and flung: it lies far from where it started, on its lane.
    engine::Vec3 sling = run.position("sling_ball");
    EXPECT_GT(sling.x + 3.5f, 3);
    EXPECT_NEAR(sling.y, 0.7, 0.1);
    EXPECT_GT(sling.z, -1.2f);
    EXPECT_LT(sling.z, 0.25f);

    // The finger dragged the fire wall by 120 px: 1.2 units.
    EXPECT_NEAR(run.position("fire_wall").x, -4.2 + 1.2, 0.05);

    // Followers keep their offsets.
    engine::Vec3 zorb = run.position("zorb"), drone = run.position("zorb_drone");
    EXPECT_NEAR(drone.x, zorb.x, 0.2);
    EXPECT_NEAR(drone.z, zorb.z - 5, 0.2);
    EXPECT_NEAR(run.position("bee_drone").y, bee.y + 0.2, 0.2);
    EXPECT_NEAR(run.position("bee_tail_drone").z, bee.z - 9, 0.2);
    EXPECT_NEAR(run.position("sling_drone").x, sling.x, 0.2);

    // The walker walked along +x, the pole rose, the shuttle stays between its edges.
    EXPECT_GT(run.position("man").x, -4.6 + 4);
    EXPECT_GT(run.position("pole").y, -5.6 + 1.5);
    float shuttle = run.position("Canvas/shuttle").x;
    EXPECT_GT(shuttle, 90);
    EXPECT_LT(shuttle, 325);
    // The piece waiting for the draw-football field is still there; the pointer was logged.
    EXPECT_NE(run.object("field_piece"), nullptr);
    int downs = 0;
    for (const auto& e : run.events) downs += e["type"] == "log" && e["message"] == "mouse is down";
    EXPECT_GE(downs, 3);
}

TEST(PrototypesPlaythrough, SpinTwiceAsFastThenStopped) {
    // The spinner turns 2 degrees a call: 120 a second alone, 240 with SPIN's second call.
    std::string dir = temp_dir("proto_spin");
    auto angle_at = [&](const std::string& script, double seconds) {
        write_file(dir + "/in.txt", script);
        DemoRun run;
        run.result = run_onescreen(
            "--headless --scene prototypes --seconds " + std::to_string(seconds) + " --input '" +
            dir + "/in.txt' --data-dir '" + dir + "/data' --dump '" + dir + "/dump.json'");
        run.dump = engine::Json::parse(read_file(dir + "/dump.json"));
        return (*run.object("spinner"))["rotation"][2].get<double>();
    };
    double alone = angle_at("", 1.5);
    double doubled = angle_at("0.5 click Canvas/spin_on\n", 1.5);
    double stopped = angle_at("0.5 click Canvas/spin_on\n1.0 click Canvas/spin_off\n", 2.5);
    double stopped_later = angle_at("0.5 click Canvas/spin_on\n1.0 click Canvas/spin_off\n", 3.5);
    EXPECT_NEAR(std::fmod(doubled - alone + 360, 360), 120, 8) << "a second call from 0.5 s on";
    EXPECT_NEAR(stopped, stopped_later, 1e-3) << "STOP stops both";
}
