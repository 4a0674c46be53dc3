// SPDX-License-Identifier: MIT
// A restart restarts: each scene's demo is played to its end panel, the scene is loaded again
// (as AGAIN does), and the second round opens as the first did (no panel, time scale 1) and
// the same demo plays it to the same panel again, no sooner.
#include <gtest/gtest.h>

#include <map>

#include "engine/core/platform.hpp"
#include "engine/input/input_script.hpp"
#include "engine/input/script_player.hpp"
#include "support/test_support.hpp"

using namespace engine;

namespace {

struct Restart {
    const char* scene;
    const char* demo;  ///< scenes/demos/<demo>.txt, played on the first visit and after AGAIN
    const char* first; ///< another demo played in between, or null
    const char* seen;  ///< what the round after AGAIN did before the mend
};

std::ostream& operator<<(std::ostream& out, const Restart& r) { return out << r.demo; }

/// The end panel on screen (an object of the interface named won*, lost* or game_over*), or "".
std::string panel_shown(const Runtime& rt) {
    for (SceneObject* o : rt.all_objects()) {
        const std::string& n = o->name();
        if (!(n.starts_with("won") || n.starts_with("lost") || n.starts_with("game_over")))
            continue;
        if (!o->active_in_hierarchy()) continue;
        std::string path = o->path();
        if (path.starts_with("Canvas/")) return path;
    }
    return "";
}

struct Round {
    double panel_at = -1; ///< seconds into the round when the panel showed
    std::string panel;
    double script_start = 0;  ///< the demo's first event
    bool opened_clean = true; ///< until the first event: no panel, time scale 1
    std::string script_error;
    /// Every half second: where the camera and the player stand.
    std::vector<Vec3> samples;
    /// Every object's place in the last frame before the first event.
    std::map<std::string, Vec3> before_input;
};

/// The camera's position and the player's (tagged "Player"), when the scene has them.
void sample(const Runtime& rt, std::vector<Vec3>& out) {
    for (const char* tag : {"MainCamera", "Player"})
        if (SceneObject* o = rt.find_with_tag(tag)) out.push_back(o->position());
}

/// Plays the demo from the scene's (re)load, at 60 frames a second, to its quit (or 3 s past
/// its last event).
Round play(testing_support::Game& g, const InputScript& script, const std::string& file) {
    Round r;
    r.script_start = script.events.empty() ? 0 : script.events.front().t;
    double end = script.events.empty() ? 3 : script.events.back().t;
    if (script.events.empty() || script.events.back().kind != ScriptEvent::Kind::quit) end += 3;
    ScriptPlayer player(g.rt, script, file);
    constexpr double dt = 1.0 / 60;
    for (long f = 0; f * dt < end; ++f) {
        const double start = f * dt;
        if (!player.feed(start)) break;
        g.rt.step_frame(static_cast<float>(dt));
        const std::string shown = panel_shown(g.rt);
        if (start < r.script_start && (!shown.empty() || g.rt.time_scale() != 1))
            r.opened_clean = false;
        if (f % 30 == 29) sample(g.rt, r.samples);
        if (start < r.script_start)
            for (SceneObject* o : g.rt.all_objects()) r.before_input[o->path()] = o->position();
        if (!shown.empty() && r.panel_at < 0) {
            r.panel_at = start;
            r.panel = shown;
        }
    }
    r.script_error = player.error();
    return r;
}

class RestartPlaythrough : public ::testing::TestWithParam<Restart> {};

} // namespace

