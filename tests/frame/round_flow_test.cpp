// SPDX-License-Identifier: MIT
// Every shipped scene, played as a player goes through the game: the start-screen button in
// each scene, and each scene's demo (touch alone) played to its won or lost panel, AGAIN, the
// same demo again to the same panel, then NEXT. The tables come from the scenes folder, the
// demos and the runs' own events and dumps, so scenes added or changed are covered as they
// stand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "engine/ui/canvas.hpp"
#include "frame/home_button.hpp"
#include "support/demo_run.hpp"

using namespace testing_support;

namespace {

namespace fs = std::filesystem;

std::string scenes_dir() { return source_dir() + "/scenes"; }

bool numeric(const std::string& s) {
    return !s.empty() && s.size() < 9 &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

/// The shipped scenes in the start screen's gallery order: numbers first, then names.
std::vector<std::string> shipped_scenes() {
    std::vector<std::string> names;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(scenes_dir(), ec))
        if (e.is_regular_file() && e.path().extension() == ".json")
            names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        if (numeric(a) != numeric(b)) return numeric(a);
        return numeric(a) ? std::stoi(a) < std::stoi(b) : a < b;
    });
    return names;
}

std::vector<std::string> scenes_but_start() {
    std::vector<std::string> out = shipped_scenes();
    std::erase(out, "0");
    return out;
}

std::string scene_after(const std::string& scene) {
    std::vector<std::string> names = shipped_scenes();
    auto it = std::find(names.begin(), names.end(), scene);
    return it == names.end() || it + 1 == names.end() ? "0" : *(it + 1);
}

std::string test_name(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

std::string last_name(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool is_panel(const std::string& path) {
    std::string n = last_name(path);
    return n.rfind("won", 0) == 0 || n.rfind("lost", 0) == 0 || n.rfind("game_over", 0) == 0;
}

// ------------------------------------------------------------------------------------------
// The start-screen button

struct StartScreenButton : ::testing::TestWithParam<std::string> {};

/// Classes of the controls a player presses; the start-screen button must cover none.
bool is_control(const engine::SceneObject& o) {
    for (const auto& c : o.components()) {
        std::string cls(c->class_name());
        if (cls == "Button" || cls == "HoldButton" || cls == "VirtualButton" || cls == "VirtualKey")
            return true;
    }
    return false;
}

bool overlap(const engine::LayoutRect& a, const engine::LayoutRect& b) {
    auto box = [](const engine::LayoutRect& r) {
        auto c = r.screen_corners();
        engine::Vec2 lo = c[0], hi = c[0];
        for (auto p : c) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        return std::pair{lo, hi};
    };
    auto [alo, ahi] = box(a);
    auto [blo, bhi] = box(b);
    return alo.x < bhi.x && blo.x < ahi.x && alo.y < bhi.y && blo.y < ahi.y;
}

TEST_P(StartScreenButton, EverySceneHasOneAndATouchOnItOpensTheStartScreen) {
    const std::string scene = GetParam();
    Game g(scenes_dir());
    std::string err;
    ASSERT_TRUE(g.rt.load_scene_now(scene, &err)) << err;
    g.step(30);
    ASSERT_EQ(g.rt.active_scene_name(), scene) << "the scene stays put untouched for 0.5 s";
    engine::SceneObject* button = g.rt.find(std::string(game::home_button_object) + "/button");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->active_in_hierarchy());
    auto* rect = button->get_component<engine::LayoutRect>();
    ASSERT_NE(rect, nullptr);

    auto covers_no_control = [&](const char* when) {
        for (engine::SceneObject* o : g.rt.all_objects()) {
            if (o == button || !o->active_in_hierarchy() || !is_control(*o)) continue;
            if (auto* r = o->get_component<engine::LayoutRect>()) {
                EXPECT_FALSE(overlap(*rect, *r)) << "covers the control " << o->path() << when;
            }
        }
    };
    covers_no_control("");
    // The won and lost panels' buttons too, shown as they come at the end of a round.
    std::vector<engine::SceneObject*> panels;
    for (engine::SceneObject* o : g.rt.all_objects())
        if (is_panel(o->path()) && !o->active_self()) panels.push_back(o);
    if (!panels.empty()) {
        for (engine::SceneObject* o : panels) o->set_active(true);
        g.step(1);
        covers_no_control(" on a panel");
    }

    // A finger, not the mouse: the way a phone player leaves.
    engine::Vec2 at = rect->screen_center();
    g.rt.input().touch_event(3, engine::TouchPhase::began, at);
    g.step(1);
    g.rt.input().touch_event(3, engine::TouchPhase::ended, at);
    g.step(2);
    EXPECT_EQ(g.rt.active_scene_name(), "0");
    EXPECT_EQ(g.rt.time_scale(), 1.0f);
    EXPECT_EQ(g.rt.find(game::home_button_object), nullptr) << "the start screen has none";
}

INSTANTIATE_TEST_SUITE_P(Shipped, StartScreenButton, ::testing::ValuesIn(scenes_but_start()),
                         test_name);

// ------------------------------------------------------------------------------------------
// Two rounds and NEXT

constexpr int k_fps = 60;

struct DemoLine {
    double t;
    std::string rest; ///< the event and its arguments
};

struct Demo {
    std::vector<DemoLine> lines; ///< without the quit
    std::optional<double> quit;
};

Demo read_demo(const std::string& path) {
    Demo d;
    std::istringstream in(read_file(path));
    std::string line;
    while (std::getline(in, line)) {
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream w(line);
        double t;
        if (!(w >> t)) continue;
        std::string rest;
        std::getline(w >> std::ws, rest);
        if (rest.rfind("quit", 0) == 0)
            d.quit = t;
        else
            d.lines.push_back({t, rest});
    }
    return d;
}

std::string line_at(double t, const std::string& rest) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9f ", t);
    return buf + rest + "\n";
}

