// SPDX-License-Identifier: MIT
// Playthrough of scene "hold_to_run": PLAY starts the watcher looking round, RUN is held in
// three stretches (the runner drops flat between them) and the sixth course trigger shows the
// last panel. The course has no losing state.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/camera.hpp"
#include "engine/render/renderers.hpp"
#include "engine/ui/canvas.hpp"
#include "support/demo_run.hpp"

using namespace testing_support;

TEST(HoldToRunPlaythrough, HoldingRunWithPausesReachesTheLastPanel) {
    DemoRun r = run_demo("hold_to_run", "scenes/demos/hold_to_run.txt", 17);
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_TRUE(r.errors().empty()) << r.errors().front();

    const int play = r.set_active_frame("Canvas/play", false);
    const int halfway = r.set_active_frame("Canvas/halfway");
    const int sign_gone = r.set_active_frame("Canvas/warning", false);
    const int won = r.set_active_frame("Canvas/won_panel");
    ASSERT_GT(play, 0);
    EXPECT_LT(play, halfway);
    EXPECT_LT(halfway, sign_gone) << "the sign shrinks away after the third point";
    EXPECT_LT(sign_gone, won);

    EXPECT_EQ(r.field("runner", "inf_move", "x"), 6);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(r.object("trig_" + std::to_string(i)), nullptr) << i;
    EXPECT_NE(r.object("trig_5"), nullptr) << "the sixth trigger stays";
    EXPECT_TRUE(r.dump["statics"]["inf_enemy"]["b"].get<bool>());
    EXPECT_TRUE(r.dump["statics"]["inf_enemy"]["turn_back"].get<bool>());
    EXPECT_TRUE(r.dump["statics"]["warning_symbol"]["b"].get<bool>());
    // It stops where it enters the last trigger, just before the last point (z 30), 36 - z
    // short of the watcher.
    const float z = r.position("runner").z;
    EXPECT_GT(z, 29);
    EXPECT_NEAR(r.field("Canvas/progress", "inf_fill", "greenz").get<double>(), z / 36, 1e-4);
}

namespace {
struct ScreenBox {
    engine::Vec2 lo, hi;
    bool overlaps(const ScreenBox& o) const {
        return lo.x < o.hi.x && o.lo.x < hi.x && lo.y < o.hi.y && o.lo.y < hi.y;
    }
};
ScreenBox on_screen(engine::Runtime& rt, const std::string& path) {
    auto corners = rt.find(path)->get_component<engine::LayoutRect>()->screen_corners();
    return {corners[0], corners[2]};
}
/// The screen box round the corners of the world boxes of the renderers of `o` and its
/// descendants.
ScreenBox on_screen(engine::SceneObject& o) {
    ScreenBox b{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    std::vector<engine::SceneObject*> todo{&o};
    while (!todo.empty()) {
        engine::SceneObject* s = todo.back();
        todo.pop_back();
        for (engine::SceneObject* c : s->children()) todo.push_back(c);
        auto* r = s->get_component<engine::Renderer>();
        if (!r) continue;
        engine::Vec3 lo = r->bounds().min(), hi = r->bounds().max();
        for (int k = 0; k < 8; ++k) {
            engine::Vec3 corner{k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z};
            engine::Vec3 p = engine::Camera::main(o.runtime())->world_to_screen(corner);
            b.lo = {std::min(b.lo.x, p.x), std::min(b.lo.y, p.y)};
            b.hi = {std::max(b.hi.x, p.x), std::max(b.hi.y, p.y)};
        }
    }
    return b;
}
} // namespace

TEST(HoldToRunLayout, TheWatcherIsInViewFromTheStartAndNothingCoversTheRunnerOrTheSign) {
    Game g(source_dir() + "/scenes");
    std::string error;
    ASSERT_TRUE(g.rt.load_scene_now("hold_to_run", &error)) << error;
    g.run_for(2); // the warning sign pops up to its full size
    engine::Vec3 head =
        engine::Camera::main(g.rt)->world_to_screen(g.rt.find("watcher/head")->position());
    EXPECT_GT(head.z, 0) << "in front of the camera";
    EXPECT_GT(head.y, 0);
    EXPECT_LT(head.y, 1280 - 150) << "below the title and the progress bar";
    const ScreenBox run = on_screen(g.rt, "Canvas/run");
    EXPECT_FALSE(run.overlaps(on_screen(*g.rt.find("runner")))) << "RUN beside the runner";
    g.rt.find("Canvas/halfway")->set_active(true);
    EXPECT_FALSE(
        on_screen(g.rt, "Canvas/halfway/label").overlaps(on_screen(g.rt, "Canvas/warning")))
        << "HALF WAY beside the warning sign";
    EXPECT_FALSE(on_screen(g.rt, "Canvas/halfway/label").overlaps(on_screen(*g.rt.find("watcher"))))
        << "HALF WAY beside the watcher";
}
