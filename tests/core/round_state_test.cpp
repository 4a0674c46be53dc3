// SPDX-License-Identifier: MIT
// A scene load starts a round: declared round values back at their program-start values,
// kept ones left, carried ones kept only by the loads their rule names; the engine's settings
// come from the scene file or the defaults.
#include <gtest/gtest.h>

#include "engine/core/round_state.hpp"
#include "support/test_support.hpp"

using namespace engine;
using testing_support::Game;

namespace round_probe {
int shots = 3;       // round state, 3 at program start
bool landed = false; // round state
int coins = 100;     // kept
int carried = 0;     // carried from level 6 on by NEXT
std::string seen;    // what the new scene's objects saw at their creation

class watcher : public Component {
public:
    void on_create() override {
        seen += std::to_string(shots) + (landed ? "L" : "-") + std::to_string(carried) + " ";
    }
};
ONESCREEN_COMPONENT(watcher);

ONESCREEN_ROUND_STATE(round_probe) {
    state.round(shots).round(landed).kept(coins, "coins earned");
    state.carried(carried, "goes along with NEXT from level 6 on", [](const SceneLoad& load) {
        return load.is_next_level() && SceneLoad::level_of(load.from) >= 6;
    });
}
} // namespace round_probe

namespace {
const char* k_watched = R"({"objects": [{"name": "w", "components": [{"class": "watcher"}]}]})";
}

TEST(RoundState, EveryLoadPutsRoundValuesBackBeforeTheSceneIsMadeAndKeepsTheRest) {
    using namespace round_probe;
    Game g;
    g.load(k_watched, "5");
    struct Case {
        const char* to;
        bool carried_kept;
    };
    // From "5": NEXT to "6" does not carry (the rule starts at 6), "6" to "7" and "7" to "8" do;
    // a restart, a jump and a named scene do not.
    const Case cases[] = {{"6", false},  {"7", true},  {"8", true},     {"8", false},
                          {"10", false}, {"0", false}, {"chop", false}, {"1", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(g.rt.active_scene_name()) + " to " + c.to);
        shots = 0;
        landed = true;
        coins += 5;
        carried = 9;
        seen.clear();
        g.load(k_watched, c.to);
        EXPECT_EQ(seen, c.carried_kept ? "3-9 " : "3-0 ") << "restored before creation";
        EXPECT_EQ(coins, 100 + 5 * static_cast<int>(&c - cases + 1)) << "kept";
    }
    EXPECT_EQ(RoundState::find(&shots)->kind, RoundState::Kind::round);
    EXPECT_EQ(RoundState::find(&coins)->why, "coins earned");
    EXPECT_EQ(RoundState::find(&coins)->owner, "round_probe");
    EXPECT_EQ(RoundState::find(&seen), nullptr);
}

TEST(SceneLoad, LevelNumbersAndNext) {
    EXPECT_EQ(SceneLoad::level_of("19"), 19);
    EXPECT_EQ(SceneLoad::level_of("0"), 0);
    for (const char* n : {"", "07", "+7", "7 ", "chop", "99999999999"})
        EXPECT_EQ(SceneLoad::level_of(n), -1) << n;
    EXPECT_TRUE((SceneLoad{"19", "20"}.is_next_level()));
    EXPECT_FALSE((SceneLoad{"20", "20"}.is_next_level()));
    EXPECT_FALSE((SceneLoad{"7", "9"}.is_next_level()));
    EXPECT_FALSE((SceneLoad{"", "1"}.is_next_level()));
}

// Time scale, fixed step and gravity are the scene's: a load starts from the file's "physics"
// section or the defaults, whatever the scene before set.
TEST(SceneSettings, EachLoadStartsFromItsFileOrTheDefaults) {
    Game g;
    const std::string heavy = R"({"physics": {"gravity": [0, -40, 0], "gravity_2d": [1, -2],
        "fixed_step": 0.004}, "objects": []})";
    g.load(heavy, "heavy");
    EXPECT_EQ(g.rt.gravity(), (Vec3{0, -40, 0}));
    EXPECT_EQ(g.rt.gravity_2d(), (Vec2{1, -2}));
    EXPECT_FLOAT_EQ(g.rt.fixed_step(), 0.004f);
    g.rt.set_time_scale(0.4f);
    g.rt.set_gravity({0, -30, -0.5f});
    g.step(1, 0.001f);
    ASSERT_GT(g.rt.clock().accumulator, 0);
    g.load(R"({"objects": []})", "plain");
    EXPECT_EQ(g.rt.time_scale(), 1);
    EXPECT_FLOAT_EQ(g.rt.fixed_step(), 0.02f);
    EXPECT_EQ(g.rt.gravity(), (Vec3{0, -9.81f, 0}));
    EXPECT_EQ(g.rt.gravity_2d(), (Vec2{0, -9.81f}));
    EXPECT_EQ(g.rt.clock().accumulator, 0) << "the first step falls where a first visit's does";
    g.rt.set_time_scale(0);
    g.load(heavy, "heavy");
    EXPECT_EQ(g.rt.time_scale(), 1) << "a frozen end does not freeze the next round";
    EXPECT_EQ(g.rt.gravity(), (Vec3{0, -40, 0}));

    struct Bad {
        const char* section;
        const char* error;
    };
    const Bad bad[] = {{R"({"fixed_step": 0.5})", "0.001 to 0.1"},
                       {R"({"fixed_step": "fast"})", "0.001 to 0.1"},
                       {R"({"gravity": [0, 1e9, 0]})", "-10000 to 10000"},
                       {R"({"gravity_2d": [0, 1, 2]})", "[x, y]"}};
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.section);
        std::string error;
        EXPECT_FALSE(g.rt.load_scene_text(
            "bad", std::string(R"({"physics": )") + b.section + R"(, "objects": []})", &error));
        EXPECT_NE(error.find(b.error), std::string::npos) << error;
    }
    EXPECT_EQ(g.rt.active_scene_name(), "heavy");
}