const std::set<std::string> k_restarts = {"restart_quake_level", "climb_restart",
                                          "restart_skipping", "helix_stack_restart_script",
                                          "planet_restart"};
const std::set<std::string> k_nexts = {"helix_stack_next_level", "next_tap_jump_level",
                                       "next_wizard_button"};

/// The path of a shown button bound to one of `classes`, preferring one on a panel the run
/// showed; empty when there is none.
std::string find_button(const DemoRun& run, const std::set<std::string>& classes,
                        const std::vector<std::string>& panels) {
    std::vector<std::string> found;
    for (const auto& o : run.dump["objects"]) {
        if (!o["active_in_hierarchy"].get<bool>()) continue;
        for (const auto& c : o["components"]) {
            if (c["class"] != "Button") continue;
            for (const auto& b : c["fields"]["on_click"]) {
                const engine::Json* target = run.object(b["target"].get<std::string>());
                if (!target) continue;
                for (const auto& tc : (*target)["components"])
                    if (classes.count(tc["class"].get<std::string>())) found.push_back(o["path"]);
            }
        }
    }
    for (const auto& p : found)
        for (const auto& panel : panels)
            if (p.rfind(panel + "/", 0) == 0) return p;
    return found.empty() ? "" : found.front();
}

/// The time scale in force after `frame`: the last change at or before it, else 1.
float time_scale_at(const std::vector<engine::Json>& events, int frame) {
    float s = 1;
    for (const auto& e : events)
        if (e["type"] == "time_scale" && e["frame"].get<int>() <= frame)
            s = e["value"].get<float>();
    return s;
}

struct Panel {
    std::string path;
    int frame = -1;
};

/// The first won or lost panel shown in frames [from, to).
Panel first_panel(const std::vector<engine::Json>& events, int from, int to) {
    for (const auto& e : events) {
        int f = e["frame"].get<int>();
        if (f < from || f >= to) continue;
        if (e["type"] == "set_active" && e["value"] == true && is_panel(e["object"]))
            return {e["object"], f};
    }
    return {};
}

/// The demo's lines before frame `end`, `shift` frames later, and in the frame before `end`
/// the release of whatever they still hold, so the next press is a press of its own.
std::string demo_part(const Demo& demo, int end, int shift) {
    std::string out;
    std::map<std::string, std::string> held; // what is held -> the line that lets it go
    for (const auto& l : demo.lines) {
        if (l.t * k_fps >= end - 1e-6) continue;
        out += line_at(l.t + shift / double(k_fps), l.rest);
        std::istringstream w(l.rest);
        std::string event, a, b, c;
        w >> event >> a >> b >> c;
        if (event == "pointer_down") held["pointer"] = "pointer_up " + a + " " + b;
        if (event == "pointer_up") held.erase("pointer");
        if (event == "touch_down") held["touch " + a] = "touch_up " + a + " " + b + " " + c;
        if (event == "touch_move" && held.count("touch " + a))
            held["touch " + a] = "touch_up " + a + " " + b + " " + c;
        if (event == "touch_up") held.erase("touch " + a);
        if (event == "key_down") held["key " + a] = "key_up " + a;
        if (event == "key_up") held.erase("key " + a);
        if (event == "mouse_down") held["mouse " + a] = "mouse_up " + a;
        if (event == "mouse_up") held.erase("mouse " + a);
    }
    for (const auto& [what, release] : held)
        out += line_at((end - 1 + shift) / double(k_fps), release);
    return out;
}