TEST_P(RestartPlaythrough, TheRoundAfterAgainPlaysLikeTheFirstVisit) {
    const Restart& c = GetParam();
    auto demo = [](const std::string& name) {
        const std::string file = testing_support::source_dir() + "/scenes/demos/" + name + ".txt";
        std::string error;
        auto script = load_input_script(file, error);
        EXPECT_TRUE(script) << error;
        return std::make_pair(script.value_or(InputScript{}), file);
    };
    const auto [script, file] = demo(c.demo);
    testing_support::Game g(testing_support::source_dir() + "/scenes");
    std::string error;
    ASSERT_TRUE(g.rt.load_scene_now(c.scene, &error)) << error;
    const Round visit = play(g, script, file);
    ASSERT_EQ(visit.script_error, "");
    ASSERT_GE(visit.panel_at, 0) << "the demo reaches its panel";
    // AGAIN on the panel, pressed as a player does (a panel without one: the scene reloaded).
    auto again = [&](const std::string& panel) {
        const int loads = g.loads();
        g.rt.input().release_all(); // the fingers of the round before are lifted
        g.step(1);
        SceneObject* button = g.rt.find(panel + "/restart");
        if (button && button->active_in_hierarchy()) {
            // Pressed and released; the round starts from the frame that loads it.
            auto at = platform_hooks().screen_point_of(g.rt, *button);
            ASSERT_TRUE(at);
            g.rt.input().pointer_move(*at);
            g.rt.input().pointer_button(0, true);
            g.step(1);
            g.rt.input().pointer_button(0, false);
            if (g.loads() == loads) g.step(1);
        } else {
            g.rt.load_scene(c.scene);
            g.step(1);
        }
        g.rt.input().pointer_move({}); // where a first visit finds the pointer
        ASSERT_EQ(g.loads(), loads + 1);
        ASSERT_EQ(g.rt.active_scene_name(), c.scene);
        EXPECT_EQ(g.rt.time_scale(), 1) << "before: " << c.seen;
    };
    std::string panel = visit.panel;
    if (c.first) {
        const auto [other, other_file] = demo(c.first);
        again(panel);
        const Round between = play(g, other, other_file);
        ASSERT_EQ(between.script_error, "");
        ASSERT_GE(between.panel_at, 0) << c.first << " reaches its panel";
        panel = between.panel;
    }
    again(panel);
    const Round round = play(g, script, file);
    EXPECT_TRUE(round.opened_clean) << "no panel and time scale 1; before: " << c.seen;
    EXPECT_EQ(round.script_error, "") << "before: " << c.seen;
    EXPECT_EQ(round.panel, visit.panel) << "before: " << c.seen;
    EXPECT_GE(round.panel_at, visit.panel_at - 0.5) << "not by itself; before: " << c.seen;
    // Nothing moved by itself before the first move, and the same moves move the same: the
    // camera and the player where they stood on the first visit, half second by half second.
    for (const auto& [path, at] : visit.before_input) {
        auto it = round.before_input.find(path);
        if (it != round.before_input.end()) {
            EXPECT_LT(distance(it->second, at), 0.05f) << path << "; before: " << c.seen;
        }
    }
    ASSERT_EQ(round.samples.size(), visit.samples.size());
    for (size_t i = 0; i < visit.samples.size(); ++i)
        EXPECT_LT(distance(round.samples[i], visit.samples[i]), 1.0f)
            << "at " << (i + 1) * 0.5 << " s; before: " << c.seen;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, RestartPlaythrough,
    ::testing::Values(
        Restart{"20", "20", nullptr, "BULLSEYE 1.5 s after the reload, no throw"},
        Restart{"7", "7", nullptr, "the ball could not be kicked, no slow motion, no panel"},
        Restart{"5", "5", nullptr, "steps fell elsewhere in the frame: the ball missed a pad"},
        Restart{"10", "10", nullptr, "the rank panel 2 frames after the reload, at time scale 0"},
        Restart{"8", "8", nullptr, "the bot exploded in the first frame"},
        Restart{"11", "11", nullptr,
                "the AGAIN click was the ride tap and the panel came by itself"},
        Restart{"chop", "chop", nullptr, "after a win the board broke by itself"},
        Restart{"chop", "chop", "chop_fail", "after a FAIL every chop failed"},
        Restart{"cricket", "cricket", nullptr,
                "the round started at time scale 0.4, swinging at nothing"},
        Restart{"17", "17", nullptr, "the football was found by itself 0.7 s after the reload"},
        Restart{"14", "14", nullptr, "the camera ran its end path"},
        Restart{"wax_crowd", "wax_crowd", nullptr, "the camera ran its end path"},
        Restart{"stretch", "stretch", nullptr, "the first cube was frozen and ignored swipes"},
        Restart{"draw_football", "draw_football", nullptr, "the reload ran at time scale 0.7"},
        Restart{"path_football", "path_football", nullptr, "the reload ran at time scale 0.7"}),
    [](const ::testing::TestParamInfo<Restart>& info) {
        return std::string(info.param.demo) +
               (info.param.first ? "_after_" + std::string(info.param.first) : "");
    });
