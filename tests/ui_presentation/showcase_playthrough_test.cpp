// SPDX-License-Identifier: MIT
// Playthroughs of the showcase scenes through the runner: scripted clicks open and close the
// panels (also while paused) and turn the character; the events and the final dump show what
// happened.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/core/math.hpp"
#include "support/test_support.hpp"

using engine::Json;
using testing_support::read_json_lines;
using testing_support::run_onescreen;
using testing_support::temp_dir;
using testing_support::write_file;

namespace {

struct Playthrough {
    std::vector<Json> events;
    Json dump;
};

Playthrough play(const std::string& scene, const std::string& script, double seconds) {
    std::string dir = temp_dir("showcase");
    write_file(dir + "/input.txt", script);
    auto r = run_onescreen("--headless --scene " + scene + " --seconds " + std::to_string(seconds) +
                           " --input '" + dir + "/input.txt' --events '" + dir +
                           "/events.jsonl' --dump '" + dir + "/dump.json' --data-dir '" + dir +
                           "/data'");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(script.empty());
    Playthrough out;
    out.events = read_json_lines(dir + "/events.jsonl");
    out.dump = Json::parse(testing_support::read_file(dir + "/dump.json"));
    return out;
}

std::string demo(const std::string& scene) {
    return testing_support::read_file(testing_support::source_dir() + "/scenes/demos/" + scene +
                                      ".txt");
}

// Run time of the first set_active event of `path` to `value` at or after `after`.
std::optional<double> when_set(const Playthrough& r, const std::string& path, bool value,
                               double after = 0) {
    for (auto& e : r.events)
        if (e["type"] == "set_active" && e["object"] == path && e["value"] == value &&
            e["t"].get<double>() >= after)
            return e["t"].get<double>();
    return std::nullopt;
}

std::optional<double> when_time_scale(const Playthrough& r, float value) {
    for (auto& e : r.events)
        if (e["type"] == "time_scale" && e["value"].get<float>() == value)
            return e["t"].get<double>();
    return std::nullopt;
}

const Json& object(const Playthrough& r, const std::string& path) {
    for (auto& o : r.dump["objects"])
        if (o["path"] == path) return o;
    static const Json none;
    ADD_FAILURE() << "no object " << path << " in the dump";
    return none;
}

const Json& fields(const Playthrough& r, const std::string& path, const std::string& cls) {
    for (auto& c : object(r, path)["components"])
        if (c["class"] == cls) return c["fields"];
    static const Json none;
    ADD_FAILURE() << path << " has no " << cls;
    return none;
}

} // namespace

TEST(ShowcasePlaythrough, PanelsOpenAndCloseAlsoWhilePaused) {
    // The scene's demo, which quits itself at 5.6 s.
    Playthrough r = play("panels", demo("panels"), 30);
    // A slide closed by CloseDisable goes inactive one close time later; Show brings it back.
    auto left_off = when_set(r, "ui/panel_left", false);
    ASSERT_TRUE(left_off);
    EXPECT_NEAR(*left_off, 1.5 + 0.3, 0.06);
    auto left_on = when_set(r, "ui/panel_left", true, *left_off);
    ASSERT_TRUE(left_on);
    EXPECT_NEAR(*left_on, 2.0, 0.06);

    // Paused from 2.5 to 4.6: the plane panel still closes, reopens and shows its backgrounds.
    auto paused = when_time_scale(r, 0), resumed = when_time_scale(r, 1);
    ASSERT_TRUE(paused && resumed);
    EXPECT_NEAR(*paused, 2.5, 0.06);
    EXPECT_NEAR(*resumed, 4.6, 0.06);
    auto grow_off = when_set(r, "ui/panel_grow", false);
    ASSERT_TRUE(grow_off);
    EXPECT_NEAR(*grow_off, 2.8 + 0.3, 0.06);
    auto theme_back = when_set(r, "ui/panel_grow/theme", true, *grow_off);
    ASSERT_TRUE(theme_back);
    // Its show waits its intro delay of 0.32 s, then grows for 0.6 s.
    EXPECT_NEAR(*theme_back, 3.3 + 0.32 + 0.6, 0.06);
    EXPECT_LT(*theme_back, *resumed);
    EXPECT_TRUE(when_set(r, "ui/paused", true));
    EXPECT_TRUE(when_set(r, "ui/paused", false));

    // Final state: the left panel home again, the plane panel grown, the faded panel active but
    // invisible, the upper slide gone.
    EXPECT_EQ(fields(r, "ui/panel_left", "LayoutRect")["anchored_position"], Json({-177, 300}));
    EXPECT_TRUE(object(r, "ui/panel_left")["active"].get<bool>());
    EXPECT_EQ(object(r, "ui/panel_grow")["scale"], Json({1, 1, 1}));
    EXPECT_TRUE(object(r, "ui/panel_grow/rays")["active"].get<bool>());
    EXPECT_TRUE(object(r, "ui/panel_fade")["active"].get<bool>());
    EXPECT_EQ(fields(r, "ui/panel_fade", "GroupOpacity")["alpha"].get<float>(), 0.0f);
    EXPECT_FALSE(object(r, "ui/panel_up")["active"].get<bool>());

    // The spinners ran on game time, the world's rotating background on real time right
    // through the pause.
    const double game_time = r.dump["game_time"], real_time = r.dump["real_time"];
    EXPECT_NEAR(real_time - game_time, 4.6 - 2.5, 0.05);
    auto turned = [&](const std::string& path, double expected) {
        SCOPED_TRACE(path);
        const float z = object(r, path)["rotation"][2].get<float>();
        EXPECT_NEAR(engine::delta_angle(engine::wrap_degrees(float(expected)), z), 0, 1.0f);
    };
    turned("world/propeller", 280 * game_time);
    turned("world/rays", 20 * real_time);
    // The warning sign has popped up to its size and stays there.
    const Json& sign = object(r, "world/sign/warning")["scale"];
    EXPECT_GT(sign[0].get<float>(), 0.085f);
    EXPECT_LT(sign[0].get<float>(), 0.09f);
    EXPECT_GT(sign[1].get<float>(), 0.08f);
    EXPECT_LT(sign[1].get<float>(), 0.085f);
}