std::vector<std::string> panels_shown(const std::vector<engine::Json>& events) {
    std::vector<std::string> out;
    for (const auto& e : events)
        if (e["type"] == "set_active" && e["value"] == true && is_panel(e["object"]))
            out.push_back(e["object"]);
    return out;
}

struct RoundFlow : ::testing::TestWithParam<std::string> {};

TEST_P(RoundFlow, AgainPlaysTheSameRoundAndNextLeadsOn) {
    const std::string scene = GetParam();
    const std::string demo_file = "scenes/demos/" + scene + ".txt";
    if (!fs::exists(source_dir() + "/" + demo_file)) GTEST_SKIP() << "no demo";
    Demo demo = read_demo(source_dir() + "/" + demo_file);
    // The round is a phone player's: touches, the pointer and clicks, never a key.
    std::istringstream lines(read_file(source_dir() + "/" + demo_file));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string time, event;
        words >> time >> event;
        EXPECT_FALSE(event.starts_with("key_")) << demo_file << ": " << line;
    }

    // The demo as shipped: where its first panel comes. A second before the demo leaves the
    // scene ("0" plays into "1") or restarts it ("19"), the panel counts.
    DemoRun whole = run_demo(scene, demo_file, demo.quit.value_or(40));
    ASSERT_EQ(whole.result.status, 0) << whole.result.err;
    int left = 1 << 30;
    for (const auto& e : whole.events)
        if (e["type"] == "scene_loaded" && e["frame"].get<int>() > 0)
            left = std::min(left, e["frame"].get<int>());
    Panel p1 = first_panel(whole.events, 0, left);
    if (p1.path.empty()) GTEST_SKIP() << "the demo shows no won or lost panel";

    // Round one, stopped a second after its panel: the buttons the panel offers.
    const int round_end = p1.frame + k_fps;
    DemoRun first = run_script(scene, demo_part(demo, round_end, 0), round_end / double(k_fps));
    ASSERT_EQ(first.result.status, 0) << first.result.err;
    std::string again = find_button(first, k_restarts, panels_shown(first.events));
    std::string next = find_button(first, k_nexts, panels_shown(first.events));
    ASSERT_FALSE(again.empty()) << p1.path << " offers no restart";
    ASSERT_FALSE(next.empty()) << p1.path << " offers no NEXT";

    // Both rounds and NEXT in one run: AGAIN where round one ends; the press goes down in
    // that frame and acts in the next, whose end loads the scene, so round two's lines are
    // shifted to the frame after; NEXT where round two ends.
    const int round2 = round_end + 2;
    const int next_at = round2 + round_end;
    std::string script =
        demo_part(demo, round_end, 0) + line_at(round_end / double(k_fps), "click " + again) +
        demo_part(demo, round_end, round2) + line_at(next_at / double(k_fps), "click " + next);
    DemoRun both = run_script(scene, script, (next_at + 10) / double(k_fps));
    ASSERT_EQ(both.result.status, 0) << both.result.err << "\nscript:\n" << script;

    std::vector<std::pair<int, std::string>> loads;
    for (const auto& e : both.events)
        if (e["type"] == "scene_loaded") loads.emplace_back(e["frame"].get<int>(), e["name"]);
    ASSERT_GE(loads.size(), 2u) << "AGAIN loads a scene";
    EXPECT_EQ(loads[1].second, scene) << "AGAIN reloads the scene";
    EXPECT_TRUE(loads[1].first == round2 - 1 || loads[1].first == round2)
        << "the reload ends the frame after the press, at " << loads[1].first;

    Panel p2 = first_panel(both.events, round2, next_at);
    EXPECT_EQ(p2.path, p1.path) << "round two reaches round one's panel";
    if (!p2.path.empty()) {
        EXPECT_GE(p2.frame - round2, p1.frame / 2)
            << "round two opens on its panel (round one showed it at frame " << p1.frame << ")";
    }
    EXPECT_EQ(time_scale_at(both.events, round2 + 2), time_scale_at(whole.events, 2))
        << "round two starts at round one's time scale";

    ASSERT_GE(loads.size(), 3u) << "NEXT loads a scene";
    EXPECT_EQ(loads[2].second, scene_after(scene)) << "NEXT leads to the next scene in order";
}

INSTANTIATE_TEST_SUITE_P(Shipped, RoundFlow, ::testing::ValuesIn(shipped_scenes()), test_name);

} // namespace