TEST(ShowcasePlaythrough, CharacterTurnsThroughItsViewsAndActs) {
    Playthrough r = play("character_view", demo("character_view"), 30); // quits at 3.6 s
    std::vector<std::string> states;
    for (auto& e : r.events)
        if (e["type"] == "log" && e["message"].get<std::string>().rfind("character state ", 0) == 0)
            states.push_back(e["message"].get<std::string>().substr(16));
    EXPECT_EQ(states, (std::vector<std::string>{"Idle", "Walk", "Run", "Bow"}));
    // Left, left, left, right from the front: right, back, left, back.
    EXPECT_EQ(fields(r, "ui/view_label", "TextLabel")["text"], "Back View");
    EXPECT_NEAR(object(r, "character")["rotation"][1].get<float>(), 150, 0.01f);
    EXPECT_EQ(fields(r, "ui/state_label", "TextLabel")["text"], "Playing: Bow");

    Playthrough round = play("character_view", R"(
0.2 click right_arrow
0.4 click right_arrow
0.6 click right_arrow
0.8 click right_arrow
)",
                             1.0);
    EXPECT_EQ(fields(round, "ui/view_label", "TextLabel")["text"], "Front View");
    EXPECT_NEAR(object(round, "character")["rotation"][1].get<float>(), 342, 0.01f);
}

// The showcases leave by the frame's button back to the start screen, also from a pause.
TEST(ShowcasePlaythrough, TheStartScreenButtonLeavesUnpaused) {
    struct Case {
        const char* scene;
        const char* script;
    };
    const Case cases[] = {
        {"panels", "0.5 click pause\n0.8 click home_button/button\n"},
        {"character_view", "0.5 click home_button/button\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        Playthrough r = play(c.scene, c.script, 1.2);
        EXPECT_EQ(r.dump["scene"], "0");
        EXPECT_EQ(r.dump["time_scale"], 1);
        int loads = 0;
        for (auto& e : r.events) loads += e["type"] == "scene_loaded" && e["name"] == "0";
        EXPECT_EQ(loads, 1);
    }
}

TEST(ShowcaseHelpers, WarningSignPopsUpFromSmall) {
    testing_support::Game g(testing_support::source_dir() + "/scenes");
    std::string err;
    ASSERT_TRUE(g.rt.load_scene_now("panels", &err)) << err;
    auto scale = [&] { return g.obj("world/sign/warning").local_scale(); };
    g.step();
    EXPECT_LT(scale().x, 0.03f) << "starts small";
    EXPECT_LT(scale().y, 0.03f);
    g.run_for(0.3);
    EXPECT_GT(scale().y, 0.03f) << "grows";
    EXPECT_LT(scale().y, 0.08f);
    g.run_for(1.0);
    EXPECT_NEAR(scale().x, 0.085f, 0.003f) << "up to its size";
    EXPECT_NEAR(scale().y, 0.08f, 0.003f);
}

TEST(ShowcaseHelpers, RepeaterCopiesItsModelOnGameTime) {
    testing_support::Game g;
    g.load(R"({ "templates": { "puff": { "name": "puff" } },
      "objects": [ { "name": "spawner", "position": [1, 2, 3], "components": [
        { "class": "showcase_repeat", "model": { "template": "puff" }, "interval": 0.5 } ] } ] })");
    auto copies = [&g] {
        int n = 0;
        for (auto* o : g.rt.all_objects())
            if (o->name() == "puff") {
                ++n;
                EXPECT_EQ(o->position(), (engine::Vec3{1, 2, 3}));
            }
        return n;
    };
    g.run_for(1.1);
    EXPECT_EQ(copies(), 3) << "at 0, 0.5 and 1 s";
    g.rt.set_time_scale(0);
    g.run_for(1.0);
    EXPECT_EQ(copies(), 3);
}
